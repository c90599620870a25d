#include "board/Ball.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

namespace {

constexpr float SWAPARROW_SCALE = 1.5f;

}  // namespace

void ArcadeLevelLayer::createSwapArrows() {
    eng::MenuItemSprite* arrow = eng::MenuItemSprite::create(
        eng::Sprite::create("swap_arrow.png"), eng::Sprite::create("swap_arrow.png"), [this](eng::Ref*) {
            if (!menuOpen_ && arcadeMode_)
                arcadeMode_->swap();
        });
    if (!arrow)
        return;
    const float d = static_cast<float>(SharedMembers::getInstance()->ballSize);
    arrow->setScale(d * SWAPARROW_SCALE / std::max(1.f, arrow->getContentSize().width));
    arrow->setTag(SWAP_ARROWS_TAG);
    arrow->setPosition(nextBall_ ? nextBall_->GetSprite()->getPosition() : nextBallOrigPos_);
    arrow->runAction(eng::RepeatForever::create(eng::RotateBy::create(4.f, 360.f)));
    arrow->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::FadeTo::create(0.7f, 255),
        eng::DelayTime::create(0.5f),
        eng::FadeTo::create(0.7f, 0),
        eng::DelayTime::create(0.1f),
    })));
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(eng::Vec2());
    menu->setAnchorPoint(eng::Vec2());
    menu->addChild(arrow, 3);
    menu->setTag(SWAP_ARROWS_FOTHER_TAG);
    addChild(menu, 1);
}

void ArcadeLevelLayer::OnBoostClicked(eng::Ref* sender, bool /*unused*/) {
    if (outOfMovesPopUpIsOpen() || !arcadeMode_ || arcadeMode_->GetCurrentMoves() < 1)
        return;
    BoostManager* boosts = BoostManager::getInstance();
    if (boosts->CheckISBlocked() || !isMyBallOnCannon())
        return;
    if ((myBall_ && myBall_->GetColor() == COLOR_BUCKET_BOMB) || !modeReady_ || paused_)
        return;
    auto* item = dynamic_cast<eng::MenuItemSprite*>(sender);
    lastBoostItem_ = item;
    boosts->BoostClicked(this, static_cast<Name>(item ? item->getTag() : NAME_NONE));
    boosts->ForEachBoost([boosts](Name name) { boosts->SetTutorialShown(name); });
}

void ArcadeLevelLayer::OpenPurchase(int product) {
    if (outOfMovesPopUpIsOpen())
        return;
    ENG_LOGW("level", "the boost purchase popup is not built yet: product %d cannot be bought here", product);
}

void ArcadeLevelLayer::BuyBoost(int product) {
    ENG_LOGW("level", "boost product %d bought: the purchase's result is not handled yet", product);
}

bool ArcadeLevelLayer::outOfMovesPopUpIsOpen() const {
    return false;
}

}  // namespace puzzle
