#pragma once

namespace puzzle {

// Why a level ended, as the game mode reports it to the level scene.
enum EOnGameEndReason : int {
    END_REASON_WON = 0,
    END_REASON_OTHER = 1,
    END_REASON_NO_MOVES = 2,
    END_REASON_NO_TIME = 3,
};

}  // namespace puzzle
