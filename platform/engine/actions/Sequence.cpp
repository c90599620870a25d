#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> children;
    for (FiniteTimeAction* action : actions) {
        if (action)
            children.emplace_back(action);
    }
    if (children.empty()) {
        ENG_LOGW("actions", "Sequence: no actions");
        return nullptr;
    }
    return autoreleased(new Sequence(std::move(children)));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> children) : children_(std::move(children)) {
    double end = 0.0;
    for (const auto& child : children_) {
        end += child->getDuration();
        ends_.push_back(end);
    }
    initWithDuration(static_cast<float>(end));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& child : children_) copies.push_back(child->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        FiniteTimeAction* child = (*it)->reverse();
        if (!child) {
            ENG_LOGW("actions", "Sequence: a child has no reverse");
            return nullptr;
        }
        reversed.push_back(child);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    children_[0]->startWithTarget(target);
}

void Sequence::stop() {
    if (current_ < children_.size())
        children_[current_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = t >= 1.f ? getDuration() : std::max(0.0, static_cast<double>(t) * getDuration());
    while (current_ < children_.size()) {
        FiniteTimeAction* child = children_[current_].get();
        const float duration = child->getDuration();
        if (t < 1.f && now + TOLERANCE < ends_[current_]) {
            const double begin = ends_[current_] - duration;
            child->update(static_cast<float>(std::max(0.0, now - begin) / duration));
            return;
        }
        child->update(1.f);
        child->stop();
        ++current_;
        // A child that stopped this sequence (a call of its stop()) leaves nothing to start.
        if (!getTarget())
            return;
        if (current_ < children_.size())
            children_[current_]->startWithTarget(getTarget());
    }
}

}  // namespace eng
