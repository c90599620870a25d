/*
 * Builds and takes down the world a store test runs in. SetUp brings up the engine, drops old
 * singletons, connects the host callbacks and ends with a running scene whose layer is given to
 * the popup manager. TearDown clears the singletons while the engine is still up. In between,
 * answer() plays the host's part, and the log sink gathers lines for the tests to search.
 */
#include "economy/StoreTest.h"

#include <algorithm>

#include "app/HostCallbacks.h"
#include "app/JavaCallbacksExecutor.h"
#include "board/SharedMembers.h"
#include "economy/InAppPurchases.h"
#include "economy/RoiOrOrg.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "online/ZintrelClient.h"
#include "popups/PopUpManager.h"
#include "rules/EaseMechanism.h"

void StoreTest::restart() {
    StorePopupManager::destroyInstance();
    InAppPurchases::destroyInstance();
    Wallet::destroyInstance();
    RoiOrOrg::destroyInstance();
    PopUpManager::destroyInstance();
    puzzle::SharedMembers::destroyInstance();
    puzzle::EaseMechanism::destroyInstance();
}

void StoreTest::SetUp() {
    EngineTest::SetUp();
    // Dropped before anything below asks for an instance, so nothing held in memory by an earlier
    // test reaches this one.
    restart();
    registerHostCallbacks(host());
    JavaCallbacksExecutor::getInstance()->pullCallbacks();
    JavaCallbacksExecutor::getInstance()->scheduleUpdates();
    host().script("plinvaro/zirir/main/PlinvaroOriginal", "getPriceMultiplier", 1.0);
    eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
    ZintrelClient::SetHasInternetConnection(true);
    eng::Log::setSink([this](eng::LogLevel, const std::string& module, const std::string& text) {
        logLines_.push_back("[" + module + "] " + text);
    });
    eng::Scene* scene = eng::Scene::create();
    layer_ = eng::Layer::create();
    scene->addChild(layer_);
    runScene(scene);
    PopUpManager::getInstance()->SetCurrentLayer(layer_, ELevelsMap);
}

void StoreTest::TearDown() {
    // The sink holds a pointer to this fixture, so it has to go before the fixture does.
    eng::Log::setSink(nullptr);
    restart();
    ZintrelClient::SetHasInternetConnection(false);
    EngineTest::TearDown();
}

void StoreTest::answer(int product, int status, const std::string& order) {
    host().sendCallback("Java_plinvaro_zirir_outsource_InAppPurchases_callBackOnPurchase",
                        {int32_t{product}, int32_t{status}, order, std::string("token")});
    // Sending alone is not enough; the answer takes effect when the waiting callbacks are run
    // here.
    deliverHostCallbacks();
}

int StoreTest::coins() {
    return Wallet::getInstance()->GetCoinsCount();
}

bool StoreTest::logged(const std::string& part) const {
    return loggedCount(part) > 0;
}

size_t StoreTest::loggedCount(const std::string& part) const {
    return static_cast<size_t>(
        std::count_if(logLines_.begin(), logLines_.end(),
                      [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}
