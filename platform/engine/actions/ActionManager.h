#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Runs the actions of every node, once per frame before the scheduler's updates. Actions are
// retained while they run; their nodes are retained only during their own step, so a node may
// be removed or lose its last owner inside its own action. A node's destructor removes its
// actions. Game thread only.
//
// An action added during a pass is first stepped in the next pass. An action removed during a
// pass, even from inside its own step, finishes that step and is never stepped again.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    // Starts `action` on `target`; `paused` is the target's paused state (a node that is not
    // running is paused).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    // The first running action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // One action pass.
    void update(float dt);
    // Drops every action (tests, shutdown); stop() is not called.
    void removeAll();

private:
    struct Slot {
        Action* action;
        bool removed = false;
    };
    struct TargetEntry {
        Node* target;
        std::vector<Slot> slots;
        bool paused = false;
        bool dead = false;
    };

    TargetEntry* find(const Node* target) const;
    void removeSlot(TargetEntry& entry, size_t index, bool callStop);
    void sweep();

    std::vector<std::unique_ptr<TargetEntry>> entries_;  // in the order targets first got actions
    std::unordered_map<const Node*, TargetEntry*> byTarget_;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace eng
