// The level map of the generated 3070-level set: its build from create through the eight stages to
// the first frame, one scrolling frame (null and off-screen SDL renderers), and what it holds after
// the whole map has been scrolled through.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/SceneLayer.h"
#include "board/LevelCase.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/store/null/MemoryBackend.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/extension/ScrollView.h"
#include "map/LevelsMapLayer.h"
#include "render/null/NullRenderer.h"
#include "render/sdl/SdlRenderer.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
const eng::Size kWindow(720.f, 1280.f);

// A map built on the running director with `renderer`, up to its first frame.
class MapScene {
public:
    explicit MapScene(eng::Renderer* renderer) {
        eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
        eng::UserDefault::useBackend([] { return std::make_unique<eng::MemoryBackend>(); });
        eng::Director* director = eng::Director::getInstance();
        director->setView(eng::PlatformView::createWithSize("bench", kWindow));
        director->setRenderer(renderer);
        LevelCase::getInstance()->initLevels();
    }
    ~MapScene() { eng::Director::getInstance()->reset(); }

    // Builds a new map; returns the frames its stages took.
    int build() {
        eng::Director* director = eng::Director::getInstance();
        if (director->getRunningScene()) {
            // The run has one map: the last one goes (raising the map-gone flag) before the next.
            director->replaceScene(eng::Scene::create());
            director->mainLoop(kFrame);
        }
        puzzle::LevelsMapLayer::PreloadCache();
        eng::Scene* scene = eng::Scene::create();
        map_ = puzzle::LevelsMapLayer::create();
        scene->addChild(map_);
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        director->mainLoop(kFrame);
        SceneLayer::setScene(scene);
        int frames = 0;
        while (!map_->isMapBuilt() && frames < 1000) {
            eng::Director::getInstance()->mainLoop(kFrame);
            ++frames;
        }
        eng::Director::getInstance()->mainLoop(kFrame);  // the first frame of the built map
        return frames + 1;
    }
    puzzle::LevelsMapLayer* map() const { return map_; }

private:
    puzzle::LevelsMapLayer* map_ = nullptr;
};

// The build's work; the stages' waits (0.05 s each, paced by frames) are reported beside it.
void BM_MapBuild(benchmark::State& state) {
    eng::NullRenderer renderer;
    MapScene scene(&renderer);
    int frames = 0;
    for (auto _ : state) {
        frames = scene.build();
        benchmark::DoNotOptimize(scene.map());
    }
    state.counters["stage_frames"] = frames;
    state.counters["stage_waits_s"] =
        puzzle::LevelsMapLayer::kLastBuildStep * puzzle::LevelsMapLayer::kBuildStepSeconds;
    state.SetLabel("goal: build + stage waits <= 1 s");
}
BENCHMARK(BM_MapBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of a map being dragged up and down a band, drawn by `renderer`.
void scrollingFrames(benchmark::State& state, eng::Renderer* renderer) {
    MapScene scene(renderer);
    scene.build();
    eng::extension::ScrollView* view = scene.map()->getScrollView();
    const float band = scene.map()->getBandNode(0)->getContentSize().height;
    float y = -100.f * band;
    float delta = -7.f;
    for (auto _ : state) {
        y += delta;
        if (y < -101.f * band || y > -100.f * band)
            delta = -delta;
        view->setContentOffset(eng::Vec2(0.f, y), false);
        eng::Director::getInstance()->mainLoop(kFrame);
    }
    state.SetLabel("goal: <= 16 ms a frame");
}

void BM_MapScrollFrameNull(benchmark::State& state) {
    eng::NullRenderer renderer;
    scrollingFrames(state, &renderer);
}
BENCHMARK(BM_MapScrollFrameNull)->Unit(benchmark::kMillisecond);

void BM_MapScrollFrameSdl(benchmark::State& state) {
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createOffscreen(kWindow);
    if (!renderer) {
        state.SkipWithError("no off-screen SDL renderer");
        return;
    }
    scrollingFrames(state, renderer.get());
}
BENCHMARK(BM_MapScrollFrameSdl)->Unit(benchmark::kMillisecond);

// Scrolls the whole map bottom to top a screen at a time, culling each second, then counts.
void BM_MapScrolledThrough(benchmark::State& state) {
    eng::NullRenderer renderer;
    MapScene scene(&renderer);
    for (auto _ : state) {
        scene.build();
        puzzle::LevelsMapLayer* map = scene.map();
        eng::extension::ScrollView* view = map->getScrollView();
        const float bottom = view->minContainerOffset().y;
        for (float y = 0.f; y > bottom; y -= kWindow.height / 2) {
            view->setContentOffset(eng::Vec2(0.f, y), false);
            eng::Director::getInstance()->mainLoop(kFrame);
        }
        for (int i = 0; i < 70; ++i) eng::Director::getInstance()->mainLoop(kFrame);  // a culling pass
        int attached = 0;
        for (int band = 0; band < map->getBandCount(); ++band) attached += map->isBandAttached(band) ? 1 : 0;
        size_t trailBytes = 0;
        if (eng::Texture2D* trail = eng::TextureCache::getInstance()->getTextureForKey("map_trail.jpg"))
            trailBytes = static_cast<size_t>(trail->getPixelsWide()) * trail->getPixelsHigh() * 4;
        state.counters["bands"] = map->getBandCount();
        state.counters["attached_bands"] = attached;
        state.counters["buttons_built"] = map->getBuiltButtonCount();
        state.counters["trail_texture_bytes"] = static_cast<double>(trailBytes);
        state.counters["sections"] = static_cast<double>(map->getSections().size());
    }
    state.SetLabel("one trail texture whatever the section count");
}
BENCHMARK(BM_MapScrolledThrough)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
