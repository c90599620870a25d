// The shot's hot paths on the headless test board: the match and drop searches of a big pop, a
// whole shot from release to the end of the turn, and the shot path per touch move while aiming.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BucketManager.h"
#include "engine/scene/Scene.h"
#include "online/ZintrelClient.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/support/TestLevelScene.h"
#include "support/AllocationCounter.h"
#include "support/BenchBoards.h"
#include "support/BenchEngine.h"

using puzzle::Ball;

namespace {

// The band of the big-pop board and the shot's cell in it.
constexpr int kShotRow = 2;
constexpr int kShotCol = 5;
constexpr int kShotColour = 1;

// The game mode with a way to start the match search over on the same board, and its drop test
// without the drop's effects.
class SearchMode : public puzzle::ArcadeRezedosMode {
public:
    using ArcadeRezedosMode::ArcadeRezedosMode;
    void forgetMatch() {
        for (Ball* ball : matchList_) ball->marked = false;
        matchList_.clear();
    }
    const std::vector<Ball*>& searchDrop() {
        return dropSearch_.Run(protocol_->GetRezedos(), protocol_->GetCloudRezedos());
    }
};

// The boost and bucket state of a level start.
void resetBoostsAndBucket() {
    BucketManager::ResetLevelStartState();
    ZintrelClient::SetHasInternetConnection(false);
}

// That and fresh shared members.
void resetLevelState() {
    puzzle::SharedMembers::destroyInstance();
    resetBoostsAndBucket();
}

TestLevelScene* addScene(bench::BenchEngine& engine, const std::vector<std::string>& rows) {
    TestLevelScene* scene = TestLevelScene::create();
    engine.scene()->addChild(scene);
    scene->BuildBoard(rows, 50);
    return scene;
}

// Match + drop of one big pop: the match search from the shot's cell in the full band board, and
// the drop search of the same board with the band popped. Argument: the number of colours.
void BM_MatchAndDropSearch(benchmark::State& state) {
    bench::BenchEngine engine;
    resetLevelState();
    const int colours = static_cast<int>(state.range(0));
    TestLevelScene* full = addScene(engine, bench::bandBoard(colours, 7u));
    TestLevelScene* popped = addScene(engine, bench::bandBoard(colours, 7u, -1, true));
    eng::RefPtr<SearchMode> matchMode(new SearchMode(full, full, &full->Level(), true));
    eng::RefPtr<SearchMode> dropMode(new SearchMode(popped, popped, &popped->Level(), true));
    matchMode->release();
    dropMode->release();
    // The first search sizes the buffers to the board; the level has started from then on.
    matchMode->RemoveCalc(kShotRow, kShotCol, kShotColour, true, false, true, false, -1);
    std::size_t falling = dropMode->searchDrop().size();

    const bench::AllocationScope allocations;
    for (auto _ : state) {
        matchMode->forgetMatch();
        matchMode->RemoveCalc(kShotRow, kShotCol, kShotColour, true, false, true, false, -1);
        falling = dropMode->searchDrop().size();
        benchmark::DoNotOptimize(falling);
    }
    const std::uint64_t made = allocations.count();
    const double searches = static_cast<double>(state.iterations());
    state.counters["matched"] = static_cast<double>(matchMode->GetMatchList().size());
    state.counters["falling"] = static_cast<double>(falling);
    state.counters["allocs_per_search"] = static_cast<double>(made) / searches;
    // Before the dense grid and the search buffers (2026-12-27, this benchmark, this machine).
    const double before = colours == 4 ? 7.40 : colours == 5 ? 7.31 : 7.25;
    state.SetLabel("goal: <= " + std::to_string(before / 15.0).substr(0, 4) + " us (before " +
                   std::to_string(before).substr(0, 4) + " us / 15), 0 allocs");
    matchMode.reset(nullptr);
    dropMode.reset(nullptr);
}
BENCHMARK(BM_MatchAndDropSearch)->Arg(4)->Arg(5)->Arg(6)->Unit(benchmark::kMicrosecond);

// A whole shot on the big-pop board with the spine under the cannon: release, flight, pop, drop,
// board move and refill, until the turn is handed back. Counts the allocations of the shot alone
// (the time includes the board's set-up). The scene stays from shot to shot, as a level scene
// does: each shot gets a fresh board and mode, and the falling bubbles of the shot before come
// back as the scene's free bubbles (the level scene's leave the screen and are reused).
// Argument: the number of colours.
void BM_WholeShot(benchmark::State& state) {
    bench::BenchEngine engine;
    const int colours = static_cast<int>(state.range(0));
    const std::vector<std::string> board = bench::bandBoard(colours, 7u, kShotCol);
    resetLevelState();
    TestLevelScene* scene = addScene(engine, board);
    // One shot: a fresh board and mode, the shot counted, its falling bubbles handed back.
    int fell = 0;
    auto shoot = [&] {
        resetBoostsAndBucket();
        scene->BuildBoard(board, 50);
        scene->SetCannonColours(kShotColour, 2);
        scene->CreateMode();
        engine.step();
        const bench::AllocationScope shot;
        scene->Shoot(0.f);
        engine.step(static_cast<int>(3.f / bench::BenchEngine::kFrame));
        const std::uint64_t made = shot.count();
        fell = scene->Mode()->GetFallingCount();
        scene->RecycleFallingBalls();
        return made;
    };
    // The level's first shot fills the engine's pools and the scene's free bubbles.
    const std::uint64_t first = shoot();
    std::uint64_t allocations = 0;
    for (auto _ : state) allocations += shoot();
    scene->removeFromParent();
    engine.step();
    state.counters["fell"] = fell;
    state.counters["allocs_first_shot"] = static_cast<double>(first);
    state.counters["allocs_per_shot"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Before the pooled actions (2026-12-27, a fresh scene per shot): 3,250 (4 colours), 3,247 (6).
    state.SetLabel("goal: a small fixed number of allocs (before 3,250)");
}
BENCHMARK(BM_WholeShot)->Arg(4)->Arg(6)->Iterations(20)->Unit(benchmark::kMillisecond);

// Aiming: a touch move (OnFingerMove) and the guide's path (CalculatePath) from the cannon, over a
// sweep of touches from far left to far right. Arguments: board (0 the full 11x13 board, 1 three
// rows, so paths bounce off the walls), the shared super-aim flag.
void BM_ShotPathPerMove(benchmark::State& state) {
    bench::BenchEngine engine;
    resetLevelState();
    const bool shortBoard = state.range(0) == 1;
    puzzle::SharedMembers* m = puzzle::SharedMembers::getInstance();
    m->SetIsSuperAimActive(state.range(1) == 1);
    TestLevelScene* scene = addScene(engine, bench::randomBoard(shortBoard ? 3 : 13, 5, 11u));
    scene->SetCannonColours(1, 2);
    puzzle::ArcadeRezedosMode* mode = scene->CreateMode();
    engine.step();
    Ball* my = scene->GetMyBall();
    eng::Node* bubbles = scene->GetRezedosNode();
    puzzle::RezedosAlgorithm algorithm;
    std::vector<eng::Vec2> path;  // the guide's path, kept from move to move

    // The sweep's moves, each timed on its own; the slowest is the touch whose mean time is the
    // greatest (a single preempted move says nothing of the path).
    constexpr int kMoves = 129;  // -64 .. 64 degrees
    std::vector<double> totals(kMoves, 0.0);
    std::vector<int> counts(kMoves, 0);
    int move = 0;
    std::size_t points = 0;
    // One sweep grows the guide's vector to the longest path; the aiming goes on from there.
    for (int touch = 0; touch < kMoves; ++touch)
        algorithm.CalculatePath(scene, my, static_cast<float>(touch - 64), TestLevelScene::kCannon, path);
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const int touch = move % kMoves;
        const double angle = (static_cast<double>(touch) - 64.0) * 3.14159265358979323846 / 180.0;
        m->touchX = static_cast<float>(TestLevelScene::kCannon.x + 300.0 * std::sin(angle));
        m->touchY = static_cast<float>(TestLevelScene::kCannon.y + 300.0 * std::cos(angle));
        mode->OnFingerMove();
        const TrackableSprite* sprite = my->GetSprite();
        const eng::Vec2 world = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
        algorithm.CalculatePath(scene, my, scene->GetCannonRotation(), bubbles->convertToNodeSpace(world),
                                path);
        points = std::max(points, path.size());
        benchmark::DoNotOptimize(path.data());
        totals[touch] +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        ++counts[touch];
        ++move;
    }
    const std::uint64_t made = allocations.count();
    double slowest = 0.0;
    for (int i = 0; i < kMoves; ++i) {
        if (counts[i] > 0)
            slowest = std::max(slowest, totals[i] / counts[i]);
    }
    state.counters["slowest_us"] = slowest;
    state.counters["most_path_points"] = static_cast<double>(points);
    state.counters["allocs_per_move"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.SetLabel("goal: slowest move <= 10 us");
}
BENCHMARK(BM_ShotPathPerMove)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"short_board", "super_aim"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
