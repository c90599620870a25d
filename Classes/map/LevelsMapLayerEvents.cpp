#include "map/LevelsMapLayer.h"

// The top menu's event, daily-bonus and starter-pack buttons. None is built yet: the map's own
// groups show and slide without them.

namespace puzzle {

void LevelsMapLayer::CreateEventButtons() {}

void LevelsMapLayer::HideEventButtons() {}

void LevelsMapLayer::ShowEventButtons() {}

void LevelsMapLayer::UpdateEventTimers() {}

// The daily-bonus popup takes the back key first when it is open; there is none yet.
bool LevelsMapLayer::closeDailyPopupOnBack() {
    return false;
}

// Only the starter pack is bought on the map, and it is not built yet.
void LevelsMapLayer::TransactionStatusChanged(const int& /*product*/, const ETransactionStatus& /*status*/) {}

}  // namespace puzzle
