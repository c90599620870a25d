#include "economy/InAppPurchases.h"

#include <algorithm>

#include "economy/StorePopupManager.h"
#include "engine/base/Log.h"
#include "host/JniCall.h"

InAppPurchases* InAppPurchases::getInstance() {
    static InAppPurchases* instance = new InAppPurchases();
    return instance;
}

void InAppPurchases::AddObserver(ITransactionObserver* observer) {
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
        return;
    observers_.push_back(observer);
}

void InAppPurchases::RemoveObserver(ITransactionObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void InAppPurchases::RestorePurchases(eng::Node* /*parent*/) {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/outsource/InAppPurchases", "RestorePurchases", "()V");
    ENG_LOGW("store", "restore asked of the host; its result popup is not built yet");
    StorePopupManager::getInstance()->setRestoreInProgress(false);
}
