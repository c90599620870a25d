/*
 * Sends named callbacks through the substitute host and checks their effect on the consent flags,
 * the online flag, the video service and the game-thread queue. A sent callback waits in the host
 * until it is delivered. Its handler then either acts at once, as the consent report does, or puts
 * a callable on the queue of JavaCallbacksExecutor for a later frame. Tests that must look between
 * those two stages call host().deliverCallbacks() and then step(). The consent flags and the queue
 * outlive a single test, so the fixture clears them on both sides.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/HostCallbacks.h"
#include "app/JavaCallbacksExecutor.h"
#include "economy/VideoAds.h"
#include "engine/base/Log.h"
#include "host/substitute/SubstituteHost.h"
#include "online/ZintrelClient.h"
#include "popups/GDPRPopup.h"
#include "support/EngineTest.h"

namespace {

const char* const kRateUsFinished = "Java_plinvaro_zirir_tools_RateUsController_callBackNativeRateUsFinished";
const char* const kUserInEea = "Java_com_quorvix_monetization_ads_AdsCppManager_setUserInEea";

class HostCallbacksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetConsent();
        // Pulling takes the queued callables without running them, so dropping the result discards
        // what an earlier test left. The tests that count queued callables rely on this empty
        // start.
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
        registerHostCallbacks(host());
        eng::Log::setSink([this](eng::LogLevel level, const std::string& module, const std::string& text) {
            // Only lines of module "host" at Warning or above are kept, so that the count in the
            // refused-arguments test is not disturbed by other logging.
            if (level >= eng::LogLevel::Warning && module == "host")
                warnings_.push_back(text);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        eng::Log::setSink({});
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
        resetConsent();
        EngineTest::TearDown();
    }

    // kZoneUnknown is the undecided state, the only one from which a report may set the zone.
    // Without this reset, the first decision of one test would fix the zone for the next.
    static void resetConsent() {
        GDPRPopup::userLocatedInGdprZone = GDPRPopup::kZoneUnknown;
        GDPRPopup::isUserFromEurope = false;
    }

    std::vector<std::string> warnings_;
};

TEST_F(HostCallbacksTest, UserInEeaSetsTheFlagAndOnlyTheFirstZoneDecision) {
    host().sendCallback(kUserInEea, {true});
    deliverHostCallbacks();
    EXPECT_TRUE(GDPRPopup::isUserFromEurope);
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone, 1);

    // The flag follows the latest report, while the zone keeps the first decision: true and then
    // false leaves the flag false and the zone at 1.
    host().sendCallback(kUserInEea, {false});
    deliverHostCallbacks();
    EXPECT_FALSE(GDPRPopup::isUserFromEurope);
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone, 1);
}

TEST_F(HostCallbacksTest, UserInEeaLeavesAZoneAlreadyDecidedElsewhere) {
    // Zero is a decision of its own and differs from kZoneUnknown, so the report that follows may
    // change the flag but not the zone.
    GDPRPopup::userLocatedInGdprZone = 0;
    host().sendCallback(kUserInEea, {true});
    deliverHostCallbacks();
    EXPECT_TRUE(GDPRPopup::isUserFromEurope);
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone, 0);
}

TEST_F(HostCallbacksTest, TwoRacingUserInEeaReportsSetTheZoneOnceAndNeverOverwriteIt) {
    // Two host threads report at the same moment, round after round. What each reads once its own
    // report is done must already be the final zone: a report that overwrote an earlier decision
    // shows as two different readings.
    constexpr int kRounds = 20000;
    // A new value in round starts both reporters, and reported counts those that have finished.
    // readAfter can be plain ints because each thread writes its own slot before raising reported,
    // and the main thread reads the slots only after seeing 2.
    std::atomic<int> round{0};
    std::atomic<int> reported{0};
    std::atomic<bool> stop{false};
    int readAfter[2] = {0, 0};
    const auto reporter = [&](int id) {
        for (int seen = 0;;) {
            int current;
            // Waits for a round number not handled yet. The stop flag is looked at only while
            // waiting, so a reporter that has begun a round still finishes and counts it.
            while ((current = round.load()) == seen) {
                if (stop)
                    return;
            }
            seen = current;
            // Thread 0 reports true and thread 1 false, so they compete to decide 1 or 0, and an
            // overwrite becomes visible as a changed zone.
            HostCallbacks::setUserInEea(id == 0);
            readAfter[id] = GDPRPopup::userLocatedInGdprZone;
            ++reported;
        }
    };
    std::thread inside(reporter, 0);
    std::thread outside(reporter, 1);
    int mismatches = 0;
    for (int r = 1; r <= kRounds; ++r) {
        // The resets must come before round is stored, since that store releases the reporters.
        // Clearing later could wipe out a fresh decision, or lose an increment and leave the wait
        // for two reports spinning for ever.
        resetConsent();
        reported = 0;
        round = r;
        while (reported < 2) {
        }
        const int zone = GDPRPopup::userLocatedInGdprZone;
        // A zone that is neither 0 nor 1 means that no report decided it, which counts as a
        // mismatch just like two different readings.
        if (!(zone == 0 || zone == 1) || readAfter[0] != zone || readAfter[1] != zone)
            ++mismatches;
    }
    stop = true;
    inside.join();
    outside.join();
    EXPECT_EQ(mismatches, 0);
}

TEST_F(HostCallbacksTest, RateUsFinishedIsQueuedForTheGameThreadNotRunOnTheHostThread) {
    host().sendCallback(kRateUsFinished, {});
    // Delivery runs the handler but no frame, so the callable must still be in the queue for the
    // pull that follows.
    EXPECT_EQ(host().deliverCallbacks(), 1u);
    std::vector<JavaCallbacksExecutor::Callable> queued =
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
    ASSERT_EQ(queued.size(), 1u);
    queued[0]();
}

TEST_F(HostCallbacksTest, NetworkNoticesSetTheOnlineFlagOnTheGameThread) {
    // SetUp only empties the queue. The executor also has to be scheduled for step() to run what
    // the notices put there.
    JavaCallbacksExecutor::getInstance()->scheduleUpdates();
    ZintrelClient::SetHasInternetConnection(false);
    host().sendCallback("Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkConnected", {});
    host().deliverCallbacks();
    EXPECT_FALSE(ZintrelClient::ziHasInternetConnection());  // not before the game thread runs it
    step();
    EXPECT_TRUE(ZintrelClient::ziHasInternetConnection());
    host().sendCallback("Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkDisConnected", {});
    deliverHostCallbacks();
    EXPECT_FALSE(ZintrelClient::ziHasInternetConnection());
}

// The substitute host's video reports reach the rewarded-video service on the game thread: a video
// becomes available, and a finished one runs its requester's completion with the skipped flag.
TEST_F(HostCallbacksTest, VideoReportsReachTheVideoServiceOnTheGameThread) {
    JavaCallbacksExecutor::getInstance()->scheduleUpdates();
    VideoAds* videos = VideoAds::getInstance();
    // Starts from "no video", so that the later true can come only from the host's report.
    videos->SetVideoAvailable(false);
    host().sendCallback("Java_com_quorvix_monetization_ads_VideoAds_callBackVideoAvailable", {true});
    host().deliverCallbacks();
    EXPECT_FALSE(videos->canShow(5));
    step();
    EXPECT_TRUE(videos->canShow(5));

    int finished = 0;
    bool skipped = false;
    videos->Show(
        "bucket_rv", 5,
        [&] {
            ++finished;
            skipped = VideoAds::getInstance()->getSkiped();
        },
        3);
    // The second argument is the flag that getSkiped() returns inside the completion, which is why
    // the completion reads it there.
    host().sendCallback("Java_com_quorvix_monetization_ads_VideoAds_callBackVideoFinished",
                        {int32_t{0}, true});
    deliverHostCallbacks();
    step();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(skipped);
    // The service is a shared instance, so its availability is put back for the tests that follow.
    videos->SetVideoAvailable(false);
}

TEST_F(HostCallbacksTest, ArgumentsOfTheWrongNumberOrTypeAreRefused) {
    struct Case {
        const char* exportName;
        std::vector<host::HostValue> arguments;
    };
    // The cases cover a missing argument, an integer and a string that merely look like true, an
    // empty value, one argument too many, and an argument for a callback that takes none. No
    // conversion is made: int32_t 1 does not count as true.
    const std::vector<Case> cases = {
        {kUserInEea, {}},
        {kUserInEea, {int32_t{1}}},
        {kUserInEea, {std::string("true")}},
        {kUserInEea, {host::HostValue()}},
        {kUserInEea, {true, true}},
        {kRateUsFinished, {true}},
    };
    for (const Case& c : cases) host().sendCallback(c.exportName, c.arguments);
    // Refused callbacks still count as delivered, because the refusal happens in the handler. It
    // shows as one warning for each case and as unchanged flags and queue.
    EXPECT_EQ(host().deliverCallbacks(), cases.size());

    EXPECT_FALSE(GDPRPopup::isUserFromEurope);
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone, GDPRPopup::kZoneUnknown);
    EXPECT_TRUE(JavaCallbacksExecutor::getInstance()->pullCallbacks().empty());
    EXPECT_EQ(warnings_.size(), cases.size());
}

}  // namespace
