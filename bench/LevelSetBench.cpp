// Start-up's read of the two 3070-level main sets from the build's asset directory: file reads,
// decoding and the hash of each file for the set id.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <memory>

#include "board/LevelCase.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "engine/store/null/MemoryBackend.h"

namespace {

long minorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Reads both sets once per iteration, freeing the sets of the iteration before outside the time.
void readBothSets(benchmark::State& state) {
    eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
    // The level sets read the shared members' settings; the bench keeps them in memory.
    eng::UserDefault::useBackend([] { return std::make_unique<eng::MemoryBackend>(); });
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelCase::destroyInstance();
        state.ResumeTiming();
        const long before = minorPageFaults();
        LevelCase* levels = LevelCase::getInstance();
        levels->initLevels();
        benchmark::DoNotOptimize(levels->getLevelSetId());
        faults += minorPageFaults() - before;
    }
    // The level count of the set read last, from its file head.
    const auto& head = LevelCase::getInstance()->getFileHead();
    const int count = head[6] | head[7] << 8;
    if (count != MAX_AVAILABLE_LEVEL_INT)
        state.SkipWithError("the generated level sets are missing or short; build the assets target");
    state.counters["page_faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    LevelCase::destroyInstance();
}

// As at start-up: the allocator hands most of the sets' 5.4 MB of cells back to the system when
// they are freed, so each read touches fresh pages (the page-fault counter), as a first read does.
void BM_ReadBothMainLevelSets(benchmark::State& state) {
    readBothSets(state);
    state.SetLabel("goal: <= 1.5 ms (fresh memory)");
}
BENCHMARK(BM_ReadBothMainLevelSets)->Unit(benchmark::kMillisecond);

// The reader's own work: the same read with the allocator keeping the memory freed before (no
// trimming, no separate mapping for the file buffer), as a later read in a running process finds.
void BM_DecodeBothMainLevelSets(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    readBothSets(state);
    // glibc's starting values (fixed from here on).
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
    malloc_trim(0);
    state.SetLabel("goal: <= 1.5 ms");
}
BENCHMARK(BM_DecodeBothMainLevelSets)->Unit(benchmark::kMillisecond);

}  // namespace
