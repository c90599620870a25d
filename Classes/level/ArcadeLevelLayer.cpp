#include "level/ArcadeLevelLayer.h"

#include "engine/base/Log.h"

namespace puzzle {

ArcadeLevelLayer* ArcadeLevelLayer::create() {
    return createWith(new ArcadeLevelLayer());
}

void ArcadeLevelLayer::gameEndPopup(float /*unused*/) {
    ENG_LOGW("level", "the level's end popup is not built yet: nothing shown");
}

}  // namespace puzzle
