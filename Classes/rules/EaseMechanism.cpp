#include "rules/EaseMechanism.h"

#include "board/LevelInitializer.h"

namespace puzzle {

EaseMechanism* EaseMechanism::getInstance() {
    static EaseMechanism* instance = new EaseMechanism();
    return instance;
}

void EaseMechanism::SetLevel(LevelInitializer* level, BoardProtocol* board) {
    if (level && board)
        level->SetLevel(board);
}

}  // namespace puzzle
