// The level scene's boost controls and bucket hooks, least bodies until the scene's own are built.
#include "board/Ball.h"
#include "board/LevelInitializer.h"
#include "board/SharedMembers.h"
#include "boosts/BucketManager.h"
#include "boosts/PurchaseBoostPopup.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "level/ArcadeLevelLayer.h"
#include "popups/PopUpManager.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

namespace {

// The bucket bomb's colour code on the cannon.
constexpr int kBucketBombColour = 995;

}  // namespace

void LevelLayer::superAimActive(bool /*sound*/, bool off) {
    SharedMembers::getInstance()->SetIsSuperAimActive(!off);
}

void LevelLayer::superSwapActive(bool /*sound*/, bool off) {
    SharedMembers::getInstance()->superSwapActive = !off;
}

void ArcadeLevelLayer::OpenPurchase(int product) {
    if (!purchasePopup_) {
        PurchaseBoostPopup* popup = PurchaseBoostPopup::Create(
            this, POPUP_HORIZONTAL, product, [] {}, [this](int bought) { BuyBoost(bought); }, "level", 0,
            nullptr);
        if (!popup) {
            ENG_LOGW("level", "no boost purchase popup: product %d is not offered", product);
            return;
        }
        purchasePopup_.reset(popup);
    }
    purchasePopup_->setProduct(product);
    PopUpManager::getInstance()->Push(EArcadeLevel, purchasePopup_.get());
}

void ArcadeLevelLayer::handleBucketAnimationCallback(eng::Armature* armature, eng::MovementEventType type,
                                                     const std::string& movement) {
    if (!armature)
        return;
    if (type == eng::MovementEventType::Start) {
        armature->setVisible(true);
        return;
    }
    if (type != eng::MovementEventType::Complete)
        return;
    armature->setVisible(false);
    if (movement == "claim") {
        armature->getAnimation()->play("center", -1, 0);
        return;
    }
    if (movement != "center" || !myBall_)
        return;
    myBall_->SetColor(kBucketBombColour);
    myBall_->updateSprite();
    BucketManager* bucket = BucketManager::getInstance();
    SetBucketBombRotationAndAim(true);
    if (bucket->IsBucketActive())
        bucket->SetJustReceivedBucketBomb(false);
    if (arcadeMode_) {
        arcadeMode_->SetIfTouched(false);
        arcadeMode_->SetCurrentMoves(arcadeMode_->GetCurrentMoves() + 1);
    }
}

}  // namespace puzzle
