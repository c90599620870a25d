// One frame of a level as the test board plays it (the level scene itself is not built yet): a
// full board, 200 falling bubbles with Box2D bodies, a particle system and three labels that
// change every frame. A frame is the world step, the deferred body destruction, the director's
// frame and the draw walk into a command list kept from frame to frame, as a renderer keeps it.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "render/SceneWalker.h"
#include "rules/support/TestLevelScene.h"
#include "support/AllocationCounter.h"
#include "support/BenchBoards.h"
#include "support/BenchEngine.h"

using puzzle::Ball;

namespace {

constexpr int kFallingBubbles = 200;

void BM_LevelFrame(benchmark::State& state) {
    bench::BenchEngine engine;
    puzzle::SharedMembers::destroyInstance();
    // Every bubble sprite shows this frame, so the walk draws each one.
    eng::Texture2D* texture =
        eng::Texture2D::create(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255), "bench_bubble");
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::create(texture, eng::Rect(0, 0, 32, 32)), "none.png");
    TestLevelScene* scene = TestLevelScene::create();
    engine.scene()->addChild(scene);
    scene->BuildBoard(bench::randomBoard(13, 5, 3u), 50);

    b2World world(b2Vec2(0.f, -10.f));
    std::vector<eng::RefPtr<Ball>> falling;
    for (int i = 0; i < kFallingBubbles; ++i) {
        const float x = 12.f + static_cast<float>(i % 11) * TestLevelScene::kDiameter;
        const float y = 300.f + static_cast<float>(i / 11) * TestLevelScene::kDiameter;
        eng::RefPtr<Ball> ball(
            new Ball(&world, x, y, TestLevelScene::kDiameter, TestLevelScene::kDiameter, 1 + i % 5));
        ball->release();
        b2Body* body = ball->GetBody();
        body->SetType(b2_dynamicBody);
        body->SetEnabled(true);
        body->SetAwake(true);
        scene->addChild(ball->GetSprite());
        falling.push_back(ball);
    }
    eng::ParticleSystem* particles = eng::ParticleSystem::create("new_star_spark.plist");
    if (particles) {
        particles->setDuration(-1.f);
        particles->setPosition(eng::Vec2(140.f, 400.f));
        scene->addChild(particles);
    }
    std::vector<eng::Label*> labels;
    for (int i = 0; i < 3; ++i) {
        eng::Label* label = eng::Label::createWithSystemFont("0", "Arial", 24.f);
        label->setPosition(eng::Vec2(40.f + 80.f * static_cast<float>(i), 700.f));
        scene->addChild(label);
        labels.push_back(label);
    }

    eng::DrawList commands;  // as a renderer keeps it
    long long frame = 0;
    auto runFrame = [&](std::uint64_t& walkAllocations) {
        world.Step(bench::BenchEngine::kFrame, 8, 3);
        puzzle::DeferredBodyDestroyer::Flush(&world);
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setString(std::to_string(frame * 10 + static_cast<long long>(i)));
        engine.step();
        const bench::AllocationScope walk;
        eng::SceneWalker::collect(engine.scene(), commands);
        walkAllocations += walk.count();
        ++frame;
    };
    std::uint64_t warmup = 0;
    for (int i = 0; i < 30; ++i) runFrame(warmup);

    std::uint64_t walkAllocations = 0;
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        runFrame(walkAllocations);
        benchmark::DoNotOptimize(commands.commands().data());
    }
    const std::uint64_t made = allocations.count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["commands"] = static_cast<double>(commands.commands().size());
    state.counters["walk_allocs_per_frame"] = static_cast<double>(walkAllocations) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(made) / frames;
    state.SetLabel("goal: <= 0.2 ms, 0 walk allocs");
    scene->removeFromParent();
    engine.step();
    falling.clear();
    puzzle::DeferredBodyDestroyer::Forget(&world);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
