// The exported functions the Android host application calls, by their JNI names. Each only turns
// the JNI values into C++ ones and calls the entry point of HostCallbacks.
#include <jni.h>

#include <string>
#include <utility>
#include <vector>

#include "app/HostCallbacks.h"

namespace {

// A copy of a Java string's UTF-8 bytes; "" for null.
std::string jniString(JNIEnv* env, jstring text) {
    // GetStringUTFChars must not be given null, so null is answered before the call.
    if (!text)
        return "";
    // Returns null when memory runs out. The copy is then empty and there is nothing to release.
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // JNI hands out modified UTF-8, where a NUL character inside the Java string becomes two
    // non-zero bytes, so it does not cut this copy short.
    std::string copy = chars ? chars : "";
    if (chars)
        env->ReleaseStringUTFChars(text, chars);
    return copy;
}

}  // namespace

extern "C" {

// The function name spells out the Java package, class and method, joined by underscores, and the
// runtime finds the function by it. Renaming it, or moving the Java class, breaks the link without
// a compile error.
JNIEXPORT void JNICALL Java_plinvaro_zirir_tools_RateUsController_callBackNativeRateUsFinished(JNIEnv*,
                                                                                               jclass) {
    HostCallbacks::callBackNativeRateUsFinished();
}

JNIEXPORT void JNICALL Java_com_quorvix_monetization_ads_AdsCppManager_setUserInEea(JNIEnv*, jclass,
                                                                                    jboolean inEea) {
    // A jboolean is an unsigned byte. Comparing it with JNI_FALSE gives a proper bool in which any
    // non-zero byte counts as true.
    HostCallbacks::setUserInEea(inEea != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkConnected(JNIEnv*, jclass) {
    HostCallbacks::notifyNetWorkConnected();
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkDisConnected(JNIEnv*, jclass) {
    HostCallbacks::notifyNetWorkDisConnected();
}

JNIEXPORT void JNICALL Java_com_quorvix_monetization_ads_AdsCppManager_callBackAdFinished(JNIEnv*, jclass) {
    HostCallbacks::callBackAdFinished();
}

JNIEXPORT void JNICALL Java_com_quorvix_monetization_ads_AdsCppManager_resetLastInterstitialTime(JNIEnv*,
                                                                                                 jclass) {
    HostCallbacks::resetLastInterstitialTime();
}

JNIEXPORT void JNICALL Java_com_quorvix_monetization_ads_AdsCppManager_notifyVideoWidgetIsShowing(
    JNIEnv*, jclass, jboolean showing) {
    HostCallbacks::notifyVideoWidgetIsShowing(showing != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_main_PlinvaroOriginal_callBackShareCompleted(JNIEnv*, jclass) {
    HostCallbacks::callBackShareCompleted();
}

JNIEXPORT jboolean JNICALL
Java_com_quorvix_monetization_nativeads_NativeCodeBridge_canShowInactiveInter(JNIEnv*, jclass) {
    // Java receives the answer as the result of this very call, so it cannot be put off to a later
    // frame. The same holds for the three number getters below.
    return HostCallbacks::canShowInactiveInter() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_quorvix_monetization_nativeads_NativeCodeBridge_getCoinsBalance(JNIEnv*,
                                                                                                jclass) {
    // A jint is a signed 32-bit integer, which bounds the balance Java can receive.
    return HostCallbacks::getCoinsBalance();
}

JNIEXPORT jint JNICALL Java_com_quorvix_monetization_nativeads_NativeCodeBridge_getMaxLevel(JNIEnv*, jclass) {
    return HostCallbacks::getMaxLevel();
}

JNIEXPORT jint JNICALL Java_com_quorvix_monetization_nativeads_NativeCodeBridge_getCurrentLevel(JNIEnv*,
                                                                                                jclass) {
    return HostCallbacks::getCurrentLevel();
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_outsource_InAppPurchases_callBackOnPurchase(
    JNIEnv* env, jclass, jint product, jint status, jstring order, jstring token) {
    // The Java strings are local references, valid only during this call and on this thread, so
    // C++ copies are passed on instead. A null order or token arrives as "" and looks the same as
    // an empty one.
    HostCallbacks::callBackOnPurchase(product, status, jniString(env, order), jniString(env, token));
}

JNIEXPORT void JNICALL
Java_plinvaro_zirir_outsource_InAppPurchases_callBackRestorePurchases(JNIEnv*, jclass, jboolean success) {
    HostCallbacks::callBackRestorePurchases(success != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_analytics_AppsFlyerAnalytics_callBackWithCampaignName(
    JNIEnv* env, jclass, jstring campaign) {
    // A null campaign name is still reported, as "".
    HostCallbacks::callBackWithCampaignName(jniString(env, campaign));
}

JNIEXPORT void JNICALL Java_com_quorvix_monetization_ads_VideoAds_callBackVideoFinished(JNIEnv*, jclass,
                                                                                        jint unused,
                                                                                        jboolean skipped) {
    // The integer must stay in the parameter list even if nobody needs it: the Java declaration
    // fixes the order of the arguments, and without it skipped would be read from the wrong one.
    HostCallbacks::callBackVideoFinished(unused, skipped != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_com_quorvix_monetization_ads_VideoAds_callBackVideoAvailable(JNIEnv*, jclass,
                                                                                         jboolean available) {
    HostCallbacks::callBackVideoAvailable(available != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_analytics_IdentifyAppsEvent_callBackIdentifyAppsEvent(
    JNIEnv* env, jclass, jobjectArray apps) {
    // Copied before the export returns: the host may drop the array at once.
    std::vector<std::string> copies;
    // A null array counts as empty, because GetArrayLength must not be given null. The callback is
    // still made, with an empty list.
    const jsize count = apps ? env->GetArrayLength(apps) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto app = static_cast<jstring>(env->GetObjectArrayElement(apps, i));
        // A null element is kept as "", so the list has the length and order of the Java array.
        copies.push_back(jniString(env, app));
        // Each GetObjectArrayElement call makes a new local reference, and the runtime guarantees
        // room for only a limited number. Without this line an array of 300 names would hold 300
        // references until the export returns.
        env->DeleteLocalRef(app);
    }
    // The vector is not used again here, so it is moved rather than copied.
    HostCallbacks::callBackIdentifyAppsEvent(std::move(copies));
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_main_PlinvaroOriginal_callBackReturnedDayEvent(JNIEnv*, jclass,
                                                                                          jint day) {
    HostCallbacks::callBackReturnedDayEvent(day);
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_main_PlinvaroOriginal_callBackInstalledAPK(JNIEnv*, jclass) {
    HostCallbacks::callBackInstalledAPK();
}

JNIEXPORT void JNICALL
Java_plinvaro_zirir_outsource_notifications_FireBaseUpdateMessagesHandler_showUpdatePopUp(JNIEnv*, jclass) {
    HostCallbacks::showUpdatePopUp();
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_outsource_Facebook_callBackFBLoginSuccess(JNIEnv*, jclass) {
    HostCallbacks::callBackFBLoginSuccess();
}

// The Java method passes no cause, so every failed login looks alike from here on.
JNIEXPORT void JNICALL Java_plinvaro_zirir_outsource_Facebook_callBackFBLoginFail(JNIEnv*, jclass) {
    HostCallbacks::callBackFBLoginFail();
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_outsource_Facebook_callBackFBRequestSuccess(
    JNIEnv* env, jclass, jstring requestId, jobjectArray recipients) {
    std::vector<std::string> ids;
    // Same treatment as the app list above: null means no recipients, and the success is reported
    // all the same.
    const jsize count = recipients ? env->GetArrayLength(recipients) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto* id = static_cast<jstring>(env->GetObjectArrayElement(recipients, i));
        ids.push_back(jniString(env, id));
        // A null element produced no reference, so there is nothing to delete, though its "" stays
        // in the list.
        if (id)
            env->DeleteLocalRef(id);
    }
    // The request id is a parameter, so its reference remains valid after the loop, which deletes
    // only the element references.
    HostCallbacks::callBackFBRequestSuccess(jniString(env, requestId), std::move(ids));
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_outsource_Facebook_callBackFBRequestFail(JNIEnv*, jclass) {
    HostCallbacks::callBackFBRequestFail();
}

JNIEXPORT void JNICALL Java_com_quorvix_crosspromotion_CrossPromotion_callBackReturnedCPEvent(
    JNIEnv* env, jclass, jboolean clicked, jstring link) {
    // A null link becomes "", so the clicked flag still gets through without one.
    HostCallbacks::callBackReturnedCPEvent(clicked != JNI_FALSE, jniString(env, link));
}

}  // extern "C"
