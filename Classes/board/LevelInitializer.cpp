/*
 * Blanks the bubbles already on a board through their setters, neither creating nor removing any.
 * The board must not be null.
 */
#include "board/LevelInitializer.h"

#include "board/Ball.h"
#include "board/BoardProtocol.h"

void LevelInitializer::SetLevel(puzzle::BoardProtocol* board) {
    SetArrayToZeros(board);
}

void LevelInitializer::SetArrayToZeros(puzzle::BoardProtocol* board) {
    for (auto& [row, cells] : board->GetRezedos()) {
        for (auto& [col, ball] : cells) {
            // A grid slot may hold no bubble; it is skipped, since the setters below need one.
            if (!ball)
                continue;
            ball->SetColor(puzzle::COLOR_NONE);
            ball->SetSecondaryColor(0);
            ball->SetIsSlime(false);
            ball->SetIsBomb(false);
            ball->SetSpreadingType(0);
            ball->SetIsSnow(false);
            ball->SetIsCandy(false);
            ball->SetIsHint(false);
        }
    }
}
