#pragma once

namespace eng {
class Layer;
class Node;
}  // namespace eng

// The QA console's switch that makes the location answer read as California.
inline bool fakeCaliforniaLocation = false;

// The hidden QA console, off when the game starts.
//
// This body carries the cheats flag only (the activation presses and closing the console do
// nothing yet); the console, its activation and its button are added to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class NewQaPopup {
public:
    static NewQaPopup* getInstance();

    // True once the console has been switched on in this run.
    bool getCheatsActive() const { return cheatsActive_; }
    // The console's activation (and tests) switch it on.
    void setCheatsActive(bool active) { cheatsActive_ = active; }

    // One press of the hidden activation sequence on `layer`'s settings popup: 2 arms it when
    // the popup opens, 1 is the sound switch, 0 the music switch.
    void setCheatsON(eng::Layer* layer, int press);
    // The QA button's tag on a screen and its level text's tag inside it.
    static constexpr int kButtonTag = 2599345;
    static constexpr int kLevelTextTag = 2599346;
    // Puts the QA button on a screen (`comeFrom`: the screen's number): a node with an empty level
    // text. No console opens from it yet.
    void createQAButton(eng::Node* parent, int comeFrom);
    // The running screen's QA button shows `level` ("" when `clear`).
    void SetTextOfLevelInQaIcon(int level, bool clear);
    // Closes the console's popup and destroys it.
    void closeAndDestroyPopup();

private:
    NewQaPopup() = default;

    bool cheatsActive_ = false;
};
