#include "map/EventMapLayer.h"

#include "engine/base/Log.h"

namespace puzzle {

void EventMapLayer::UpdateStoreCoinsCount() {}

void EventMapLayer::enableOrDisableButtons(bool /*on*/) {}

void EventMapLayer::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    ENG_LOGI("map", "Transaction: status %d, product %d", static_cast<int>(status), product);
}

}  // namespace puzzle
