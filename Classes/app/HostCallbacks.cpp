/*
 * Carries the host application's notices into the game and answers its queries. Most entry points
 * pack their arguments into a closure for JavaCallbacksExecutor, so the receiving objects are
 * reached on the game thread; the EEA, video-widget and share flags and the four getters are
 * handled at once on the calling thread. registerHostCallbacks ties export names to these
 * functions. There `checked` derives the expected arguments from a function's signature, while
 * callbacks whose arguments do not fit that form have adapters of their own.
 */
#include "app/HostCallbacks.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/JavaCallbacksExecutor.h"
#include "app/SceneLayer.h"
#include "board/SharedMembers.h"
#include "economy/InAppPurchases.h"
#include "economy/MediationManager.h"
#include "economy/Monetizing.h"
#include "economy/RoiOrOrg.h"
#include "economy/VideoAds.h"
#include "engine/base/Log.h"
#include "host/HostCallbackRegistry.h"
#include "level/ArcadeLevelLayer.h"
#include "online/CrossPromotion.h"
#include "online/FireBase.h"
#include "online/ZintrelClient.h"
#include "popups/GDPRPopup.h"
#include "popups/RateUsFactory.h"

void HostCallbacks::callBackNativeRateUsFinished() {
    // Passes a function instead of doing the work here, because the later step looks at the
    // running scene and the game mode, which belong to the game thread.
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(&HostCallbacks::rateUsFinishedOnGameThread);
}

void HostCallbacks::setUserInEea(bool inEea) {
    GDPRPopup::setUserInEea(inEea);
}

void HostCallbacks::notifyNetWorkConnected() {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [] { ZintrelClient::SetHasInternetConnection(true); });
}

void HostCallbacks::notifyNetWorkDisConnected() {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [] { ZintrelClient::SetHasInternetConnection(false); });
}

// getInstance is called inside the closure, not before it, so a client that does not exist yet is
// made on the game thread and not on the host's.
void HostCallbacks::callBackFBLoginSuccess() {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [] { ZintrelClient::getInstance()->OnFBLoginSuccess(); });
}

void HostCallbacks::callBackFBLoginFail() {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [] { ZintrelClient::getInstance()->OnFBLoginFail(); });
}

void HostCallbacks::callBackFBRequestSuccess(std::string requestId, std::vector<std::string> recipients) {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [request = fbSSendRequest{std::move(recipients), std::move(requestId)}] {
            ZintrelClient::getInstance()->OnFBRequestResult(true, request);
        });
}

void HostCallbacks::callBackFBRequestFail() {
    // Success and failure share one receiver; a failure brings an empty request, so the boolean
    // has to be looked at before the request's contents.
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [] { ZintrelClient::getInstance()->OnFBRequestResult(false, fbSSendRequest{}); });
}

// The link is taken by value and moved into the closure, since the parameter is gone by the time
// the game thread runs it. An empty link also stands for a null one from the registered callback.
void HostCallbacks::callBackReturnedCPEvent(bool clicked, std::string link) {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [clicked, link = std::move(link)] { CrossPromotion::OnCpEvent(clicked, link); });
}

// The unread number must stay in the signature: `checked` counts parameters, and without it the
// host's two-argument call would be refused.
void HostCallbacks::callBackVideoFinished(int32_t /*unused*/, bool skipped) {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [skipped] { VideoAds::getInstance()->OnVideoFinished(skipped); });
}

void HostCallbacks::callBackVideoAvailable(bool available) {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [available] { VideoAds::getInstance()->SetVideoAvailable(available); });
}

void HostCallbacks::callBackAdFinished() {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [] { MediationManager::getInstance()->CheckAdStatusFinished(); });
}

void HostCallbacks::resetLastInterstitialTime() {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [] { MediationManager::getInstance()->updateLastInterstitialTime(); });
}

void HostCallbacks::notifyVideoWidgetIsShowing(bool showing) {
    MediationManager::setShowingVideoWidget(showing);
}

// Runs on the host's thread, so it must stay a plain flag write; the reward itself is left to the
// game thread.
void HostCallbacks::callBackShareCompleted() {
    Monetizing::getInstance()->setShareCompletedStatus(true);
}

bool HostCallbacks::canShowInactiveInter() {
    MediationManager::getInstance();
    return true;
}

int HostCallbacks::getCoinsBalance() {
    return Monetizing::getInstance()->getCoinsBalance();
}

// Reads the published copy because the host asks from its own thread. A greatest level of 41 gives
// 42.
int HostCallbacks::getMaxLevel() {
    return puzzle::SharedMembers::publishedGreatestLevel() + 1;
}

int HostCallbacks::getCurrentLevel() {
    return puzzle::SharedMembers::publishedCurrentLevel();
}

// Product and status go on as plain numbers, without a range check here; their meaning is left to
// OnPurchaseAnswer. The two strings are moved into the closure, so the host need not keep its own
// alive.
void HostCallbacks::callBackOnPurchase(int32_t product, int32_t status, std::string order,
                                       std::string token) {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [product, status, order = std::move(order), token = std::move(token)] {
            InAppPurchases::getInstance()->OnPurchaseAnswer(product, status, order, token);
        });
}

void HostCallbacks::callBackRestorePurchases(bool success) {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [success] { InAppPurchases::getInstance()->OnRestoreAnswer(success); });
}

void HostCallbacks::callBackWithCampaignName(std::string campaign) {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [campaign = std::move(campaign)] { RoiOrOrg::OnCampaignName(campaign); });
}

// The whole list moves into the closure in one step, so the strings are not copied again on the
// way to the game thread. An empty list is passed on as well.
void HostCallbacks::callBackIdentifyAppsEvent(std::vector<std::string> apps) {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [apps = std::move(apps)] { puzzle::FireBase::getInstance()->onIdentifiedApps(apps); });
}

void HostCallbacks::callBackReturnedDayEvent(int32_t day) {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [day] { puzzle::FireBase::getInstance()->onReturnedDay(day); });
}

// Kept empty so that the export still has a function to call.
void HostCallbacks::callBackInstalledAPK() {}

// Opens nothing itself: it marks the popup as pending, and the code that reads the flag decides
// when to show it.
void HostCallbacks::showUpdatePopUp() {
    JavaCallbacksExecutor::getInstance()->executeOnGameThread(
        [] { puzzle::SharedMembers::getInstance()->updatePopupPending = true; });
}

// The end of the host's rate-us dialog goes on to the rate-us factory.
void HostCallbacks::rateUsFinishedOnGameThread() {
    // A level scene waits for this to show its end popup, whatever the game mode; elsewhere the
    // arcade and Zavavi Rira modes record nothing.
    const int mode = puzzle::SharedMembers::getInstance()->gameMode;
    // In mode 3 with no level scene running this returns; in mode 3 inside a level, or in mode 2
    // anywhere, the factory is told. Dropping the scene test would leave a level in mode 1 or 3
    // waiting for its end popup.
    if (!SceneLayer::runningAs<puzzle::ArcadeLevelLayer>() && (mode == 1 || mode == 3))
        return;
    RateUsFactory::getInstance()->nativeRateUsFinished();
}

namespace {

using host::HostValue;

// Adapts `entry` to the host's callback form: the arguments must be exactly as many as
// the entry point takes, each holding the alternative of its parameter type (bool, int32_t,
// std::string, ...); otherwise the callback is logged and refused.
template <class... Params>
host::HostCallbackRegistry::Callback checked(const char* exportName, void (*entry)(Params...)) {
    // The closure keeps the bare name pointer, not a copy of the text, so the name must outlive
    // the registration; the string literals used below do.
    return [exportName, entry](const std::vector<HostValue>& arguments) {
        // This test has to come before the type checks, which index the vector by parameter
        // position without a bounds check of their own.
        if (arguments.size() != sizeof...(Params)) {
            ENG_LOGW("host", "%s got %zu arguments, takes %zu; refused", exportName, arguments.size(),
                     sizeof...(Params));
            return;
        }
        // A templated lambda is used to get the positions 0, 1, ... as a pack, so that each
        // parameter type can be matched with the argument at the same place.
        const auto callWith = [&]<size_t... I>(std::index_sequence<I...>) {
            size_t wrong = 0;
            // The fold stops at the first mismatch, after storing its position counted from 1. For
            // a callback taking (int32_t, bool) that gets a number and a text, position 0 passes,
            // position 1 sets `wrong` to 2, and the log names argument 2. With no parameters the
            // fold is true, so the entry point is called.
            const bool fits =
                ((std::holds_alternative<std::decay_t<Params>>(arguments[I]) || (wrong = I + 1, false)) &&
                 ...);
            if (!fits) {
                ENG_LOGW("host", "argument %zu of %s has the wrong type; refused", wrong, exportName);
                return;
            }
            // std::get cannot throw here, as the types were just checked. The arguments are const,
            // so strings are copied into the entry point's by-value parameters and the host's
            // vector stays as it was.
            entry(std::get<std::decay_t<Params>>(arguments[I])...);
        };
        callWith(std::index_sequence_for<Params...>{});
    };
}

// The identified-apps array arrives as one string argument per element; anything else is refused.
host::HostCallbackRegistry::Callback identifiedAppsCallback() {
    // Takes any number of arguments, including none, which gives an empty list.
    return [](const std::vector<HostValue>& arguments) {
        std::vector<std::string> apps;
        for (const HostValue& argument : arguments) {
            const auto* app = std::get_if<std::string>(&argument);
            // One wrong element drops the whole notice. The list is forwarded after the loop, so a
            // partly read one does not reach the game.
            if (!app) {
                ENG_LOGW("host", "callBackIdentifyAppsEvent got a value that is not a string; refused");
                return;
            }
            apps.push_back(*app);
        }
        HostCallbacks::callBackIdentifyAppsEvent(std::move(apps));
    };
}

}  // namespace

void registerHostCallbacks(host::HostCallbackRegistry& registry) {
    // The parameter types are deduced from the function pointer, so changing an entry point's
    // signature also changes what the host must send. The names have to match the host's exports
    // letter for letter.
    const auto add = [&registry](const char* exportName, auto entry) {
        registry.registerCallback(exportName, checked(exportName, entry));
    };
    add("Java_plinvaro_zirir_tools_RateUsController_callBackNativeRateUsFinished",
        &HostCallbacks::callBackNativeRateUsFinished);
    add("Java_com_quorvix_monetization_ads_AdsCppManager_setUserInEea", &HostCallbacks::setUserInEea);
    add("Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkConnected",
        &HostCallbacks::notifyNetWorkConnected);
    add("Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkDisConnected",
        &HostCallbacks::notifyNetWorkDisConnected);
    add("Java_com_quorvix_monetization_ads_VideoAds_callBackVideoFinished",
        &HostCallbacks::callBackVideoFinished);
    add("Java_com_quorvix_monetization_ads_VideoAds_callBackVideoAvailable",
        &HostCallbacks::callBackVideoAvailable);
    add("Java_com_quorvix_monetization_ads_AdsCppManager_callBackAdFinished",
        &HostCallbacks::callBackAdFinished);
    add("Java_com_quorvix_monetization_ads_AdsCppManager_resetLastInterstitialTime",
        &HostCallbacks::resetLastInterstitialTime);
    add("Java_com_quorvix_monetization_ads_AdsCppManager_notifyVideoWidgetIsShowing",
        &HostCallbacks::notifyVideoWidgetIsShowing);
    // Queries return a value to the caller, so they cannot be handed to the game thread like the
    // callbacks; the functions behind them must stay fit for the host's thread.
    registry.registerQuery("Java_com_quorvix_monetization_nativeads_NativeCodeBridge_canShowInactiveInter",
                           [] { return HostValue(HostCallbacks::canShowInactiveInter()); });
    // The explicit int32_t selects the variant's 32-bit integer alternative.
    registry.registerQuery("Java_com_quorvix_monetization_nativeads_NativeCodeBridge_getCoinsBalance",
                           [] { return HostValue(int32_t{HostCallbacks::getCoinsBalance()}); });
    registry.registerQuery("Java_com_quorvix_monetization_nativeads_NativeCodeBridge_getMaxLevel",
                           [] { return HostValue(int32_t{HostCallbacks::getMaxLevel()}); });
    registry.registerQuery("Java_com_quorvix_monetization_nativeads_NativeCodeBridge_getCurrentLevel",
                           [] { return HostValue(int32_t{HostCallbacks::getCurrentLevel()}); });
    add("Java_plinvaro_zirir_main_PlinvaroOriginal_callBackShareCompleted",
        &HostCallbacks::callBackShareCompleted);
    add("Java_plinvaro_zirir_outsource_InAppPurchases_callBackOnPurchase",
        &HostCallbacks::callBackOnPurchase);
    add("Java_plinvaro_zirir_outsource_InAppPurchases_callBackRestorePurchases",
        &HostCallbacks::callBackRestorePurchases);
    add("Java_plinvaro_zirir_analytics_AppsFlyerAnalytics_callBackWithCampaignName",
        &HostCallbacks::callBackWithCampaignName);
    // `checked` would expect a single argument for the vector parameter, while three apps arrive
    // as three arguments, hence the separate adapter.
    registry.registerCallback("Java_plinvaro_zirir_analytics_IdentifyAppsEvent_callBackIdentifyAppsEvent",
                              identifiedAppsCallback());
    add("Java_plinvaro_zirir_main_PlinvaroOriginal_callBackReturnedDayEvent",
        &HostCallbacks::callBackReturnedDayEvent);
    // Whatever the host passes with it is not read.
    registry.registerCallback("Java_plinvaro_zirir_main_PlinvaroOriginal_callBackInstalledAPK",
                              [](const std::vector<HostValue>&) { HostCallbacks::callBackInstalledAPK(); });
    add("Java_plinvaro_zirir_outsource_notifications_FireBaseUpdateMessagesHandler_showUpdatePopUp",
        &HostCallbacks::showUpdatePopUp);
    add("Java_plinvaro_zirir_outsource_Facebook_callBackFBLoginSuccess",
        &HostCallbacks::callBackFBLoginSuccess);
    add("Java_plinvaro_zirir_outsource_Facebook_callBackFBLoginFail", &HostCallbacks::callBackFBLoginFail);
    add("Java_plinvaro_zirir_outsource_Facebook_callBackFBRequestSuccess",
        &HostCallbacks::callBackFBRequestSuccess);
    add("Java_plinvaro_zirir_outsource_Facebook_callBackFBRequestFail",
        &HostCallbacks::callBackFBRequestFail);
    // The link may be null, which the typed check would refuse.
    registry.registerCallback(
        "Java_com_quorvix_crosspromotion_CrossPromotion_callBackReturnedCPEvent",
        [](const std::vector<HostValue>& arguments) {
            // The size test guards both index accesses: with any other count `clicked` is null,
            // and the condition below then stops before it reads the second argument.
            const bool* clicked = arguments.size() == 2 ? std::get_if<bool>(&arguments[0]) : nullptr;
            const std::string* link = clicked ? std::get_if<std::string>(&arguments[1]) : nullptr;
            // A null `link` can mean a null from the host or a value of the wrong type, and the
            // monostate test tells them apart: (true, null) goes on with an empty link, (true, 5)
            // is refused.
            if (!clicked || (!link && !std::holds_alternative<std::monostate>(arguments[1]))) {
                ENG_LOGW("host", "callBackReturnedCPEvent takes a boolean and a text or null; refused");
                return;
            }
            HostCallbacks::callBackReturnedCPEvent(*clicked, link ? *link : std::string());
        });
}
