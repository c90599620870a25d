// The exported functions the Android host application calls, by their JNI names. Each only turns
// the JNI values into C++ ones and calls the entry point of HostCallbacks.
#include <jni.h>

#include "app/HostCallbacks.h"

extern "C" {

JNIEXPORT void JNICALL Java_plinvaro_zirir_tools_RateUsController_callBackNativeRateUsFinished(JNIEnv*,
                                                                                               jclass) {
    HostCallbacks::callBackNativeRateUsFinished();
}

JNIEXPORT void JNICALL Java_com_quorvix_monetization_ads_AdsCppManager_setUserInEea(JNIEnv*, jclass,
                                                                                    jboolean inEea) {
    HostCallbacks::setUserInEea(inEea != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkConnected(JNIEnv*, jclass) {
    HostCallbacks::notifyNetWorkConnected();
}

JNIEXPORT void JNICALL Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkDisConnected(JNIEnv*, jclass) {
    HostCallbacks::notifyNetWorkDisConnected();
}

JNIEXPORT void JNICALL Java_com_quorvix_monetization_ads_VideoAds_callBackVideoFinished(JNIEnv*, jclass,
                                                                                        jint unused,
                                                                                        jboolean skipped) {
    HostCallbacks::callBackVideoFinished(unused, skipped != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_com_quorvix_monetization_ads_VideoAds_callBackVideoAvailable(JNIEnv*, jclass,
                                                                                         jboolean available) {
    HostCallbacks::callBackVideoAvailable(available != JNI_FALSE);
}

}  // extern "C"
