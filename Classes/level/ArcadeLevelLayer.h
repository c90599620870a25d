#pragma once

#include "engine/scene/Layer.h"

namespace puzzle {

// The level scene's layer: the screen on which one puzzle level is played. Code outside the level
// tells "a level is showing" by this type (the running scene's second child).
//
// Interim body: no board, no win sequence (never running), an end-popup step, a restart and a
// moves setter that only log;
// the scene itself is added to this same class.
//
// Ownership: an engine object owned by its scene. Game thread only.
class ArcadeLevelLayer : public eng::Layer {
public:
    static ArcadeLevelLayer* create();

    // From the win until the end popup opens.
    bool getIsWinGameSeqRunning() const { return false; }
    // Prepares and queues the level's end popup (the argument is not used).
    void gameEndPopup(float unused);
    // The restart of the level (the in-game menu's new game). Interim: logs, nothing restarts.
    void newGameButtonClicked(eng::Ref* sender, int type);
    // The moves display and the mode's moves. Interim: logs.
    void SetMoves(int moves);
    // A popup of the level opened / closed (input and timers pause while one shows). Interim:
    // nothing.
    void OnPopUpOpened() {}
    void OnPopUpClosed() {}

protected:
    ArcadeLevelLayer() = default;
};

}  // namespace puzzle
