#include "map/LevelsMapLayer.h"

#include "engine/base/Log.h"

namespace puzzle {

LevelsMapLayer* LevelsMapLayer::create() {
    return createWith(new LevelsMapLayer());
}

void LevelsMapLayer::LoadUserLevelsFromServer() {
    ENG_LOGW("map", "the player's levels from the server are not loaded: the map is not built yet");
}

void LevelsMapLayer::initFacebookData() {
    ENG_LOGW("map", "the friends' data is not loaded: the map is not built yet");
}

}  // namespace puzzle
