/*
 * Calls the static HostInterface functions against the substitute host, which records every call
 * and answers with scripted values. The first test checks that each listed function leads to one
 * call the host knows. The others check that answers and arguments cross unchanged and that a
 * bucket step outside the range makes no call at all. Scripted answers are found by class name and
 * method name, so both must match what the function asks for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/HostInterface.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

class HostInterfaceTest : public EngineTest {};

// The strict host fails the test on any class, method or signature it does not know.
TEST_F(HostInterfaceTest, EveryMethodReachesAMethodTheHostHas) {
    using H = HostInterface;
    // Each entry must cause exactly one host call, because the recorded calls are compared with
    // the number of entries. A function that made two calls, or answered without asking, would
    // break that equality. getBucketVid is listed once for each step from 1 to 3.
    const std::vector<std::function<void()>> calls = {
        [] { H::getDataDirPath(); },
        [] { H::playSoundEffect("a.ogg", false); },
        [] { H::stopSoundEffect("a.ogg"); },
        [] { H::stopAllEffects(); },
        [] { H::pauseAllEffects(); },
        [] { H::resumeAllEffects(); },
        [] { H::logmsgJni("tag", "message"); },
        [] { H::setJavaLogFlagEnable(true); },
        [] { H::nativeRateUsInit(false); },
        [] { H::getIsFromWelcomeBackNotification(); },
        [] { H::setUseNonPersonalizedAds(true); },
        [] { H::getVidVideoPerLevel(); },
        [] { H::getGdprPopupsQuantity(); },
        [] { H::getSessionsQuantityBeforeRepeatingGdprPopup(); },
        [] { H::getVideoQuantityBeforeRepeatingGdprPopup(); },
        [] { H::getRateUsWinLevelFromRemoteConfig(); },
        [] { H::getLoosesBeforeEase(); },
        [] { H::getUndoFeatureAmount(); },
        [] { H::getSuperBoostMinActiveLevel(); },
        [] { H::getSuperBoostMaxStep(); },
        [] { H::getSuperBoostMaxTimesUsedPerLevel(); },
        [] { H::getBucketVid(1); },
        [] { H::getBucketVid(2); },
        [] { H::getBucketVid(3); },
        [] { H::getRateUsPopupFromRemoteConfig(); },
        [] { H::isEaseMechanismActive(); },
        [] { H::isEaseMechanismBestColor(); },
        [] { H::isEaseMechanismColorsDecreasing(); },
        [] { H::getCanShowNonTargetedAds(); },
        [] { H::getIsSuperBoosterEnabled(); },
        [] { H::getIsSuperBoosterV2Enabled(); },
    };
    for (const auto& call : calls) call();
    EXPECT_EQ(host().calls().size(), calls.size());
    EXPECT_TRUE(host().errors().empty());
}

TEST_F(HostInterfaceTest, AnswersAndArgumentsCrossAsTheyAre) {
    host().script("plinvaro/zirir/main/PlinvaroOriginal", "getDataDirPath", std::string("/data/app"));
    host().script(kRemote, "getLoosesBeforeEase", int32_t{4});
    // The step selects the host method by name: getBucketVid(3) returns the 9 scripted here for
    // getBucketVid3.
    host().script(kRemote, "getBucketVid3", int32_t{9});
    host().script(kRemote, "isEaseMechanismActive", true);
    EXPECT_EQ(HostInterface::getDataDirPath(), "/data/app");
    EXPECT_EQ(HostInterface::getLoosesBeforeEase(), 4);
    EXPECT_EQ(HostInterface::getBucketVid(3), 9);
    EXPECT_TRUE(HostInterface::isEaseMechanismActive());

    // Percent signs in both strings show that neither the tag nor the message is expanded as a
    // format on its way to the host.
    HostInterface::logmsgJni("tag %s", "100% %d");
    const auto lines = host().callsTo("com/quorvix/global_module/Logger", "logmsgJni");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].arguments,
              (std::vector<host::HostValue>{std::string("tag %s"), std::string("100% %d")}));
}

TEST_F(HostInterfaceTest, ABucketStepOutsideOneToThreeIsNotAskedOf) {
    // 0 and 4 lie just outside the range of 1 to 3, and -1 covers negative steps. The empty call
    // list below shows that the 0 comes from the function itself and not from an unscripted host
    // answer.
    for (int step : {0, 4, -1}) EXPECT_EQ(HostInterface::getBucketVid(step), 0);
    EXPECT_TRUE(host().calls().empty());
}

}  // namespace
