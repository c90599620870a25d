/*
 * Gives each test an empty engine, a fixed clock and a host whose recorded errors become test
 * failures. SetUp destroys leftover singletons before it sets the writable path, and TearDown
 * reads the host's errors before the reset uninstalls it. Frames run through step, which keeps the
 * director and the clock together.
 */
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "host/Host.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineReset.h"

void EngineTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bubbles-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the real path is known only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    tempDir_ = pattern;
    eng::UserDefault::destroyInstance();
    eng::FileUtils::destroyInstance();
    eng::FileUtils::getInstance()->setWritablePath(tempDir_ + "/writable/");
    eng::Director::getInstance()->reset();
    eng::Clock::set(kStartMillis);
    std::srand(1);
    installHost(false);
}

host::SubstituteHost& EngineTest::installHost(bool desktop) {
    using Profile = host::SubstituteHost::Profile;
    auto substitute = std::make_unique<host::SubstituteHost>(desktop ? Profile::Desktop : Profile::Neutral);
    substitute->setStrict(true);
    substitute->setManualDelivery(true);
    if (host_) {
        // Installing the new host ends the old one, so its errors are reported first.
        for (const std::string& error : host_->errors()) ADD_FAILURE() << "host: " << error;
    }
    host_ = substitute.get();
    host::Host::install(std::move(substitute));
    return *host_;
}

void EngineTest::TearDown() {
    for (const std::string& error : host_->errors()) ADD_FAILURE() << "host: " << error;
    resetEngineState();
    host_ = nullptr;
    std::error_code ignored;
    // With an error code a failed clean-up doesn't throw.
    std::filesystem::remove_all(tempDir_, ignored);
}

void EngineTest::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        eng::Director::getInstance()->mainLoop(dt);
        // The clock moves after the frame, so the first frame still sees kStartMillis.
        eng::Clock::advance(dt);
    }
}

eng::Scene* EngineTest::runScene(eng::Scene* scene) {
    if (!scene)
        scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    step();
    return scene;
}

void EngineTest::deliverHostCallbacks() {
    host_->deliverCallbacks();
    step();
}
