/*
 * Runs the login as a wait between the Java host and the engine's scheduler. fbLogin blocks input,
 * starts a poll and calls the host; the host's answer comes in through OnFBLoginSuccess or
 * OnFBLoginFail, which only set flags, and CheckLoginChanged then reports it. The members
 * loginChanged, loginSuccess, fbDeltaTimer and loginReported_ carry the state between these steps.
 * The Graph address is chosen from the access token and remembered, along with a marker telling
 * which of the two bases it is.
 */
#include <utility>

#include "app/LogManager.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "host/JniCall.h"
#include "online/OnlineSettings.h"
#include "online/ZintrelClient.h"

// The social-network login of the client: the dimmed layer that blocks input while the host
// answers, the per-frame poll with its time-out, logout and the choice of the Graph address.

namespace {

const char* const kFacebook = "plinvaro/zirir/outsource/Facebook";
const char* const kLoginPoll = "CheckLoginChanged";

eng::Scheduler* scheduler() {
    return eng::Director::getInstance()->getScheduler();
}

void logLine(const std::string& tag, const std::string& text) {
    if (LogManager::getInstance()->GetLogActive())
        LogManager::LogMessage(tag, text);
}

}  // namespace

// Blocks or frees input. Calls do not nest: a second block adds no second layer, and a single
// enable lifts them all.
void ZintrelClient::SetRunningSceneEnabled(bool enabled) {
    eng::Director* director = eng::Director::getInstance();
    if (enabled) {
        if (bgLayer) {
            bgLayer->removeFromParentAndCleanup(true);
            bgLayer->release();
            bgLayer = nullptr;
        }
        director->getEventDispatcher()->setEnabled(true);
        return;
    }
    if (!bgLayer) {
        bgLayer = eng::LayerColor::create(eng::Color4B{0, 0, 0, kBlockingLayerOpacity});
        // The own reference keeps bgLayer valid even if its scene goes away first; the release on
        // enabling balances it.
        bgLayer->retain();
        if (eng::Scene* scene = director->getRunningScene())
            scene->addChild(bgLayer, kBlockingLayerZ);
        else
            ENG_LOGW("online", "input blocked with no running scene: the dimmed layer is not shown");
    }
    // Input is switched off even when no scene could show the layer.
    director->getEventDispatcher()->setEnabled(false);
}

// Logs in and, on success, registers the player with the game server before telling the caller.
// Any code other than success is passed on as FB_ERROR_FAILURE.
void ZintrelClient::fbLoginWrapper(const char* permissions,
                                   const std::function<void(const fbEErrorCode&)>& result, GameMode mode) {
    // Kept for a login that succeeds after its time-out, when CheckLoginChanged registers the
    // player itself and needs the mode.
    loginMode_ = mode;
    fbLogin(permissions, [this, result, mode](const fbEErrorCode& code) {
        if (code != FB_ERROR_SUCCESS) {
            if (result)
                result(FB_ERROR_FAILURE);
            return;
        }
        // A failed registration does not undo the login.
        ziUpdateServerData(
            {}, 0, 0,
            [result](const ziUpdateData&, const fbEErrorCode&) {
                if (result)
                    result(FB_ERROR_SUCCESS);
            },
            mode);
    });
}

void ZintrelClient::fbLogin(const char* permissions, const std::function<void(const fbEErrorCode&)>& result) {
    loginCallback = result;
    // Marks that this login's caller has not been told yet, so the answer and the time-out cannot
    // both call back.
    loginReported_ = false;
    SetRunningSceneEnabled(false);
    scheduler()->schedule([this](float dt) { CheckLoginChanged(dt); }, this, 0.f,
                          eng::Scheduler::REPEAT_FOREVER, 0.f, false, kLoginPoll);
    host::JniCall::callStaticVoidMethod(kFacebook, "Login", "(Ljava/lang/String;)V",
                                        permissions ? permissions : "");
}

// Handles an answer first and the time-out second. After a time-out the flag loginReported_ stays
// set, so a later answer reaches the registration branch instead of the callback.
void ZintrelClient::CheckLoginChanged(float dt) {
    fbDeltaTimer += dt;
    if (loginChanged && fbDeltaTimer < kLoginTimeout) {
        fbDeltaTimer = 0.f;
        const bool success = loginSuccess;
        loginChanged = false;
        // Stops the poll and frees input before the callback runs.
        finishLoginPoll();
        if (!loginReported_) {
            loginReported_ = true;
            if (loginCallback)
                loginCallback(success ? FB_ERROR_SUCCESS : FB_ERROR_FAILURE);
        } else if (success) {
            // The caller already heard of a time-out; the player is still registered.
            ENG_LOGI("online", "a late login success: registering the player, no caller told");
            ziUpdateServerData({}, 0, 0, nullptr, loginMode_);
        }
        return;
    }
    if (fbDeltaTimer > kLoginTimeout) {
        fbDeltaTimer = 0.f;
        loginChanged = false;
        finishLoginPoll();
        if (!loginReported_) {
            loginReported_ = true;
            if (loginCallback)
                loginCallback(FB_ERROR_FAILURE);
        }
    }
}

void ZintrelClient::finishLoginPoll() {
    scheduler()->unschedule(kLoginPoll, this);
    SetRunningSceneEnabled(true);
}

// Stores the answer and makes sure a poll will read it.
void ZintrelClient::reportLogin(bool success) {
    loginChanged = true;
    loginSuccess = success;
    // Restarting the clock lets a late answer count: otherwise the time already waited could make
    // the poll treat it as a time-out.
    fbDeltaTimer = 0.f;
    // A single run unless the login's poll is already running (then only its interval is set).
    scheduler()->schedule([this](float dt) { CheckLoginChanged(dt); }, this, 0.f, 0, 0.f, false, kLoginPoll);
}

void ZintrelClient::OnFBLoginSuccess() {
    reportLogin(true);
}

void ZintrelClient::OnFBLoginFail() {
    reportLogin(false);
}

void ZintrelClient::fbLogout(const std::function<void(const fbEErrorCode&)>& result) {
    const bool done = host::JniCall::callStaticBooleanMethod(kFacebook, "Logout", "()Z");
    if (result)
        result(done ? FB_ERROR_SUCCESS : FB_ERROR_FAILURE);
    SetRunningSceneEnabled(true);
}

// Reports the status before returning. Without an internet connection the host is not asked, and
// the player counts as not logged in.
void ZintrelClient::fbIsLoggedIn(std::function<void(const fbELoginStatus&)> callback) {
    fbELoginStatus status = FB_NOT_LOGGED_IN;
    if (ziHasInternetConnection() && host::JniCall::callStaticBooleanMethod(kFacebook, "IsLoggedIn", "()Z"))
        status = FB_LOGGED_IN;
    if (callback)
        callback(status);
}

// Asks the host on each call; no copy is kept here.
std::string ZintrelClient::fbAccessToken() const {
    return host::JniCall::callStaticStringMethod(kFacebook, "GetAccessToken", "()Ljava/lang/String;");
}

// Chooses the base once and keeps it while both the address and the token used for the choice are
// non-empty. With an empty token the ordinary base is returned, and the next call chooses again.
std::string ZintrelClient::GetFBAddress() {
    if (chosenAddress_.empty() || choiceToken_.empty()) {
        choiceToken_ = fbAccessToken();
        const OnlineSettings& settings = OnlineSettings::get();
        // The token's first two letters decide: "GGx1" selects the gaming base, "EAx1" the
        // ordinary one.
        const bool gaming = choiceToken_.size() >= 2 && choiceToken_.compare(0, 2, "GG") == 0;
        chosenAddress_ = gaming ? settings.gamingGraphBase : settings.graphBase;
        // A new choice makes the marker stale: it is worked out again from this address.
        gamingHostMarker_ = -1;
    }
    logLine("facebook GetFBAddress  addr  =", chosenAddress_);
    return chosenAddress_;
}

// Gives 1 for the gaming base and 0 for the ordinary one; -1 means not worked out yet and is not
// returned.
int ZintrelClient::IsNewFBAddress() {
    if (gamingHostMarker_ == -1 || choiceToken_.empty()) {
        // GetFBAddress may itself reset the marker to -1, but it runs before the assignment, so
        // the new value stays.
        gamingHostMarker_ = GetFBAddress() == OnlineSettings::get().gamingGraphBase ? 1 : 0;
        logLine("facebook IsNewFBAddress GetFBAddress() == NEW_OPENGRAPH_ADDR = ",
                gamingHostMarker_ == 1 ? "true" : "false");
    }
    return gamingHostMarker_;
}
