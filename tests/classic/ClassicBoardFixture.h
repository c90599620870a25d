#pragma once

#include "support/EngineTest.h"

class ClassicTestBoard;

// The fixture of the classic tests that play on a board: the classic frames cached, the puzzle
// game-mode field at 0, the experiment switches at 0, and a ClassicTestBoard of `rows` rows added
// to a running scene (made on first use of board()).
class ClassicBoardFixture : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Made on first use; EnableWorld (when wanted) comes right after.
    ClassicTestBoard& board(int rows = 12);
    // Steps whole frames for `seconds`.
    void settle(float seconds = 3.f);

private:
    ClassicTestBoard* board_ = nullptr;  // owned by the running scene
};
