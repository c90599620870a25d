#pragma once

class LevelInitializer;

namespace puzzle {

class BoardProtocol;

// The easing of levels that a player keeps losing, as the level scene builds a board through it.
// The loss counting and the easing steps are the easing rules' part; until then a level is built
// as it is.
//
// Process-wide singleton made on first use. Game thread only.
class EaseMechanism {
public:
    static EaseMechanism* getInstance();

    // Builds `level` on `board` (null arguments do nothing).
    void SetLevel(LevelInitializer* level, BoardProtocol* board);
    // Whether the level being played is eased, and whether the easing picks the next cannon colour
    // among the board's best colours. No level is eased until losses are counted.
    bool isEaseMode() const { return easeMode_; }
    bool isEaseMechanismBestColor() const { return bestColor_; }

private:
    EaseMechanism() = default;

    bool easeMode_ = false;
    bool bestColor_ = false;
};

}  // namespace puzzle
