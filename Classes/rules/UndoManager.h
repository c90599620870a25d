#pragma once

#include <map>

class b2World;

#include "engine/base/Ref.h"

namespace puzzle {

class Ball;
class BaseRezedosMode;
class BoardProtocol;

// The undo of the last shot, as the level builder and the board see it: whether an undo is to be
// restored, the restore itself, the level's move count and the saved copy of the board by cell.
// Saving the copy, the undo button and its videos are the undo rules' part; until they save a
// copy nothing is pending and the saved board is empty.
//
// Process-wide singleton made on first use. Game thread only.
class UndoManager {
public:
    static UndoManager* getInstance();

    // An undo was paid for and the board is to be rebuilt from the saved copy.
    bool GetUndoBool() const { return undoPending_; }
    // Rebuilds `board` from the saved copy instead of the level data; the pending undo is done.
    // Until the undo rules save copies there is none to restore.
    void SetLevelUsingUndoLogic(BoardProtocol* board);
    // The level's move count (m >= 0): moves left become m while they are 0 or less.
    void SetMaxMoves(int moves);
    int GetMaxMoves() const { return maxMoves_; }
    int GetMovesLeft() const { return movesLeft_; }
    // The saved copy at a cell, or null (a row that was never saved is logged).
    Ball* GetRezedoAtIndex(int row, int col) const;
    // The copy of the board taken as a shot leaves; no copy is taken until the undo rules exist.
    void SaveRezedosMapCopy(b2World* /*world*/, BaseRezedosMode* /*mode*/) {}
    // Drops the saved copy (its bubbles' bodies go with it; the level scene calls it before its
    // world goes).
    void ClearRezedosMapCopy();
    // The moves left as the head-up display shows them.
    void SetMovesLeft(int moves) { movesLeft_ = moves; }

private:
    UndoManager() = default;

    bool undoPending_ = false;
    int maxMoves_ = 0;
    int movesLeft_ = 0;
    std::map<int, std::map<int, eng::RefPtr<Ball>>> savedBoard_;  // row -> column -> copy
};

}  // namespace puzzle
