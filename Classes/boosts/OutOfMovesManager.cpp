#include "boosts/OutOfMovesManager.h"

#include "engine/base/Log.h"
#include "level/ArcadeLevelLayer.h"

OutOfMovesManager* OutOfMovesManager::getInstance() {
    static OutOfMovesManager* instance = new OutOfMovesManager();
    return instance;
}

void OutOfMovesManager::resetData() {
    oomType_ = 1;
    package_ = OutOfMovesPackage();
}

void OutOfMovesManager::InitCorrectOutOfMovesPopup(BasePopUp* /*popup*/) {}

void OutOfMovesManager::provideContent(puzzle::ArcadeLevelLayer* layer) {
    // The escalating packages are not built yet: the first step's shots are given.
    ENG_LOGW("boosts", "out-of-moves package %d: only its shots are given", oomType_);
    if (layer)
        layer->AddMovesOrTime(package_.shots, 10, false);
}

void OutOfMovesManager::increaseOOMType() {
    if (oomType_ < 6)
        ++oomType_;
}
