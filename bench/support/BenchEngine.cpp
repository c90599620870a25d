/*
 * Puts the engine's process-wide state into a fixed start for one benchmark and takes it down
 * afterwards. The constructor picks the back ends and drops old singletons before it sets paths,
 * clock and host, and only then runs a scene. step() moves director and clock together, so both
 * see the same time pass.
 */
#include "support/BenchEngine.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "DesktopBackends.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "host/Host.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineReset.h"

namespace bench {

BenchEngine::BenchEngine() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bubbles-bench-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so `pattern` is the folder's path only
    // after this call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary directory for the benchmark");
    tempDir_ = pattern;
    // Missing art and debug lines would flood the output; only errors are shown.
    eng::Log::setLevel(eng::LogLevel::Error);
    installDesktopBackends();
    eng::UserDefault::destroyInstance();
    eng::FileUtils::destroyInstance();
    eng::FileUtils::getInstance()->setWritablePath(tempDir_ + "/writable/");
    eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
    eng::Director::getInstance()->reset();
    eng::Clock::set(1'700'000'000'000LL);
    std::srand(1);
    auto host = std::make_unique<host::SubstituteHost>(host::SubstituteHost::Profile::Neutral);
    host->setManualDelivery(true);
    host::Host::install(std::move(host));
    scene_ = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene_);
    step();
}

BenchEngine::~BenchEngine() {
    // The engine lets go before its folder is removed; the error code keeps a failed removal from
    // throwing out of the destructor.
    resetEngineState();
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
}

void BenchEngine::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        eng::Director::getInstance()->mainLoop(kFrame);
        eng::Clock::advance(kFrame);
    }
}

}  // namespace bench
