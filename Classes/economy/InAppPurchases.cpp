#include "economy/InAppPurchases.h"

#include <algorithm>

InAppPurchases* InAppPurchases::getInstance() {
    static InAppPurchases* instance = new InAppPurchases();
    return instance;
}

void InAppPurchases::AddObserver(ITransactionObserver* observer) {
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    observers_.push_back(observer);
}

void InAppPurchases::RemoveObserver(ITransactionObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}
