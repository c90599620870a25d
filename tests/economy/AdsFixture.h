#pragma once

#include "app/HostCallbacks.h"
#include "app/JavaCallbacksExecutor.h"
#include "board/SharedMembers.h"
#include "economy/MediationManager.h"
#include "economy/Monetizing.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/RoiOrOrg.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "host/substitute/SubstituteHost.h"
#include "online/ZintrelClient.h"
#include "support/EngineTest.h"

// The engine fixture with the ads services forgotten after each case, online by default.
class AdsFixture : public EngineTest {
public:
    static constexpr const char* kRemote =
        "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";
    static constexpr const char* kAds = "com/quorvix/monetization/ads/AdsCppManager";
    static constexpr const char* kVideos = "com/quorvix/monetization/ads/VideoAds";

protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZintrelClient::SetHasInternetConnection(true);
    }
    void TearDown() override {
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
        ZintrelClient::SetHasInternetConnection(false);
        VideoAds::destroyInstance();
        MediationManager::destroyInstance();
        Monetizing::destroyInstance();
        MonetizingRemoteConfig::destroyInstance();
        RoiOrOrg::destroyInstance();
        Wallet::destroyInstance();
        puzzle::SharedMembers::destroyInstance();
        EngineTest::TearDown();
    }
    // A fresh host of that profile whose reports reach the game's entry points and, through the
    // executor, the game thread at the next frame.
    void useHostCallbacks(bool desktop) {
        installHost(desktop);
        registerHostCallbacks(host());
        JavaCallbacksExecutor::getInstance()->scheduleUpdates();
    }
    puzzle::SharedMembers* members() { return puzzle::SharedMembers::getInstance(); }
    size_t callsTo(const char* cls, const char* method) { return host().callsTo(cls, method).size(); }
};
