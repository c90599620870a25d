#include "map/LevelsMapLayer.h"

// The top menu's event, daily-bonus and starter-pack buttons. None is built yet: the map's own
// groups show and slide without them.

namespace puzzle {

void LevelsMapLayer::CreateEventButtons() {}

void LevelsMapLayer::HideEventButtons() {}

void LevelsMapLayer::ShowEventButtons() {}

}  // namespace puzzle
