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

void BoostManager::BoosterPurchase(int name, int type, int amount, int /*unused*/) {
    if (name == NAME_FIREBALL && type == TYPE_LEVEL && amount > 0)
        levelFireballs_ += amount;
    ENG_LOGI("boosts", "boost %d bought (%d, type %d): counts are not built yet", name, amount, type);
}

void BoostManager::ResetBoostsInNewLevel(bool undo) {
    if (!undo)
        levelFireballs_ = 0;
}
