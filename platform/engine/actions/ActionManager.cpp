/*
 * Keeps one entry per target, each with a list of action slots, and steps them in the order the
 * entries were added. Removal only marks a slot or an entry; sweep() erases what is marked and
 * releases the actions, at once outside a pass or at the end of update() within one. entries_ owns
 * the records while byTarget_ is a sorted index of raw pointers to them, so a target must leave
 * the index no later than its entry leaves entries_.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <functional>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAll();
}

ActionManager::TargetIndex::const_iterator ActionManager::lowerBound(const Node* target) const {
    // std::less gives a total order over unrelated pointers, which the built-in < does not
    // promise.
    return std::lower_bound(byTarget_.begin(), byTarget_.end(), target,
                            [](const auto& item, const Node* key) { return std::less<>()(item.first, key); });
}

ActionManager::TargetEntry* ActionManager::find(const Node* target) const {
    auto it = lowerBound(target);
    return it != byTarget_.end() && it->first == target ? it->second : nullptr;
}

void ActionManager::forget(const Node* target) {
    auto it = lowerBound(target);
    if (it != byTarget_.end() && it->first == target)
        byTarget_.erase(it);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    TargetEntry* entry = find(target);
    if (!entry) {
        if (spare_.empty()) {
            entries_.push_back(std::make_unique<TargetEntry>());
            // Room for a few actions at once, so a spare handed to a busier target than its last
            // (a bubble's recoil over its idle animation) does not grow it.
            entries_.back()->slots.reserve(kSlotsPerEntry);
        } else {
            entries_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
        // Each entry is its own heap object, so this pointer and the one in byTarget_ stay valid
        // when entries_ grows or is compacted.
        entry = entries_.back().get();
        entry->target = target;
        // Applies only to a new entry; a target that already has one keeps its current paused
        // state.
        entry->paused = paused;
        entry->dead = false;
        byTarget_.insert(lowerBound(target), {target, entry});
    }
    // Each slot owns one reference, which sweep() gives back after the slot is erased.
    action->retain();
    entry->slots.push_back(Slot{action});
    action->startWithTarget(target);
}

void ActionManager::removeSlot(TargetEntry& entry, size_t index, bool callStop) {
    Slot& slot = entry.slots[index];
    if (slot.removed)
        return;
    // Marked before stop(), so a removal made from inside stop() finds the slot already gone and
    // does not stop it twice. The slot stays in the vector, which keeps the indexes of a running
    // pass valid.
    slot.removed = true;
    if (callStop)
        slot.action->stop();
    needsSweep_ = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    TargetEntry* entry = find(action->getOriginalTarget());
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action == action)
            removeSlot(*entry, i, false);
    }
    if (!updating_)
        sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    TargetEntry* entry = find(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i) removeSlot(*entry, i, false);
    entry->dead = true;
    // Leaves the index at once, so an action added to the same node later in this pass gets
    // another entry instead of joining a dead one.
    forget(target);
    needsSweep_ = true;
    if (!updating_)
        sweep();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    TargetEntry* entry = find(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (!entry->slots[i].removed && entry->slots[i].action->getTag() == tag) {
            removeSlot(*entry, i, false);
            break;
        }
    }
    if (!updating_)
        sweep();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    TargetEntry* entry = find(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action->getTag() == tag)
            removeSlot(*entry, i, false);
    }
    if (!updating_)
        sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetEntry* entry = find(target);
    if (!entry)
        return nullptr;
    for (const Slot& slot : entry->slots) {
        if (!slot.removed && slot.action->getTag() == tag)
            return slot.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = find(target);
    if (!entry)
        return 0;
    return static_cast<size_t>(
        std::count_if(entry->slots.begin(), entry->slots.end(), [](const Slot& s) { return !s.removed; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& [target, entry] : byTarget_) count += getNumberOfRunningActionsInTarget(target);
    return count;
}

void ActionManager::pauseTarget(const Node* target) {
    if (TargetEntry* entry = find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (TargetEntry* entry = find(target))
        entry->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Counts are taken up front: targets and actions added during the pass wait for the next.
    const size_t entryCount = entries_.size();
    for (size_t i = 0; i < entryCount; ++i) {
        TargetEntry* entry = entries_[i].get();
        if (entry->dead || entry->paused)
            continue;
        Node* target = entry->target;
        // Keeps the node alive through its steps even if one of them drops its last owner. The
        // release below may then destroy it, but the entry outlives that because sweeping waits
        // until updating_ is cleared.
        target->retain();
        const size_t slotCount = entry->slots.size();
        // dead and paused are read again before each slot, so a step that pauses the node or
        // clears its actions ends the node's turn after that step.
        for (size_t j = 0; j < slotCount && !entry->dead && !entry->paused; ++j) {
            if (entry->slots[j].removed)
                continue;
            Action* action = entry->slots[j].action;
            action->step(dt);
            // The step may have added actions (reallocating the slots) or removed this one.
            if (!entry->slots[j].removed && action->isDone())
                removeSlot(*entry, j, true);
        }
        target->release();
    }
    updating_ = false;
    sweep();
}

void ActionManager::removeAll() {
    for (auto& entry : entries_) {
        for (Slot& slot : entry->slots) {
            if (!slot.removed)
                slot.removed = true;
        }
        entry->dead = true;
    }
    byTarget_.clear();
    needsSweep_ = true;
    if (!updating_)
        sweep();
}

void ActionManager::sweep() {
    if (!needsSweep_)
        return;
    // Cleared first, so removals caused by the releases below can ask for a sweep of their own.
    needsSweep_ = false;
    // Releasing an action can destroy nodes that come back here, so collect first. A sweep run from
    // inside those releases finds the kept buffer taken and uses one of its own.
    std::vector<Action*> released;
    released.swap(released_);
    for (auto& entry : entries_) {
        auto& slots = entry->slots;
        for (const Slot& slot : slots) {
            if (slot.removed)
                released.push_back(slot.action);
        }
        std::erase_if(slots, [](const Slot& s) { return s.removed; });
        // Tested after erasing, so an entry whose old actions ended but which gained a new one
        // during the pass stays live.
        if (slots.empty() && !entry->dead) {
            entry->dead = true;
            forget(entry->target);
        }
    }
    // Dead entries (every slot removed, so none left) keep their slots' capacity in the spares.
    auto live = entries_.begin();
    for (auto& entry : entries_) {
        if (!entry->dead) {
            // Live entries move down over the dead ones in their old order; the check avoids
            // moving a unique_ptr onto itself.
            if (&*live != &entry)
                *live = std::move(entry);
            ++live;
            continue;
        }
        entry->target = nullptr;
        spare_.push_back(std::move(entry));
    }
    entries_.erase(live, entries_.end());
    // Comes last, when the entries and the index are settled, since a destroyed node may remove
    // its actions and start a nested sweep().
    for (Action* action : released) action->release();
    released.clear();
    // Keeps the larger buffer, as a nested sweep may have left its own in released_.
    if (released.capacity() > released_.capacity())
        released_.swap(released);
}

}  // namespace eng
