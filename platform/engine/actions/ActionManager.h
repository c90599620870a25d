#pragma once

#include <memory>
#include <utility>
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
//
// The manager keeps the records of targets whose actions have all ended, with their lists'
// capacity, for the next targets, so a steady game starts and ends actions without the heap.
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

    using TargetIndex = std::vector<std::pair<const Node*, TargetEntry*>>;
    // The slots every new entry has room for.
    static constexpr std::size_t kSlotsPerEntry = 4;

    TargetEntry* find(const Node* target) const;
    // Where `target` is or would go in byTarget_.
    TargetIndex::const_iterator lowerBound(const Node* target) const;
    void forget(const Node* target);
    void removeSlot(TargetEntry& entry, size_t index, bool callStop);
    void sweep();

    std::vector<std::unique_ptr<TargetEntry>> entries_;  // in the order targets first got actions
    TargetIndex byTarget_;                               // the live entries, sorted by target
    std::vector<std::unique_ptr<TargetEntry>> spare_;    // emptied entries kept for reuse
    std::vector<Action*> released_;                      // the sweep's buffer, kept between sweeps
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace eng
