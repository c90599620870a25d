#include "map/LevelsMapLayer.h"

namespace puzzle {

LevelsMapLayer* LevelsMapLayer::create() { return createWith(new LevelsMapLayer()); }

}  // namespace puzzle
