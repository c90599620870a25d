#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace eng {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> children;
    for (FiniteTimeAction* action : actions) {
        if (action)
            children.emplace_back(action);
    }
    if (children.empty()) {
        ENG_LOGW("actions", "Spawn: no actions");
        return nullptr;
    }
    return autoreleased(new Spawn(std::move(children)));
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> children)
    : children_(std::move(children)), ended_(children_.size(), false) {
    float longest = 0.f;
    for (const auto& child : children_) longest = std::max(longest, child->getDuration());
    initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& child : children_) copies.push_back(child->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& child : children_) {
        FiniteTimeAction* back = child->reverse();
        if (!back) {
            ENG_LOGW("actions", "Spawn: a child has no reverse");
            return nullptr;
        }
        const float lead = getDuration() - child->getDuration();
        reversed.push_back(lead > 0.f ? Sequence::create({DelayTime::create(lead), back}) : back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(ended_.begin(), ended_.end(), false);
    for (const auto& child : children_) child->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!ended_[i])
            children_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = t >= 1.f ? getDuration() : std::max(0.0, static_cast<double>(t) * getDuration());
    for (size_t i = 0; i < children_.size(); ++i) {
        if (ended_[i])
            continue;
        FiniteTimeAction* child = children_[i].get();
        const float duration = child->getDuration();
        if (t < 1.f && now + TOLERANCE < duration) {
            child->update(static_cast<float>(now / duration));
            continue;
        }
        ended_[i] = true;
        child->update(1.f);
        child->stop();
    }
}

}  // namespace eng
