// Start-up's replay of the stored level results (LevelsDataManager::SplitDataAndUpdateInStack)
// with both 3070-level main sets read, then the store's flush: on the first launch (an empty store,
// the one-time migration of the old per-level keys still to run) and on later launches.

#include <benchmark/benchmark.h>

#include <string>

#include "board/FBUserDefault.h"
#include "board/LevelCase.h"
#include "board/LevelsDataManager.h"
#include "board/SharedMembers.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "support/BenchEngine.h"

namespace {

// A store of its own for each run, as a fresh install has.
void freshStore(const bench::BenchEngine& engine, int run) {
    eng::UserDefault::destroyInstance();
    eng::FileUtils::getInstance()->setWritablePath(engine.tempDir() + "/run" + std::to_string(run) + "/");
    puzzle::SharedMembers::destroyInstance();
}

void replayAndFlush() {
    LevelsDataManager::getInstance()->SplitDataAndUpdateInStack();
    eng::UserDefault::getInstance()->flush();
}

void BM_FirstLaunchResults(benchmark::State& state) {
    bench::BenchEngine engine;
    LevelCase::destroyInstance();
    LevelCase::getInstance()->initLevels();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshStore(engine, run++);
        state.ResumeTiming();
        replayAndFlush();
    }
    state.counters["levels"] = LevelCase::getInstance()->GetGreatestLevel();
    state.SetLabel("goal: <= 10 ms");
    eng::UserDefault::destroyInstance();
    LevelCase::destroyInstance();
}
BENCHMARK(BM_FirstLaunchResults)->Unit(benchmark::kMillisecond);

void BM_LaterLaunchResults(benchmark::State& state) {
    bench::BenchEngine engine;
    LevelCase::destroyInstance();
    LevelCase::getInstance()->initLevels();
    freshStore(engine, 0);
    replayAndFlush();
    for (auto _ : state) {
        state.PauseTiming();
        puzzle::SharedMembers::destroyInstance();
        state.ResumeTiming();
        replayAndFlush();
    }
    state.SetLabel("after the migration ran");
    eng::UserDefault::destroyInstance();
    LevelCase::destroyInstance();
}
BENCHMARK(BM_LaterLaunchResults)->Unit(benchmark::kMillisecond);

}  // namespace
