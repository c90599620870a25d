// The desktop runner: stands in for the host's library-load handler and owns the frame loop.

#include <chrono>
#include <csignal>
#include <thread>

#include "RunnerOptions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"
#include "engine/scene/Scene.h"
#include "render/none/NullRenderer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    auto options = RunnerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) return 2;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    eng::PlatformView::setDefaultFrameSize(options->windowSize);
    eng::Director* director = eng::Director::getInstance();
    director->setView(eng::PlatformView::create(""));
    eng::NullRenderer renderer;
    director->setRenderer(&renderer);
    // Until the game has scenes of its own, the platform's empty scene runs.
    director->runWithScene(eng::Scene::create());

    ENG_LOGI("runner", "running %s, %.0fx%.0f", options->headless ? "headless" : "in real time",
             options->windowSize.width, options->windowSize.height);
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (unsigned long long frame = 0; !g_stop && !director->isEnded(); ++frame) {
        if (options->frames && frame >= options->frames) break;
        float dt = director->getAnimationInterval();
        if (!options->headless) {
            std::this_thread::sleep_until(last + std::chrono::duration<double>(dt));
            const auto now = clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        director->mainLoop(dt);
    }
    director->reset();
    return 0;
}
