#include "level/ArcadeLevelLayer.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

void ArcadeLevelLayer::SwitchCannon(const std::string& image, std::function<void()> done) {
    LevelLayer::SwitchCannon(image, [this, done = std::move(done)] {
        if (mode_)
            mode_->SetIfTouched(false);
        if (done)
            done();
    });
}

void ArcadeLevelLayer::SetWhiteBackground() {}
void ArcadeLevelLayer::handleBucketAnimationCallback(eng::Armature*, eng::MovementEventType,
                                                     const std::string&) {}
void ArcadeLevelLayer::SetBucketBombRotationAndAim(bool) {}
void ArcadeLevelLayer::BucketBombWasShot() {}

}  // namespace puzzle
