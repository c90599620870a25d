#include "boosts/BoostManager.h"

#include "engine/actions/DelayTime.h"
#include "engine/base/Log.h"

namespace {

constexpr float kExplodeStep = 0.03f;

}  // namespace

BoostManager* BoostManager::getInstance() {
    static BoostManager* instance = new BoostManager();
    return instance;
}

void BoostManager::InitStateAfterNewTurn(Name name, bool force) {
    if (name == NAME_BOMB || name == NAME_FIREBALL || force)
        cannonBoost_ = NAME_NONE;
}

void BoostManager::SetHitCount(bool reset, bool fromCandy) {
    if (fireballEarned_)
        return;
    if (reset) {
        hitCount_ = 0;
        return;
    }
    if (fromCandy && lastShotPlain_) {
        lastShotPlain_ = false;
        return;
    }
    ++hitCount_;
    if (hitCount_ >= kHitsToFireball) {
        fireballEarned_ = true;
        hitCount_ = 0;
    }
}

eng::FiniteTimeAction* BoostManager::CreateFirstExplodeAnimation(Name /*name*/, int /*colour*/,
                                                                 puzzle::Ball* /*ball*/) {
    return eng::DelayTime::create(kExplodeStep);
}

eng::FiniteTimeAction* BoostManager::CreateSecondExplodeAnimation(Name /*name*/) {
    return eng::DelayTime::create(kExplodeStep);
}

bool BoostManager::CheckBombCondition(int combo) {
    if (combo < 10 || bombEarned_)
        return false;
    bombEarned_ = true;
    ENG_LOGW("boosts", "a combo of %d earned the bomb: boost counts are not built yet, none is added", combo);
    return true;
}

void BoostManager::ResetBoostsInNewLevel(bool /*replay*/) {
    bombEarned_ = false;
}

eng::MenuItemSprite* BoostManager::getItem(Name /*name*/) const {
    return nullptr;
}

void BoostManager::SetPositionOfLantern(Name /*name*/, const eng::Vec2& /*point*/) {}

void BoostManager::ForEachBoost(const std::function<void(Name)>& visit) {
    visit(NAME_BOMB);
    visit(NAME_FIREBALL);
}

void BoostManager::BoostClicked(eng::Node* /*layer*/, Name name) {
    ENG_LOGW("boosts", "lantern %d tapped: loading boosts is not built yet", static_cast<int>(name));
}

void BoostManager::SetTutorialShown(Name /*name*/) {}
