/*
 * Gives each board test a fresh start, builds its board on demand and advances time in whole
 * frames.
 */
#include "classic/ClassicBoardFixture.h"

#include "board/SharedMembers.h"
#include "classic/ABTests.h"
#include "classic/ClassicTestBoard.h"
#include "engine/scene/Scene.h"

void ClassicBoardFixture::SetUp() {
    EngineTest::SetUp();
    puzzle::SharedMembers::destroyInstance();
    classic::ABTests::getInstance()->SetForTesting(0, 0, 0);
    ClassicTestBoard::CacheMissingFrames();
}

void ClassicBoardFixture::TearDown() {
    // The scene owns the board, so the pointer is only forgotten. Tests that call TearDown() and
    // SetUp() in a loop then get a new board.
    board_ = nullptr;
    EngineTest::TearDown();
}

// `rows` counts only on the call that creates the board.
ClassicTestBoard& ClassicBoardFixture::board(int rows) {
    if (!board_) {
        eng::Scene* running = runScene();
        board_ = ClassicTestBoard::create(rows);
        running->addChild(board_);
        step();
    }
    return *board_;
}

void ClassicBoardFixture::settle(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) step();
}
