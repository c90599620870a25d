#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class HostCallbackRegistry;
}

// The game's side of the callbacks the host application makes: one plain entry point per
// exported callback, named after the export's last part. The host calls them on threads of its
// own, so each either hands its work to the game thread (JavaCallbacksExecutor) or only writes
// atomic values that the game thread reads. The JNI exports (JniExports.cpp) and any host that
// takes registrations (registerHostCallbacks) both reach the game through these functions only.
class HostCallbacks {
public:
    // Java_plinvaro_zirir_tools_RateUsController_callBackNativeRateUsFinished: the host's rating
    // dialog is done; the end of the rate-us flow is queued for the game thread.
    static void callBackNativeRateUsFinished();
    // Java_com_quorvix_monetization_ads_AdsCppManager_setUserInEea: the player is (or is not) in
    // the European economic area. Sets the consent popup's EEA flag and, while its zone state is
    // still unknown, the zone state; written directly, nothing is queued.
    static void setUserInEea(bool inEea);
    // Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkConnected / ...DisConnected: the
    // device's network came up or went down; the online client's flag changes on the game thread.
    static void notifyNetWorkConnected();
    static void notifyNetWorkDisConnected();
    // Java_plinvaro_zirir_outsource_InAppPurchases_callBackOnPurchase: the host's answer about a
    // purchase (product, ETransactionStatus, order id, token); a copy goes to the game thread.
    static void callBackOnPurchase(int32_t product, int32_t status, std::string order, std::string token);
    // Java_plinvaro_zirir_outsource_InAppPurchases_callBackRestorePurchases: a restore's answer.
    static void callBackRestorePurchases(bool success);
    // Java_plinvaro_zirir_analytics_AppsFlyerAnalytics_callBackWithCampaignName: the install
    // campaign's name; a copy goes to the game thread.
    static void callBackWithCampaignName(std::string campaign);
    // Java_com_quorvix_monetization_ads_VideoAds_callBackVideoFinished: the rewarded video closed;
    // the first argument is not read, `skipped` is true when it was closed before its end. The
    // video's end (VideoAds::OnVideoFinished) is queued for the game thread.
    static void callBackVideoFinished(int32_t unused, bool skipped);
    // Java_com_quorvix_monetization_ads_VideoAds_callBackVideoAvailable: whether a rewarded video can
    // be shown; the flag is set on the game thread (VideoAds::SetVideoAvailable).
    static void callBackVideoAvailable(bool available);

    // --- Interstitials, share and the native-ads bridge ----------------------------------------
    // Java_com_quorvix_monetization_ads_AdsCppManager_callBackAdFinished: the interstitial closed;
    // its parked continuation runs on the game thread.
    static void callBackAdFinished();
    // Java_com_quorvix_monetization_ads_AdsCppManager_resetLastInterstitialTime: the host showed an
    // interstitial; "last_interstitial_show_time" := now, on the game thread.
    static void resetLastInterstitialTime();
    // Java_com_quorvix_monetization_ads_AdsCppManager_notifyVideoWidgetIsShowing: the host's video
    // widget shows (or not); written directly.
    static void notifyVideoWidgetIsShowing(bool showing);
    // Java_plinvaro_zirir_main_PlinvaroOriginal_callBackShareCompleted: the share sheet completed;
    // the flag is set directly and paid when the game next comes to the foreground.
    static void callBackShareCompleted();
    // Java_com_quorvix_monetization_nativeads_NativeCodeBridge_*: answered at once on the host's
    // thread from values published for it: always true; the coin balance copy; the greatest level
    // passed + 1; the current level.
    static bool canShowInactiveInter();
    static int getCoinsBalance();
    static int getMaxLevel();
    static int getCurrentLevel();

    // --- Analytics notices ----------------------------------------------------------------------
    // Java_plinvaro_zirir_analytics_IdentifyAppsEvent_callBackIdentifyAppsEvent: the installed apps
    // the host identified (an array of strings); the copies go to the analytics service on the
    // game thread.
    static void callBackIdentifyAppsEvent(std::vector<std::string> apps);
    // Java_plinvaro_zirir_main_PlinvaroOriginal_callBackReturnedDayEvent: a returned-day notice;
    // queued for the analytics service.
    static void callBackReturnedDayEvent(int32_t day);
    // Java_plinvaro_zirir_main_PlinvaroOriginal_callBackInstalledAPK: nothing is done with it.
    static void callBackInstalledAPK();
    // Java_plinvaro_zirir_outsource_notifications_FireBaseUpdateMessagesHandler_showUpdatePopUp: an
    // update is available; the update-popup flag is set on the game thread.
    static void showUpdatePopUp();
    // --- The social network ---------------------------------------------------------------------
    // Java_plinvaro_zirir_outsource_Facebook_callBackFBLoginSuccess / ...Fail: the host's login
    // result; the online client (made when missing) records it on the game thread.
    static void callBackFBLoginSuccess();
    static void callBackFBLoginFail();
    // Java_plinvaro_zirir_outsource_Facebook_callBackFBRequestSuccess / ...Fail: the request
    // dialog's result (a copy of the id and recipients) goes to the game thread.
    static void callBackFBRequestSuccess(std::string requestId, std::vector<std::string> recipients);
    static void callBackFBRequestFail();
    // Java_com_quorvix_crosspromotion_CrossPromotion_callBackReturnedCPEvent: a promotion event
    // (clicked, and the link, "" for a null one) goes to the game thread.
    static void callBackReturnedCPEvent(bool clicked, std::string link);

private:
    // The rate-us flow's end step, on the game thread.
    static void rateUsFinishedOnGameThread();
};

// Registers every entry point above with `registry` under its exported name. The host's arguments are
// checked there: a callback with the wrong number or types of arguments is logged and refused.
void registerHostCallbacks(host::HostCallbackRegistry& registry);
