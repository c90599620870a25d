#pragma once

#include <vector>

#include "board/level_class.h"
#include "support/EngineTest.h"

// Fixture of the level-data tests: every singleton that caches store values or levels starts
// afresh in each test, and levels can be installed as the level file of both main sets.
class LevelDataFixture : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `levels` as "test.bin" in the data directory, which stands for both main sets, and
    // reads them (LevelCase::initLevels).
    void installLevels(const std::vector<level_class>& levels);
    // `count` levels without cells.
    static std::vector<level_class> emptyLevels(int count);
    // Closes the store (flushing it) and forgets every value cached from it, as a restart of the app
    // does; the level sets stay read.
    void restart();

private:
    static void forgetSingletons();
};
