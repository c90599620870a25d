#include "level/ArcadeLevelLayer.h"

namespace puzzle {

void ArcadeLevelLayer::OnBoostClicked(eng::Ref*, bool) {}
void ArcadeLevelLayer::OpenPurchase(int) {}
void ArcadeLevelLayer::BuyBoost(int) {}

bool ArcadeLevelLayer::outOfMovesPopUpIsOpen() const {
    return false;
}

}  // namespace puzzle
