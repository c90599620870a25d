// Start-up's read of the two 3070-level main sets from the build's asset directory: file reads,
// decoding and the hash of each file for the set id.

#include <benchmark/benchmark.h>

#include <memory>

#include "board/LevelCase.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "engine/store/null/MemoryBackend.h"

namespace {

void BM_ReadBothMainLevelSets(benchmark::State& state) {
    eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
    // The level sets read the shared members' settings; the bench keeps them in memory.
    eng::UserDefault::useBackend([] { return std::make_unique<eng::MemoryBackend>(); });
    for (auto _ : state) {
        // Letting go of the sets read before is no part of a start-up's read.
        state.PauseTiming();
        LevelCase::destroyInstance();
        state.ResumeTiming();
        LevelCase* levels = LevelCase::getInstance();
        levels->initLevels();
        benchmark::DoNotOptimize(levels->getLevelSetId());
    }
    // The level count of the set read last, from its file head.
    const auto& head = LevelCase::getInstance()->getFileHead();
    const int count = head[6] | head[7] << 8;
    if (count != MAX_AVAILABLE_LEVEL_INT)
        state.SkipWithError("the generated level sets are missing or short; build the assets target");
    state.SetLabel("goal: <= 1.5 ms");
    LevelCase::destroyInstance();
}
BENCHMARK(BM_ReadBothMainLevelSets)->Unit(benchmark::kMillisecond);

}  // namespace
