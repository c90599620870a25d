/*
 * Builds the menu that holds the level's boost lanterns and the swap arrow, filters taps on them
 * and runs the boost purchase popup. A lantern tap passes through OnBoostClicked to BoostManager,
 * while the arrow calls the mode's swap directly. OpenPurchase keeps one popup for reuse; a
 * purchase it reports goes through BuyBoost to TransactionStatusChanged, the same method that
 * takes the store's results. That method closes the popup on success and opens an error popup on
 * failure.
 */
#include "board/Ball.h"
#include "board/LevelInitializer.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "boosts/PurchaseBoostPopup.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "popups/PopUpManager.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

namespace {

constexpr float SWAPARROW_SCALE = 1.5f;

}  // namespace

void ArcadeLevelLayer::initLanternMenu() {
    // The lanterns of the level's boosts and the swap arrow share one menu.
    eng::Menu* menu = eng::Menu::create();
    // The menu sits at the layer's origin with a zero anchor, so a position in the layer's
    // coordinates can be given to a menu item unchanged.
    menu->setPosition(eng::Vec2());
    menu->setAnchorPoint(eng::Vec2());
    addChild(menu, 1);
    lanternMenu_ = menu;
    BoostManager* boosts = BoostManager::getInstance();
    const float bodyHeight = body_->getBoundingBox().size.height;
    // Without a level no lantern is built, but the arrow below still is.
    if (level_)
        for (Name name : level_->GetActiveBoosts())
            boosts->buildGUI(name, menu, bodyHeight,
                             [this](eng::Ref* sender) { OnBoostClicked(sender, false); });
    eng::MenuItemSprite* arrow = eng::MenuItemSprite::create(
        eng::Sprite::create("swap_arrow.png"), eng::Sprite::create("swap_arrow.png"), [this](eng::Ref*) {
            // Both conditions are read at the tap, not when the arrow is built, so a mode created
            // later is picked up.
            if (!menuOpen_ && arcadeMode_)
                arcadeMode_->swap();
        });
    if (!arrow)
        return;
    const float d = static_cast<float>(SharedMembers::getInstance()->ballSize);
    // The arrow becomes 1.5 ball sizes wide whatever its image size: ball size 60 and an image 120
    // wide give 60 * 1.5 / 120 = 0.75. The lower bound of 1 keeps an empty image from dividing by
    // zero.
    arrow->setScale(d * SWAPARROW_SCALE / std::max(1.f, arrow->getContentSize().width));
    arrow->setTag(SWAP_ARROWS_TAG);
    arrow->setPosition(nextBall_ ? nextBall_->GetSprite()->getPosition() : nextBallOrigPos_);
    arrow->runAction(eng::RepeatForever::create(eng::RotateBy::create(4.f, 360.f)));
    // Two endless actions run side by side. One pulse takes 0.7 + 0.5 + 0.7 + 0.1 = 2 seconds, so
    // the 4 second turn above spans two pulses.
    arrow->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::FadeTo::create(0.7f, 255),
        eng::DelayTime::create(0.5f),
        eng::FadeTo::create(0.7f, 0),
        eng::DelayTime::create(0.1f),
    })));
    menu->addChild(arrow, 3);
    menu->setTag(SWAP_ARROWS_FOTHER_TAG);
}

void ArcadeLevelLayer::OnBoostClicked(eng::Ref* sender, bool /*unused*/) {
    // A tap is dropped without any feedback here when a condition fails. This first check also
    // guards arcadeMode_, which must exist before its moves are read.
    if (outOfMovesPopUpIsOpen() || !arcadeMode_ || arcadeMode_->GetCurrentMoves() < 1)
        return;
    BoostManager* boosts = BoostManager::getInstance();
    if (boosts->CheckISBlocked() || !isMyBallOnCannon())
        return;
    // A bucket bomb already in the cannon bars boosts, as does a mode that is not ready or a
    // paused level.
    if ((myBall_ && myBall_->GetColor() == COLOR_BUCKET_BOMB) || !modeReady_ || paused_)
        return;
    auto* item = dynamic_cast<eng::MenuItemSprite*>(sender);
    lastBoostItem_ = item;
    // The item's tag is the boost's Name. A sender of another type makes the cast null, and
    // NAME_NONE is passed instead.
    boosts->BoostClicked(this, static_cast<Name>(item ? item->getTag() : NAME_NONE));
    // Goes over the boosts by name and skips those without an object, so the mark is not limited
    // to the boost just tapped.
    boosts->ForEachBoost([boosts](Name name) {
        if (NewBoost* boost = boosts->GetBoost(name))
            boost->SetTutorialShown();
    });
}

void ArcadeLevelLayer::OpenPurchase(int product) {
    if (outOfMovesPopUpIsOpen())
        return;
    // The popup is created on first use. Later calls reuse it, which is why setProduct below runs
    // each time and not only on creation.
    if (!purchasePopup_) {
        PurchaseBoostPopup* popup = PurchaseBoostPopup::Create(
            this, POPUP_HORIZONTAL, product, [] {}, [this](int bought) { BuyBoost(bought); }, "level", 0,
            nullptr);
        // purchasePopup_ stays empty here, so the next call tries to create the popup again.
        if (!popup) {
            ENG_LOGW("level", "no boost purchase popup: product %d is not offered", product);
            return;
        }
        purchasePopup_.reset(popup);
    }
    purchasePopup_->setProduct(product);
    PopUpManager::getInstance()->Push(EArcadeLevel, purchasePopup_.get());
}

void ArcadeLevelLayer::BuyBoost(int product) {
    // The purchase popup closes itself after reporting; the report closes it first, with its
    // preset callback (the coins bar slides out), and a second close does nothing.
    TransactionStatusChanged(product, TRANSACTION_PURCHASED);
}

void ArcadeLevelLayer::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    // The base class gets every result first, including those for the products that this method
    // then leaves alone.
    LevelLayer::TransactionStatusChanged(product, status);
    // The store's own products are the store's to answer.
    if ((product >= 9 && product <= 13) || (product >= 22 && product <= 24) ||
        (product >= 48 && product <= 59))
        return;
    // The popup in question: the boost purchase popup while it shows. The scene opens no other
    // purchase popup, so with it closed a result only logs.
    BasePopUp* popup = purchasePopup_ && purchasePopup_->isOpen() ? purchasePopup_.get() : nullptr;
    switch (status) {
        case TRANSACTION_PURCHASING:
            ENG_LOGI("level", "Transaction: Purchasing %d", product);
            break;
        case TRANSACTION_FAILED: {
            // The error popup is this layer's child: it never outlives it.
            const bool boostPopupShowed = popup != nullptr;
            openErrorPopup("Purchase Failed", "Please try again later", [this, boostPopupShowed] {
                if (boostPopupShowed)
                    BuyBoostClosed();
            });
            ENG_LOGI("level", "Transaction: Failed %d", product);
            break;
        }
        // Cancelling leaves the purchase popup as it is, so the player can try again from it.
        case TRANSACTION_CANCELLED:
            ENG_LOGI("level", "Transaction: Cancelled %d", product);
            break;
        case TRANSACTION_PURCHASED:
            if (popup)
                popup->CloseWithPresetCallback();
            break;
        default:
            break;
    }
}

bool ArcadeLevelLayer::outOfMovesPopUpIsOpen() const {
    return outOfMovesPopup_ && outOfMovesPopup_->isOpen();
}

}  // namespace puzzle
