// One director frame under load: 10,000 running actions on 2,000 nodes plus 1,000 interval timers.

#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// A long move that nudges its node every step, standing in for the game's moves and fades.
class Drift : public eng::ActionInterval {
public:
    static Drift* create(float dx) {
        auto* drift = new Drift();
        // At 1/60 s a frame this duration lasts 60 million frames, so no action finishes during a
        // run and the load stays the same from the first frame to the last.
        drift->initWithDuration(1.0e6f);
        drift->dx_ = dx;
        drift->autorelease();
        return drift;
    }
    Drift* clone() const override { return create(dx_); }
    // Writes an absolute x, so the five actions on one node overwrite each other and the last to
    // run in a frame decides its position.
    void update(float t) override { getTarget()->setPositionX(dx_ * t); }

private:
    float dx_ = 0.f;
};

void BM_FrameWithActionsAndTimers(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.f);
    long long fired = 0;
    for (int n = 0; n < 2000; ++n) {
        eng::Node* node = eng::Node::create();
        scene->addChild(node);
        for (int a = 0; a < 5; ++a) node->runAction(Drift::create(static_cast<float>(a)));
        // Every second node gets a timer, 1,000 in all. They start together with the same 0.25 s
        // interval, so they come due together, about every 15th frame, and the frames between
        // carry only the actions.
        if (n % 2 == 0)
            node->schedule([&fired](float) { ++fired; }, 0.25f, "tick");
    }
    director->mainLoop(1.f / 60.f);
    for (auto _ : state) director->mainLoop(1.f / 60.f);
    benchmark::DoNotOptimize(fired);
    state.counters["actions"] =
        static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    state.counters["timer_firings"] = static_cast<double>(fired);
    // The timers hold a reference to the local `fired`, so the director is reset before this
    // function returns.
    director->reset();
}
BENCHMARK(BM_FrameWithActionsAndTimers)->Unit(benchmark::kMillisecond);

}  // namespace
