#pragma once

#include <cstddef>

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Base of every action. An action is run on a node by the node's action manager, which retains it
// while it runs. It is first stepped in the action pass of the frame after it was started, with an
// elapsed time of 0, then once per frame with that frame's dt. Game thread only.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Actions of every kind, the game's own included, live in the action pool's recycled blocks.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;

    // A fresh, unstarted copy (autoreleased).
    virtual Action* clone() const = 0;
    // The reversed action (autoreleased), or null when the kind has no reverse.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    // Called once when the action is done. An action removed before it is done is not stopped:
    // it may be removed from inside its own step, which must still finish, so it is just released
    // once the pass is over.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds (0 on the first step).
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float /*t*/) {}

    // The node the action works on; an action can target a node other than the one running it.
    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node that runs the action (the action manager's key).
    Node* getOriginalTarget() const { return originalTarget_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    // Hands a new action to the autorelease pool and returns it with its own type (create, clone).
    template <class T>
    static T* autoreleased(T* action) {
        action->autorelease();
        return action;
    }

private:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0.f;
};

// An action done in one step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

private:
    bool done_ = false;
};

// An action that runs over its duration and ends exactly on its end value. A duration of 0 ends at
// its first step.
class ActionInterval : public FiniteTimeAction {
public:
    // Actions end when their elapsed time is within this many seconds of the duration, so a
    // 0.5 s action on a 1/60 s frame step ends after exactly 30 steps past its first.
    static constexpr double TOLERANCE = 1e-5;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float duration);

private:
    double elapsed_ = 0.0;
    bool firstTick_ = true;
};

}  // namespace eng
