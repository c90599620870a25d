/*
 * Empties the rows in play through the balls' own setters, which keep the board's colour counts
 * and lists in step; writing the fields directly would leave those stale. Positions without a ball
 * are passed over.
 */
#include "classic/ClassicLevelInitializer.h"

#include "classic/Ball.h"
#include "classic/BoardProtocol.h"
#include "classic/SharedMembers.h"

void ClassicLevelInitializer::SetLevel(classic::BoardProtocol* board) {
    const classic::SharedMembers* shared = classic::SharedMembers::getInstance();
    const int rows = shared->GetRows();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < shared->columnsCount; ++c) {
            classic::Ball* ball = board->GetRezedoAtIndex(r, c);
            if (!ball)
                continue;
            ball->SetColor(0);
            ball->SetSecondaryColor(0);
            ball->SetIsSlime(false);
            ball->SetIsBomb(false);
            ball->SetSpreadingType(0);
        }
    }
}
