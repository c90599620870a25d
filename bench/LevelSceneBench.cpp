// The level scene as it plays: one frame of the real scene (board, 200 falling bodies, particles,
// a changing score, the null renderer), and one move of the aim (path and dots) with super aim.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "app/SceneLayer.h"
#include "board/Ball.h"
#include "board/LevelCase.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/store/null/MemoryBackend.h"
#include "level/ArcadeLevelLayer.h"
#include "render/null/NullRenderer.h"
#include "rules/BaseRezedosMode.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The scene of level `level` of the generated sets, scrolled in and ready for a shot.
class LevelScene {
public:
    // The order matters: the asset root, the settings backend, the view and the renderer are in
    // place before the levels are read, and the current level is chosen before the scene is
    // created.
    explicit LevelScene(int level) {
        eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
        eng::UserDefault::useBackend([] { return std::make_unique<eng::MemoryBackend>(); });
        eng::Director* director = eng::Director::getInstance();
        director->setView(eng::PlatformView::createWithSize("bench", eng::Size(720.f, 1280.f)));
        director->setRenderer(&renderer_);
        LevelCase::getInstance()->initLevels();
        puzzle::SharedMembers::getInstance()->gameMode = 0;
        puzzle::LevelsFactory::getInstance()->SetCurrentLevel(level);
        eng::Scene* scene = puzzle::ArcadeLevelLayer::createScene({0, 0, 0}, nullptr, false);
        SceneLayer::setScene(scene);
        director->runWithScene(scene);
        layer_ = SceneLayer::as<puzzle::ArcadeLevelLayer>(scene);
        // 300 frames of 1/60 s play five seconds of game time, which lets the opening scroll
        // finish outside the measured loop.
        frames(300);
    }
    // The director was given a raw pointer to `renderer_`. This body runs before the members are
    // destroyed, so the renderer still exists during the reset.
    ~LevelScene() { eng::Director::getInstance()->reset(); }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop(kFrame);
    }
    // Borrowed from the running scene, not owned here. Callers test it for null before use.
    puzzle::ArcadeLevelLayer* layer() const { return layer_; }

private:
    eng::NullRenderer renderer_;
    puzzle::ArcadeLevelLayer* layer_ = nullptr;
};

void BM_LevelFrame(benchmark::State& state) {
    LevelScene scene(40);
    puzzle::ArcadeLevelLayer* layer = scene.layer();
    if (!layer || !layer->Mode()) {
        state.SkipWithError("no level scene: build the assets target");
        return;
    }
    std::vector<puzzle::Ball*> falling;
    layer->AllocBallsToFall(200, falling);
    float x = 2.f;
    for (puzzle::Ball* ball : falling) {
        // Gives colours 1 to 6 in runs of about ten bubbles: x from 2.0 to 2.9 truncates to 2 and
        // gives colour 3, the next run gives 4, and x = 6 wraps round to 1.
        ball->SetColor(1 + static_cast<int>(x) % 6);
        if (b2Body* body = ball->GetBody()) {
            body->SetType(b2_dynamicBody);
            // The bodies start in one row at height 30, only 0.1 apart.
            body->SetTransform(b2Vec2(x, 30.f), 0.f);
        }
        x += 0.1f;
    }
    int total = 0;
    int frame = 0;
    // Fetched once, so the loop does not time the lookup.
    const std::string spark = puzzle::SharedFiles::getInstance()->GetStarsMagicParticle();
    for (auto _ : state) {
        // The total differs in every frame, so the score never repeats the value it had before.
        total += 10;
        layer->ScoreAdded(10, total);
        // A burst starts on every tenth frame only, so the reported mean spreads its cost over ten
        // frames.
        if (++frame % 10 == 0)
            layer->RunParticles(spark, eng::Vec2(360.f, 640.f), false, 1);
        LevelScene::frames(1);
    }
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

void BM_SetCannonRotationSuperAim(benchmark::State& state) {
    LevelScene scene(40);
    puzzle::ArcadeLevelLayer* layer = scene.layer();
    if (!layer || !layer->Mode()) {
        state.SkipWithError("no level scene: build the assets target");
        return;
    }
    puzzle::SharedMembers::getInstance()->SetIsSuperAimActive(true);
    layer->Mode()->SetIfTouched(false);
    float angle = -64.f;
    for (auto _ : state) {
        // No director frame runs in this loop, so the time is that of the call alone.
        layer->SetCannonRotation(angle);
        // Sweeps from -64 to 64 degrees in half-degree steps, 257 angles, then starts again at
        // -64, so the mean covers the whole range and not one path. Steps of 0.5 are exact in a
        // float, so the sweep lands on 64 itself.
        angle = angle >= 64.f ? -64.f : angle + 0.5f;
    }
}
BENCHMARK(BM_SetCannonRotationSuperAim)->Unit(benchmark::kMicrosecond);

}  // namespace
