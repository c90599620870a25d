/*
 * Plays several actions side by side by converting overall progress to seconds and then to each
 * child's own progress. The extra flag of each child records that it has ended: startWithTarget()
 * clears it, update() sets it, and both update() and stop() pass over flagged children. Reversal
 * pads shorter children with a delay through Sequence and DelayTime.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace eng {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return create(actions.data(), actions.size());
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(actions.begin(), actions.size());
}

Spawn* Spawn::create(FiniteTimeAction* const* actions, size_t count) {
    Children children(actions, count);
    if (children.empty()) {
        ENG_LOGW("actions", "Spawn: no actions");
        return nullptr;
    }
    return autoreleased(new Spawn(std::move(children)));
}

Spawn::Spawn(Children children) : children_(std::move(children)) {
    float longest = 0.f;
    for (const Children::Child& child : children_) longest = std::max(longest, child.action->getDuration());
    initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Children::Child& child : children_) copies.push_back(child.action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const Children::Child& child : children_) {
        FiniteTimeAction* back = child.action->reverse();
        if (!back) {
            ENG_LOGW("actions", "Spawn: a child has no reverse");
            return nullptr;
        }
        // With children of 3 s and 1 s, the short one ends 2 s before the spawn does. Its reverse
        // therefore waits 2 s and then runs for 1 s.
        const float lead = getDuration() - child.action->getDuration();
        reversed.push_back(lead > 0.f ? Sequence::create({DelayTime::create(lead), back}) : back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Children::Child& child : children_) {
        child.extra = false;
        child.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Children::Child& child : children_) {
        // Children that ended earlier were stopped by update() at that time.
        if (!child.extra)
            child.action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = t >= 1.f ? getDuration() : std::max(0.0, static_cast<double>(t) * getDuration());
    for (Children::Child& entry : children_) {
        if (entry.extra)
            continue;
        FiniteTimeAction* child = entry.action.get();
        const float duration = child->getDuration();
        // For durations 4 and 1 at t = 0.5, now is 2: the first child gets 2 / 4 = 0.5 and the
        // second ends. A duration of 0 is never below now, so an instant child ends on the first
        // update and is not divided by.
        if (t < 1.f && now + TOLERANCE < duration) {
            child->update(static_cast<float>(now / duration));
            continue;
        }
        // Flagged before the final update, so if that update calls this spawn's stop(), the child
        // is left for the stop below and not stopped twice.
        entry.extra = true;
        child->update(1.f);
        child->stop();
    }
}

}  // namespace eng
