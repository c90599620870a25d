// The loading screen's consent steps: where the player is at first start, and the consent popup
// due at the end of loading.

#include <cstdint>
#include <string>
#include <utility>

#include "app/HostInterface.h"
#include "app/WelcomeScreen.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "online/ZintrelClient.h"
#include "popups/GDPRPopup.h"
#include "qa/NewQaPopup.h"

namespace classic {

namespace {

// initGdprData compares GDPRPopup's country and state with this word to learn that they are
// unknown, so it has to stay the word GDPRPopup gives for them.
const char* const kUnknown = "error";
const char* const kFakeCalifornia = "[US],[CA],[]";

// The location's country and state into the consent service, then the closing log line.
void applyLocation(const std::string& answer) {
    GDPRPopup* gdpr = GDPRPopup::getInstance();
    std::string country = kUnknown;
    std::string state = kUnknown;
    // Both arms yield a std::string by value, so the reference binds to a temporary that lives
    // until the function ends: either the fixed text or a copy of the answer.
    const std::string& text = fakeCaliforniaLocation ? std::string(kFakeCalifornia) : answer;
    if (text == "Error") {
        GDPRPopup::userLocatedInGdprZone = 1;
        ENG_LOGI("app", "DederudUdLogs>>>> new_gdpr: GDPRPopup::userLocatedInGdprZone = 1 -> 4");
    } else {
        std::string foundCountry;
        std::string foundState;
        if (!WelcomeScreen::splitGeoAnswer(text, foundCountry, foundState)) {
            GDPRPopup::userLocatedInGdprZone = 1;
            ENG_LOGI("app", "DederudUdLogs>>>> new_gdpr: GDPRPopup::userLocatedInGdprZone = 1 -> 3");
        }
        // Only fields with text are passed on; an empty one leaves "error" for the closing log
        // line. The country is handled first because the state's call takes it along.
        if (!foundCountry.empty()) {
            country = foundCountry;
            gdpr->checkAndSetGdprCountry(country);
        }
        if (!foundState.empty()) {
            state = foundState;
            gdpr->checkAndSetGdprState(country, state);
        }
    }
    ENG_LOGI("app", "DederudUdLogs>>>> new_gdpr consent country %s / state %s", country.c_str(), state.c_str());
}

}  // namespace

// Cuts the answer at each "[" and keeps the text before "]" of the first two pieces.
// "[US],[CA],[]" gives the pieces "US],", "CA]," and "]", so country is "US", state is "CA" and
// the third is only counted. Both outputs are cleared first, and the result is false only when
// there is no piece at all, as for an empty answer.
bool WelcomeScreen::splitGeoAnswer(const std::string& answer, std::string& country, std::string& state) {
    country.clear();
    state.clear();
    std::string* fields[] = {&country, &state};
    size_t found = 0;
    size_t position = 0;
    while (position < answer.size()) {
        size_t next = answer.find('[', position);
        if (next == std::string::npos)
            next = answer.size();
        if (next > position) {
            // The field is the piece's text before "]"; an empty field gives nothing.
            const std::string piece = answer.substr(position, next - position);
            if (found < 2)
                *fields[found] = piece.substr(0, piece.find(']'));
            // An empty field is counted too, so the order holds: "[],[CA]" leaves the country
            // empty and still puts "CA" in state.
            ++found;
        }
        position = next + 1;
    }
    return found > 0;
}

// With a connection the work is left to applyLocation, which runs on the server's answer. Without
// one, the country and state that GDPRPopup already holds are used, and an unknown country sets
// the zone value to 1, as a failed answer does online.
void WelcomeScreen::initGdprData() {
    if (ZintrelClient::ziHasInternetConnection()) {
        ZintrelClient::getInstance()->ziGetServerGeoLocation(
            [](const std::string& answer) { applyLocation(answer); });
        return;
    }
    GDPRPopup* gdpr = GDPRPopup::getInstance();
    const std::string country = gdpr->getCountry();
    const std::string state = gdpr->getState();
    if (country == kUnknown) {
        ENG_LOGI("app",
                 "DederudUdLogs>>>> new_gdpr: GDPRPopup::userLocatedInGdprZone = 1 because of has no internet and "
                 "no data about country");
        GDPRPopup::userLocatedInGdprZone = 1;
    } else {
        gdpr->checkAndSetGdprCountry(country);
        // A US player whose state is unknown is handled as a Californian. The local variable is
        // not changed, so the log line below still prints "error" for the state.
        if (state == kUnknown && country == "US")
            gdpr->checkAndSetGdprState("US", "CA");
        else if (state != kUnknown)
            gdpr->checkAndSetGdprState(country, state);
    }
    ENG_LOGI("app", "DederudUdLogs>>>> new_gdpr consent country %s / state %s", country.c_str(), state.c_str());
}

// True in session 1 and then after every repeatAfter sessions in between, until the popup has been
// watched quantity times. With repeatAfter 2 the period is 3, so sessions 1, 4 and 7 are due and 2
// and 3 are not. A quantity of 0 means never.
bool WelcomeScreen::targetedConsentDue(int timesWatched, int quantity, int repeatAfter, int session) {
    if (timesWatched >= quantity)
        return false;
    // In 64 bits: a huge remote R must not overflow R + 1.
    const int64_t period = static_cast<int64_t>(repeatAfter) + 1;
    // A repeatAfter of -1 makes the period 0, which would divide by zero in the remainder below;
    // it means the first session only.
    if (period == 0)
        return session == 1;
    return (static_cast<int64_t>(session) - 1) % period == 0;
}

// True means a popup was created and has been given then; false means then was dropped uncalled,
// and the caller must go on by itself, as checkMapReady does. The function is moved from only on
// paths that return at once.
bool WelcomeScreen::showTargetedGDPRIfNeeded(std::function<void()> then) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    GDPRPopup* gdpr = GDPRPopup::getInstance();
    const bool watched = store->getBoolForKey("if_watched_gdpr", false);
    const bool inZone = gdpr->getIsUserLocatedInGdprZone();
    ENG_LOGI("app", "[new_gdpr consent] ifWatchedGdpr %d", watched ? 1 : 0);
    ENG_LOGI("app", "[new_gdpr consent] isUserLocatedInGdprZone %d", inZone ? 1 : 0);
    if (!inZone || gdpr->forceGdprPopup) {
        if (!watched) {
            ENG_LOGI("app", "[new_gdpr consent] ifWatchedGdpr == false");
            setBarVisible(false);
            gdpr->createGDPRPopup(this, std::move(then));
            return true;
        }
        ENG_LOGI("app", "[new_gdpr consent] ifWatchedGdpr == true");
    }
    // With none of these keys stored, the counts fall back to 0 watched and session 1, so the
    // targeted popup is due as soon as the remote quantity is above 0.
    if (inZone) {
        const bool watchedNew = store->getBoolForKey("if_watched_gdpr_new", false);
        const bool targeted = store->getBoolForKey("isTargetedAds", false);
        ENG_LOGI("app", "[new_gdpr consent] ifWatchedGdprNew %d", watchedNew ? 1 : 0);
        ENG_LOGI("app", "[new_gdpr consent] isTargetedAds %d", targeted ? 1 : 0);
        if (!watchedNew && watched) {
            store->setBoolForKey("if_watched_gdpr_new", true);
            store->setBoolForKey("isTargetedAds", true);
            store->flush();
        } else if (!targeted &&
                   targetedConsentDue(store->getIntegerForKey("timesGDPRWatched", 0),
                                      HostInterface::getGdprPopupsQuantity(),
                                      HostInterface::getSessionsQuantityBeforeRepeatingGdprPopup(),
                                      store->getIntegerForKey("CurrentSession", 1))) {
            gdpr->createTargetedGDPRPopup(this, std::move(then));
            // Keeps the back key from opening the exit popup over this one; see onKeyReleased.
            gdprOpen_ = true;
            return true;
        }
    }
    ENG_LOGI("app", "[new_gdpr consent] showTargetedGDPRIfNeeded: false - end");
    return false;
}

}  // namespace classic
