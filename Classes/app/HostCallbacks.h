#pragma once

#include <cstdint>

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
    // Java_com_quorvix_monetization_ads_VideoAds_callBackVideoFinished: the rewarded video closed;
    // the first argument is not read, `skipped` is true when it was closed before its end. The
    // video's end (VideoAds::OnVideoFinished) is queued for the game thread.
    static void callBackVideoFinished(int32_t unused, bool skipped);
    // Java_com_quorvix_monetization_ads_VideoAds_callBackVideoAvailable: whether a rewarded video can
    // be shown; the flag is set on the game thread (VideoAds::SetVideoAvailable).
    static void callBackVideoAvailable(bool available);

private:
    // The rate-us flow's end step, on the game thread.
    static void rateUsFinishedOnGameThread();
};

// Registers every entry point above with `registry` under its exported name. The host's arguments are
// checked there: a callback with the wrong number or types of arguments is logged and refused.
void registerHostCallbacks(host::HostCallbackRegistry& registry);
