#include "economy/InAppPurchases.h"

#include <algorithm>

#include "board/SharedConstants.h"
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

int InAppPurchases::GetProductAmount(int product) {
    if (product == 4)
        return 3;
    const bool one = product == 0 || product == 1 || product == 3 || (product >= 5 && product <= 13) ||
                     (product >= 15 && product <= 21) || product == 23;
    return one ? 1 : 0;
}

void InAppPurchases::RestorePurchases(eng::Node* /*parent*/) {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/outsource/InAppPurchases", "RestorePurchases", "()V");
    ENG_LOGW("store", "restore asked of the host; its result popup is not built yet");
    StorePopupManager::getInstance()->setRestoreInProgress(false);
}

bool InAppPurchases::Buy(int product) {
    ENG_LOGE("economy", "purchase of product %d refused: the store's purchases are not built yet", product);
    return false;
}

std::string InAppPurchases::GetLocalePrice(int /*product*/) {
    return "Buy";
}

int InAppPurchases::GetStPackCoinsAmount() {
    return puzzle::SharedConstants::getInstance()->GetStPackCoinsAmount();
}

int InAppPurchases::GetStPackPercentage() {
    return puzzle::SharedConstants::getInstance()->GetStPackPercentage();
}
