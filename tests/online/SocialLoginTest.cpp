/*
 * Drives the client's Facebook login, logout, login status and Graph address against a substitute
 * host, with time advanced by counted steps. A login blocks the running scene with a dimmed layer
 * and disabled input, then waits for a host callback or a timeout. Host callbacks have to be
 * delivered through the executor before the client's poll can report them. The client, the
 * director and the executor are shared singletons, so the fixture restores them around a test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/HostCallbacks.h"
#include "app/JavaCallbacksExecutor.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "host/substitute/SubstituteHost.h"
#include "online/OnlineSettings.h"
#include "online/ZintrelClient.h"
#include "online/support/OnlineTest.h"

namespace {

const char* const kFacebook = "plinvaro/zirir/outsource/Facebook";
const char* const kLoginSuccess = "Java_plinvaro_zirir_outsource_Facebook_callBackFBLoginSuccess";
const char* const kLoginFail = "Java_plinvaro_zirir_outsource_Facebook_callBackFBLoginFail";

// Looks the instance up at each call instead of keeping a pointer, so the tests stay valid after
// `destroyInstance()`.
ZintrelClient* client() {
    return ZintrelClient::getInstance();
}

bool inputOn() {
    return eng::Director::getInstance()->getEventDispatcher()->isEnabled();
}

class SocialLoginTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
        registerHostCallbacks(host());
        JavaCallbacksExecutor::getInstance()->scheduleUpdates();
        scene_ = runScene();
    }
    void TearDown() override {
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
        // The dispatcher belongs to the shared director. A test that ends while the scene is
        // blocked would otherwise leave input off for the next one.
        eng::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        OnlineTest::TearDown();
    }
    // The dimmed layers on the running scene.
    int dimmedLayers() const {
        int count = 0;
        // Both the type and the z order have to match, so a colour layer at another depth does not
        // count as a blocking layer.
        for (eng::Node* child : scene_->getChildren())
            if (dynamic_cast<eng::LayerColor*>(child) &&
                child->getLocalZOrder() == ZintrelClient::kBlockingLayerZ)
                ++count;
        return count;
    }
    void login() {
        // Codes are appended rather than overwritten, so a login that reports twice shows up as
        // two entries.
        client()->fbLogin(FACEBOOK_PERMISSION, [this](const fbEErrorCode& code) { codes_.push_back(code); });
    }

    eng::Scene* scene_ = nullptr;
    std::vector<fbEErrorCode> codes_;
};

TEST_F(SocialLoginTest, AResultAfterTwoSecondsReportsOnceTheExecutorRunsIt) {
    // Both outcomes run on the same client, so the second pass also proves that a finished login
    // leaves nothing behind that stops a new one.
    for (const bool success : {true, false}) {
        SCOPED_TRACE(success);
        codes_.clear();
        login();
        // The host's call log grows across the loop: one entry in the first pass, two in the
        // second. The newest is therefore read with `back()`.
        ASSERT_EQ(host().callsTo(kFacebook, "Login").size(), success ? 1u : 2u);
        EXPECT_EQ(std::get<std::string>(host().callsTo(kFacebook, "Login").back().arguments.at(0)),
                  "user_friends, public_profile");
        // Steps run at 60 to the second, so 120 steps are the two seconds in which the login is
        // still open and the scene still blocked.
        step(120);
        EXPECT_TRUE(codes_.empty());
        EXPECT_FALSE(inputOn());
        EXPECT_EQ(dimmedLayers(), 1);

        // Sending queues the host's result and delivering lets the executor run it; the
        // expectations hold after both.
        host().sendCallback(success ? kLoginSuccess : kLoginFail, {});
        deliverHostCallbacks();
        EXPECT_EQ(codes_, std::vector<fbEErrorCode>{success ? FB_ERROR_SUCCESS : FB_ERROR_FAILURE});
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(dimmedLayers(), 0) << "each login shows (and removes) its own layer";
        // Another second of steps would reveal a poll that is still running as a second code.
        step(60);
        EXPECT_EQ(codes_.size(), 1u) << "the poll stopped";
    }
}

TEST_F(SocialLoginTest, TimesOutAfterFifteenSecondsAndALateSuccessOnlyRegisters) {
    startServer();
    logIn("ann", "ann-token");
    // A player the server already credited: a new one's bonus is reported to the server in an
    // update of its own, which would race with the count of registrations below.
    client()->SetIsNewUserOnServer(false);
    login();
    // The limit is 15 × 60 = 900 steps. After 899 nothing may be reported, and the next two steps
    // cross the limit.
    step(899);
    EXPECT_TRUE(codes_.empty());
    step(2);
    EXPECT_EQ(codes_, std::vector<fbEErrorCode>{FB_ERROR_FAILURE});
    EXPECT_TRUE(inputOn());

    // The login has already failed by now, so this success has no callback left to answer. Its
    // remaining effect is the registration request counted below.
    host().sendCallback(kLoginSuccess, {});
    deliverHostCallbacks();
    // Reads the request log afresh at each call and adds one for each path that ends in
    // `/updateUser`, so it can be polled.
    const auto updates = [this] {
        int count = 0;
        for (const std::string& path : requestPaths()) count += path.ends_with("/updateUser");
        return count;
    };
    // The server logs a request as it answers it, so the log is waited for.
    EXPECT_TRUE(stepUntil([&] { return updates() == 1; })) << "the late success still registers the player";
    // Reaching one update is not enough: settling gives a second, unwanted one the time to arrive
    // before the count is checked again.
    settle();
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(codes_.size(), 1u) << "a login reports once";
    EXPECT_TRUE(inputOn());
}

TEST_F(SocialLoginTest, ASecondLoginReplacesTheCallbackAndKeepsTheTimer) {
    std::vector<int> first;
    client()->fbLogin(FACEBOOK_PERMISSION, [&first](const fbEErrorCode& code) { first.push_back(code); });
    step(600);
    login();
    // 600 + 302 = 902 steps have passed since the first login, but 302 since the second. A timer
    // restarted by the second login would leave `codes_` empty here.
    step(302);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(codes_, std::vector<fbEErrorCode>{FB_ERROR_FAILURE}) << "15 s from the first login";
}

TEST_F(SocialLoginTest, BlockingTwiceShowsOneLayerAndOneUnblockRestoresInput) {
    // Blocking is a state and not a count: the second call adds no layer, and a single unblock is
    // enough to undo both.
    client()->SetRunningSceneEnabled(false);
    client()->SetRunningSceneEnabled(false);
    EXPECT_EQ(dimmedLayers(), 1);
    EXPECT_FALSE(inputOn());
    client()->SetRunningSceneEnabled(true);
    EXPECT_EQ(dimmedLayers(), 0);
    EXPECT_TRUE(inputOn());
}

TEST_F(SocialLoginTest, TheWrapperReportsSuccessWhateverTheRegistration) {
    // Offline, the registration fails at once; the login still succeeded.
    std::optional<fbEErrorCode> result;
    client()->fbLoginWrapper(
        FACEBOOK_PERMISSION, [&result](const fbEErrorCode& code) { result = code; }, 0);
    // The result is handed straight to the client, without the host or the executor, and the
    // wrapper's answer is read one step later.
    client()->OnFBLoginSuccess();
    step();
    EXPECT_EQ(result, FB_ERROR_SUCCESS);

    // Without the reset, the success left from the first half could hide a failure that is not
    // reported.
    result.reset();
    client()->fbLoginWrapper(
        FACEBOOK_PERMISSION, [&result](const fbEErrorCode& code) { result = code; }, 0);
    client()->OnFBLoginFail();
    step();
    EXPECT_EQ(result, FB_ERROR_FAILURE);
}

TEST_F(SocialLoginTest, AResultNoLoginAskedForCallsNobodyAndUnblocks) {
    // Blocks the scene by hand, because no login does it here. The result then finds no callback
    // to run and still has to turn input back on.
    client()->SetRunningSceneEnabled(false);
    client()->OnFBLoginSuccess();
    step(2);
    EXPECT_TRUE(inputOn());
}

TEST_F(SocialLoginTest, LogoutReportsTheHostsAnswerAndUnblocks) {
    for (const bool done : {true, false}) {
        // The scripted value becomes the host's answer to `Logout`. No step follows the call, so
        // the code must arrive before `fbLogout` returns.
        host().script(kFacebook, "Logout", done);
        client()->SetRunningSceneEnabled(false);
        std::optional<fbEErrorCode> result;
        client()->fbLogout([&result](const fbEErrorCode& code) { result = code; });
        EXPECT_EQ(result, done ? FB_ERROR_SUCCESS : FB_ERROR_FAILURE);
        EXPECT_TRUE(inputOn());
    }
}

TEST_F(SocialLoginTest, TheGraphAddressFollowsTheToken) {
    const OnlineSettings& settings = OnlineSettings::get();
    ZintrelClient::SetHasInternetConnection(true);
    EXPECT_EQ(client()->GetFBAddress(), settings.graphBase) << "no token: the classic host";
    EXPECT_EQ(client()->IsNewFBAddress(), 0);
    // The earlier choice was made without a token, so it is not kept: a token starting with GG now
    // selects the gaming address.
    host().script(kFacebook, "GetAccessToken", std::string("GGtoken"));
    EXPECT_EQ(client()->GetFBAddress(), settings.gamingGraphBase) << "chosen again: the last token was empty";
    EXPECT_EQ(client()->IsNewFBAddress(), 1);
    // This token does not start with GG, yet the address stays, since the client holds on to the
    // choice made with the previous token.
    host().script(kFacebook, "GetAccessToken", std::string("EAAtoken"));
    EXPECT_EQ(client()->GetFBAddress(), settings.gamingGraphBase) << "kept while its token is not empty";

    // The kept choice goes with the instance. The new one sees the still scripted `EAAtoken` and
    // picks the classic address.
    ZintrelClient::destroyInstance();
    EXPECT_EQ(client()->GetFBAddress(), settings.graphBase);
    EXPECT_EQ(client()->IsNewFBAddress(), 0);
}

TEST_F(SocialLoginTest, OfflineIsNotLoggedInWithoutAskingTheHost) {
    // The host would answer yes, so a "not logged in" can come only from the client's own offline
    // check. Once the connection is set, the same script gives the opposite status.
    host().script(kFacebook, "IsLoggedIn", true);
    std::optional<fbELoginStatus> status;
    client()->fbIsLoggedIn([&status](const fbELoginStatus& s) { status = s; });
    EXPECT_EQ(status, FB_NOT_LOGGED_IN);
    EXPECT_TRUE(host().callsTo(kFacebook, "IsLoggedIn").empty());

    ZintrelClient::SetHasInternetConnection(true);
    client()->fbIsLoggedIn([&status](const fbELoginStatus& s) { status = s; });
    EXPECT_EQ(status, FB_LOGGED_IN);
}

}  // namespace
