/*
 * Queues touches and keys and, when dispatchQueued() runs, hands them to listeners found by
 * walking the running scene in reverse drawing order. reachable() builds that list and retains
 * each entry, which its caller must release after delivery. A began touch stores its claimers in
 * claimed_, and later phases go only to them until an ended or cancelled phase runs
 * releaseClaims(). The extra references let callbacks remove listeners during delivery, so the
 * loops check isRegistered() again before each call.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director/Director.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Drawing order: children below zero, the node, then the other children; invisible subtrees are
// skipped because they cannot be touched.
void collectInDrawOrder(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible())
        return;
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on children being sorted by local z. With children at -1, 0 and 2 the order is child
    // -1, the node, child 0, child 2, so reversed delivery starts at 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectInDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], out);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAll();
}

// Null arguments and a listener already tied to a node are ignored, so a listener is in listeners_
// at most once, with one retain.
void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!listener || !node || listener->node_)
        return;
    listener->retain();
    listener->node_ = node;
    listeners_.push_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end())
        return;
    listeners_.erase(it);
    // Cleared before the release, which may destroy the listener; a delivery still holding it sees
    // it as unregistered and skips it.
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    std::vector<EventListener*> removed;
    std::erase_if(listeners_, [&](EventListener* l) {
        if (l->node_ != node)
            return false;
        removed.push_back(l);
        return true;
    });
    for (EventListener* listener : removed) {
        listener->node_ = nullptr;
        listener->release();
    }
}

void EventDispatcher::queueTouch(TouchPhase phase, const Vec2& location) {
    queue_.push_back(Queued{true, phase, KeyPhase::Pressed, location, 0});
}

void EventDispatcher::queueKey(KeyPhase phase, int keyCode) {
    queue_.push_back(Queued{false, TouchPhase::Began, phase, Vec2(), keyCode});
}

void EventDispatcher::dispatchQueued() {
    std::vector<Queued> queued;
    // Swapped out first, so an event queued by a callback waits for the next call instead of
    // growing the vector being walked.
    queued.swap(queue_);
    for (const Queued& q : queued) {
        if (q.isTouch) {
            dispatchTouch(q.touchPhase, q.location);
        } else {
            dispatchKey(q.keyPhase, q.keyCode);
        }
    }
}

template <class T>
std::vector<T*> EventDispatcher::reachable() const {
    std::vector<T*> result;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || listeners_.empty())
        return result;
    std::unordered_multimap<const Node*, T*> byNode;
    for (EventListener* listener : listeners_) {
        auto* typed = dynamic_cast<T*>(listener);
        if (typed && typed->isEnabled() && typed->getNode()->isRunning())
            byNode.emplace(typed->getNode(), typed);
    }
    if (byNode.empty())
        return result;
    std::vector<Node*> order;
    collectInDrawOrder(scene, order);
    // Listeners under an invisible node are in byNode but drop out here, because their node is
    // missing from the drawing order.
    for (auto node = order.rbegin(); node != order.rend(); ++node) {
        auto [first, last] = byNode.equal_range(*node);
        for (auto it = first; it != last; ++it) result.push_back(it->second);
    }
    for (T* listener : result) listener->retain();
    return result;
}

void EventDispatcher::releaseClaims() {
    std::vector<EventListenerTouchOneByOne*> claimed;
    // Emptied before the releases, so a release that leads back here finds no claim to release
    // twice.
    claimed.swap(claimed_);
    for (auto* listener : claimed) listener->release();
    delete touch_;
    touch_ = nullptr;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, const Vec2& location) {
    if (phase == TouchPhase::Began) {
        // The cancel goes through this same method at the old touch's last location and ends in
        // releaseClaims(), so the old touch is gone before the new one is made.
        if (touch_)
            dispatchTouch(TouchPhase::Cancelled, touch_->getLocation());
        if (!accepting())
            return;
        touch_ = new Touch(nextTouchId_++, location);
        std::vector<EventListenerTouchOneByOne*> candidates = reachable<EventListenerTouchOneByOne>();
        for (auto* listener : candidates) {
            if (!listener->isRegistered() || !listener->onTouchBegan)
                continue;
            if (!listener->onTouchBegan(touch_))
                continue;
            listener->retain();
            claimed_.push_back(listener);
            // If the second of three candidates claims and swallows, the third hears neither this
            // began nor any later phase, since those go to claimed_ only.
            if (listener->isSwallowTouches())
                break;
        }
        for (auto* listener : candidates) listener->release();
        // With no claimer the touch is dropped at once, and its later phases stop at the null
        // check on touch_.
        if (claimed_.empty())
            releaseClaims();
        return;
    }

    if (!touch_)
        return;
    touch_->moveTo(location);
    // A touch in progress still ends for its claimers when input was switched off meanwhile, as
    // a cancel, so no claimer is left waiting for an end.
    const bool cancel = phase == TouchPhase::Cancelled || !accepting();
    const std::vector<EventListenerTouchOneByOne*> claimed = claimed_;
    for (auto* listener : claimed) listener->retain();
    for (auto* listener : claimed) {
        // A claimer whose node left the scene meanwhile hears no more of the touch.
        if (!listener->isRegistered() || !listener->getNode()->isRunning())
            continue;
        if (phase == TouchPhase::Moved && !cancel) {
            if (listener->onTouchMoved)
                listener->onTouchMoved(touch_);
        } else if (cancel) {
            // With input off, a move reaches nobody and the touch stays open; an Ended then
            // arrives as onTouchCancelled.
            if (phase != TouchPhase::Moved && listener->onTouchCancelled)
                listener->onTouchCancelled(touch_);
        } else if (listener->onTouchEnded) {
            listener->onTouchEnded(touch_);
        }
    }
    for (auto* listener : claimed) listener->release();
    if (phase != TouchPhase::Moved)
        releaseClaims();
}

void EventDispatcher::dispatchKey(KeyPhase phase, int keyCode) {
    if (!accepting())
        return;
    std::vector<EventListenerKeyboard*> listeners = reachable<EventListenerKeyboard>();
    for (auto* listener : listeners) {
        if (!listener->isRegistered())
            continue;
        const auto& callback = phase == KeyPhase::Pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (callback)
            callback(keyCode);
    }
    for (auto* listener : listeners) listener->release();
}

void EventDispatcher::removeAll() {
    releaseClaims();
    std::vector<EventListener*> listeners;
    listeners.swap(listeners_);
    for (EventListener* listener : listeners) {
        listener->node_ = nullptr;
        listener->release();
    }
    // Cleared last, so events queued while the listeners were being released go too.
    queue_.clear();
}

}  // namespace eng
