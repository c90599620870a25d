#include "board/Ball.h"
#include "engine/armature/Armature.h"
#include "level/LevelLayer.h"
#include "rules/BaseRezedosMode.h"

namespace puzzle {

void LevelLayer::DrawCombo(int) {}

void LevelLayer::DrawMagicTime() {}

void LevelLayer::hideArmatureCallbackListener(eng::Armature* armature, eng::MovementEventType type,
                                              const std::string& /*movement*/) {
    if (armature && type == eng::MovementEventType::Complete)
        armature->setVisible(false);
}

void LevelLayer::runMainAnimation(eng::Armature*) {}

void LevelLayer::SwitchCannon(const std::string& image, std::function<void()> done) {
    cannonImage_ = image;
    if (done)
        done();
}

void LevelLayer::SwitchEyesight(const std::string&) {}

void LevelLayer::HideTutorialArrows() {}

eng::Vec2 LevelLayer::GetCottonPosition() {
    // No cotton holder: a shot from here starts at the ball's own position.
    return eng::Vec2(-1.f, -1.f);
}

void LevelLayer::HideCottonFromCannon() {}

void LevelLayer::runExplodeColorBombAnimation(Ball*, int, bool) {}
void LevelLayer::runExplodeMiniBombAnimation(Ball*) {}
void LevelLayer::runExplodeCandyAnimation(Ball*, int) {}

}  // namespace puzzle
