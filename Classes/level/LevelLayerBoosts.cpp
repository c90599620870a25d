#include "board/SharedMembers.h"
#include "level/LevelLayer.h"

namespace puzzle {

void LevelLayer::initBoosts() {}
void LevelLayer::createActiveBoostBar() {}
void LevelLayer::preBoostClicked(eng::Ref*, int) {}
void LevelLayer::changeSuperAimBtnAsSwitch() {}
void LevelLayer::showActiveBoostBar(eng::Ref*, int) {}

void LevelLayer::superAimActive(bool, bool off) {
    SharedMembers::getInstance()->SetIsSuperAimActive(!off);
}

void LevelLayer::superSwapActive(bool, bool off) {
    SharedMembers::getInstance()->superSwapActive = !off;
}

void LevelLayer::ActivateBoostsIfNeeded() {}

void LevelLayer::turnOnSuperSwapAndSuperAim() {
    superAimActive(true, false);
}

void LevelLayer::repositionLanterns() {}
void LevelLayer::onColorBlindClicked(eng::Ref*, int) {}
void LevelLayer::ColorBlindModeCliked() {}

}  // namespace puzzle
