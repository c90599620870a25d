#include "rules/UndoManager.h"

#include "board/Ball.h"
#include "engine/base/Log.h"

namespace puzzle {

UndoManager* UndoManager::getInstance() {
    static UndoManager* instance = new UndoManager();
    return instance;
}

void UndoManager::SetLevelUsingUndoLogic(BoardProtocol* /*board*/) {
    // Nothing is saved before the undo rules save copies, so nothing is pending either.
    undoPending_ = false;
}

void UndoManager::SetMaxMoves(int moves) {
    if (moves < 0)
        return;
    if (movesLeft_ <= 0)
        movesLeft_ = moves;
    maxMoves_ = moves;
}

Ball* UndoManager::GetRezedoAtIndex(int row, int col) const {
    auto savedRow = savedBoard_.find(row);
    if (savedRow == savedBoard_.end()) {
        ENG_LOGW("board", "undo: row %d was never saved", row);
        return nullptr;
    }
    auto copy = savedRow->second.find(col);
    return copy == savedRow->second.end() ? nullptr : copy->second.get();
}

void UndoManager::ClearRezedosMapCopy() { savedBoard_.clear(); }

}  // namespace puzzle
