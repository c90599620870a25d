// The level scene's offers during play: the extra-moves button and the rewarded-video present.

#include <algorithm>

#include "app/SharedMethods.h"
#include "board/SharedMembers.h"
#include "economy/Monetizing.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

namespace {

// A fraction of the body's width: with a body 1000 wide and art 300 wide the scale is 0.5, so the
// button is drawn 150 wide.
constexpr float kExtraShotsWidthOfBody = 0.15f;
constexpr float EXTRA_MOVES_Y_OFFSET = 0.f;
// Counted in ball sizes from the body's top edge, negative being below it: with a ball of 60 the
// present sits 30 under the edge. It applies only when there is no extra-moves button to give the
// place.
constexpr float PRESENT_Y = -0.5f;
constexpr int kExtraShotsProduct = 1;

}  // namespace

// Builds the button hidden and disabled. extraShotsButton_ is set only at the end, and the other
// methods test it for null, so missing art leaves a level that plays on without the button.
void ArcadeLevelLayer::initExtraSoots() {
    eng::MenuItemSprite* button = eng::MenuItemSprite::create(
        eng::Sprite::create("extra_rezedo_btn.png"), eng::Sprite::create("extra_rezedo_btn.png"),
        [this](eng::Ref*) { OpenPurchase(kExtraShotsProduct); });
    if (!button) {
        ENG_LOGW("level", "no extra-moves button: \"extra_rezedo_btn.png\" is missing");
        return;
    }
    const eng::Rect body = body_->getBoundingBox();
    button->setScale(kExtraShotsWidthOfBody * body.size.width /
                     std::max(1.f, button->getContentSize().width));
    // Read after setScale, because the bounding box follows the scale while the content size does
    // not.
    const float height = button->getBoundingBox().size.height;
    button->setPosition(eng::Vec2(0.8f * body.getMaxX(),
                                  body.size.height + height * (1.f + EXTRA_MOVES_Y_OFFSET) + bannerHeight_));
    button->setTag(0);
    button->setVisible(false);
    button->setEnabled(false);
    if (eng::Label* label = eng::Label::createWithBMFont("title_font-export.fnt", "+10")) {
        // The unscaled size is right here: the label lives in the button's own coordinates and
        // shrinks along with it.
        const eng::Size size = button->getContentSize();
        label->setPosition(eng::Vec2(size.width / 2.f, size.height / 2.f));
        button->addChild(label);
    }
    eng::Menu* menu = eng::Menu::create({button});
    menu->setPosition(eng::Vec2());
    addChild(menu, 4);
    extraShotsButton_ = button;
}

void ArcadeLevelLayer::ShowExtraShotsButton() {
    setExtraShotsButtonShown(true);
}

void ArcadeLevelLayer::HideExtraShotsButton() {
    setExtraShotsButtonShown(false);
}

void ArcadeLevelLayer::setExtraShotsButtonShown(bool shown) {
    if (!extraShotsButton_)
        return;
    extraShotsButton_->setVisible(shown);
    extraShotsButton_->setEnabled(shown);
}

// Offers the present once the moves left are down to the configured start: with a start of 5, it
// can come at 5 moves but not at 6. A present already given, or one still on the layer under the
// "present_menu" tag, stops a second.
void ArcadeLevelLayer::ActivePresentRVForMoves() {
    Monetizing* monetizing = Monetizing::getInstance();
    // The mode's own count: the display's is only kept from the first move on.
    const int movesLeft = arcadeMode_ ? arcadeMode_->GetCurrentMoves() : movesLeft_;
    if (movesLeft > monetizing->getStartPresentMove() || monetizing->getPresentGiven() ||
        getChildByTag(SharedMethods::GenerateTagByName("present_menu")))
        return;
    const eng::Rect body = body_->getBoundingBox();
    const float d = static_cast<float>(SharedMembers::getInstance()->ballSize);
    eng::Vec2 position(0.8f * body.getMaxX(), body.getMaxY() + PRESENT_Y * d);
    // A negative presentY_ means not worked out yet. It is taken from the button once and kept,
    // since the button then moves up, and measuring it again would lift the present higher with
    // each offer. With the button's top at 1000 the present goes to 900, and a button 100 high
    // moves to 1010.
    if (extraShotsButton_) {
        // The present takes the extra-moves button's place, and the button moves up over it.
        if (presentY_ < 0.f)
            presentY_ = extraShotsButton_->getBoundingBox().getMaxY() * 0.9f;
        position.y = presentY_;
        const float height = extraShotsButton_->getBoundingBox().size.height;
        extraShotsButton_->runAction(eng::MoveTo::create(
            0.2f, eng::Vec2(extraShotsButton_->getPositionX(), presentY_ + 1.1f * height)));
    }
    monetizing->createPresentButton(this, &position, true);
}

}  // namespace puzzle
