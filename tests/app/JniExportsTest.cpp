/*
 * Calls the exported JNI functions directly, as the Java side would, and checks that they reach
 * the game: the consent report sets the flags at once, and the rate-us report queues a callable.
 * The flags and the queue are shared state, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include "app/JavaCallbacksExecutor.h"
#include "popups/GDPRPopup.h"
#include "support/EngineTest.h"

extern "C" {
// Java finds these functions by their exact exported names, so the declarations need C linkage and
// the same spelling to link against the real exports.
JNIEXPORT void JNICALL Java_plinvaro_zirir_tools_RateUsController_callBackNativeRateUsFinished(JNIEnv*,
                                                                                               jclass);
JNIEXPORT void JNICALL Java_com_quorvix_monetization_ads_AdsCppManager_setUserInEea(JNIEnv*, jclass,
                                                                                    jboolean);
}

namespace {

class JniExportsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        EngineTest::TearDown();
    }
    static void reset() {
        GDPRPopup::userLocatedInGdprZone = GDPRPopup::kZoneUnknown;
        GDPRPopup::isUserFromEurope = false;
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
    }
};

// The exports use neither the environment nor the class, so the host may pass anything there.
TEST_F(JniExportsTest, TheExportsReachTheGameEntryPoints) {
    Java_com_quorvix_monetization_ads_AdsCppManager_setUserInEea(nullptr, nullptr,
                                                                 2);  // any non-zero is true
    EXPECT_TRUE(GDPRPopup::isUserFromEurope);
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone, 1);

    Java_plinvaro_zirir_tools_RateUsController_callBackNativeRateUsFinished(nullptr, nullptr);
    // A count of exactly one also shows that the consent report above queued nothing.
    EXPECT_EQ(JavaCallbacksExecutor::getInstance()->pullCallbacks().size(), 1u);
}

}  // namespace
