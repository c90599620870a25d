/*
 * Plays a list of actions in turn by mapping overall progress onto a timeline of end times. The
 * constructor computes that timeline once, and update() walks along it from current_, finishing,
 * stopping and starting children as time passes them. At most one child is open at a time, and
 * stop() closes just that one.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return create(actions.data(), actions.size());
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(actions.begin(), actions.size());
}

Sequence* Sequence::create(FiniteTimeAction* const* actions, size_t count) {
    Children children(actions, count);
    if (children.empty()) {
        ENG_LOGW("actions", "Sequence: no actions");
        return nullptr;
    }
    return autoreleased(new Sequence(std::move(children)));
}

Sequence::Sequence(Children children) : children_(std::move(children)) {
    double end = 0.0;
    for (Children::Child& child : children_) {
        end += child.action->getDuration();
        // Durations 1, 0 and 2 give end times 1, 1 and 3. An instant child shares the end time of
        // the one before it.
        child.extra = end;
    }
    initWithDuration(static_cast<float>(end));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Children::Child& child : children_) copies.push_back(child.action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (size_t i = children_.size(); i > 0; --i) {
        FiniteTimeAction* child = children_[i - 1].action->reverse();
        // create() skips null entries, so without this check the reverse would silently lack a
        // step.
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
    // Index 0 exists because create() refuses an empty list. Later children are started by
    // update().
    children_[0].action->startWithTarget(target);
}

void Sequence::stop() {
    if (current_ < children_.size())
        children_[current_].action->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = t >= 1.f ? getDuration() : std::max(0.0, static_cast<double>(t) * getDuration());
    while (current_ < children_.size()) {
        FiniteTimeAction* child = children_[current_].action.get();
        const float duration = child->getDuration();
        const double end = children_[current_].extra;
        // With durations 1, 0 and 2 and t = 0.5, now is 1.5: the first two children end in this
        // call, and the third gets (1.5 - 1) / 2 = 0.25. TOLERANCE lets a child end when rounding
        // leaves now just short of its end time.
        if (t < 1.f && now + TOLERANCE < end) {
            const double begin = end - duration;
            child->update(static_cast<float>(std::max(0.0, now - begin) / duration));
            return;
        }
        // A child passed over in one large step still gets full progress, so its end state is in
        // place before the next child starts.
        child->update(1.f);
        child->stop();
        ++current_;
        // A child that stopped this sequence (a call of its stop()) leaves nothing to start.
        if (!getTarget())
            return;
        if (current_ < children_.size())
            children_[current_].action->startWithTarget(getTarget());
    }
}

}  // namespace eng
