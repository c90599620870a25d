#include "economy/MediationManager.h"

#include "host/JniCall.h"

MediationManager* MediationManager::getInstance() {
    static MediationManager* instance = new MediationManager();
    return instance;
}

void MediationManager::showFullScreenAdPopup(std::function<void()> callback, bool /*force*/, int /*layer*/,
                                             bool /*isExit*/) {
    if (callback)
        callback();
}

int MediationManager::getBannerHeight(bool /*withSafeArea*/) const {
    return host::JniCall::callStaticIntMethod("com/quorvix/monetization/ads/AdsCppManager", "getBannerHeight",
                                              "()I");
}
