#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"

void EngineTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bubbles-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    tempDir_ = pattern;
    eng::UserDefault::destroyInstance();
    eng::FileUtils::destroyInstance();
    eng::FileUtils::getInstance()->setWritablePath(tempDir_ + "/writable/");
    eng::Director::getInstance()->reset();
    eng::Clock::set(kStartMillis);
    std::srand(1);
}

void EngineTest::TearDown() {
    eng::Director::getInstance()->reset();
    eng::AutoreleasePool::getInstance().drain();
    eng::UserDefault::destroyInstance();
    eng::FileUtils::destroyInstance();
    eng::Clock::useSystem();
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
}

void EngineTest::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        eng::Director::getInstance()->mainLoop(dt);
        eng::Clock::advance(dt);
    }
}

eng::Scene* EngineTest::runScene(eng::Scene* scene) {
    if (!scene) scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    step();
    return scene;
}
