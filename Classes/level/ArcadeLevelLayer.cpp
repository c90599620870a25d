#include "level/ArcadeLevelLayer.h"

#include "engine/base/Log.h"

namespace puzzle {

ArcadeLevelLayer* ArcadeLevelLayer::create() {
    return createWith(new ArcadeLevelLayer());
}

void ArcadeLevelLayer::gameEndPopup(float /*unused*/) {
    ENG_LOGW("level", "the level's end popup is not built yet: nothing shown");
}

void ArcadeLevelLayer::newGameButtonClicked(eng::Ref* /*sender*/, int /*type*/) {
    ENG_LOGW("level", "the level's restart is not built yet: nothing restarts");
}

void ArcadeLevelLayer::SetMoves(int moves) {
    ENG_LOGW("level", "the moves display is not built yet: %d moves not shown", moves);
}

}  // namespace puzzle
