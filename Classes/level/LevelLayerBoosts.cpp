/*
 * Runs the two pre-boosts, super aim and super swap, from their buttons beside the cannon to their
 * effect on the layer. A click goes through preBoostClicked, which opens a confirmation bar if the
 * player owns one and the purchase screen if not. The bar's yes button switches the boost on and
 * takes one from the amount kept in UserDefault. Whether a boost is on is held in SharedMembers,
 * from which ActivateBoostsIfNeeded can apply it again. initBoosts and createActiveBoostBar need
 * body_ or bannerHeight_ to be set, and repositionLanterns reads the buttons that initBoosts
 * makes. The colour-blind switch for the balls is handled here too.
 */
#include <cmath>
#include <cstdio>

#include "app/BaseMediaPlayer.h"
#include "app/Settings.h"
#include "board/Ball.h"
#include "board/RezedosNode.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/LevelLayer.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

namespace {

// Sizes and places of the pre-boost controls, as fractions of the cannon body's box (the buttons)
// or of the button (their badges, plus signs and check marks).
constexpr float SUPER_SCALE = 0.13f;
// Distance of each button from the screen's centre, as a part of the cannon body's width. A body
// 400 wide puts them 40 to each side, 80 apart, and each is 0.13 * 400 = 52 wide.
constexpr float SUPER_AND_MY_BALL_DISTANCE = 0.1f;
constexpr float SUPER_POS = 0.5f;
constexpr float AMOUNT_SCALE = 0.45f;
constexpr float AMOUNT_X = 0.1f;
constexpr float AMOUNT_Y = 0.75f;
constexpr float PLUS_SCALE = 0.3f;
constexpr float PLUS_X = 0.75f;
constexpr float PLUS_Y = 0.12f;
constexpr float CHECK_SCALE = 0.37f;
constexpr float CHECK_X = 0.9f;
constexpr float CHECK_Y = 0.12f;
constexpr float ACTIVE_BOOST_BAR_YES_BUTTON_POSITION_X = 0.3f;
constexpr float ACTIVE_BOOST_BAR_NO_BUTTON_POSITION_X = 0.7f;
// Height of the boost lanterns within the cannon body's box, used by repositionLanterns together
// with the sideways distance below.
constexpr float BOOSTS_POS = 0.6f;
constexpr float BOOST_AND_SUPER_DISTANCE = 0.35f;
constexpr float NEXTBALL_SCALE = 0.7f;
constexpr const char* SUPERS_FONT_NAME = "title_font-export.fnt";
constexpr const char* kSuperAimAmountKey = "super_aim_amount";
constexpr const char* kSuperSwapAmountKey = "super_swap_amount";
// What a player owns of each pre-boost as long as nothing is stored under its key.
constexpr int kOwnedPreBoostsDefault = 2;
// The one event code the click handlers act on. The menu callbacks here pass it themselves, since
// a menu item calls back only once it is activated.
constexpr int kTouchEnded = 2;
constexpr int kQuestGameMode = 2;
constexpr int kSuperAimProduct = 18;
constexpr int kSuperSwapProduct = 19;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

void playSound(const char* file) {
    if (members()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

// Read through here wherever an amount matters, so that the same default applies. A first spend
// thus reads 2 and stores 1.
int amountOf(const char* key) {
    return eng::UserDefault::getInstance()->getIntegerForKey(key, kOwnedPreBoostsDefault);
}

// Adds an image to parent, sized by width and placed by fractions of the parent's unscaled content
// size. In a parent 100 wide, a fraction of 0.45 gives an image 90 wide a scale of 0.5. Returns
// null when the image can't be loaded, so callers check.
eng::Sprite* scaledChild(eng::Node* parent, const char* image, float scaleOfParentWidth, float x, float y) {
    eng::Sprite* sprite = eng::Sprite::create(image);
    if (!sprite)
        return nullptr;
    const eng::Size size = parent->getContentSize();
    // The floor of 1 avoids a division by zero for an image without width.
    sprite->setScale(scaleOfParentWidth * size.width / std::max(1.f, sprite->getContentSize().width));
    sprite->setPosition(eng::Vec2(size.width * x, size.height * y));
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

// Builds one button with its amount badge, plus sign and check mark, and hands the parts that
// change later back through parts. The parts are children of the button, so they live only as long
// as it does, and those whose image is missing stay unset.
eng::MenuItemSprite* LevelLayer::makePreBoostButton(const char* image, float x, int tag,
                                                    const char* amountKey, PreBoostParts& parts) {
    const eng::Size body = body_->getBoundingBox().size;
    // Three separate sprites of the same image, because a node can have only one parent and the
    // item takes one for each of its states.
    eng::MenuItemSprite* button = eng::MenuItemSprite::create(
        eng::Sprite::create(image), eng::Sprite::create(image), eng::Sprite::create(image),
        [this](eng::Ref* sender) { preBoostClicked(sender, kTouchEnded); });
    if (!button)
        return nullptr;
    button->setScale(SUPER_SCALE * body.width / std::max(1.f, button->getContentSize().width));
    button->setPosition(eng::Vec2(x, bannerHeight_ + body.height * SUPER_POS));
    button->setTag(tag);
    // The button starts disabled and hidden; building it doesn't yet offer the boost.
    button->setEnabled(false);
    button->setVisible(false);
    const int amount = amountOf(amountKey);
    parts.badge = scaledChild(button, "boost_amount.png", AMOUNT_SCALE, AMOUNT_X, AMOUNT_Y);
    if (parts.badge) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", amount);
        eng::Label* label = eng::Label::createWithBMFont(SUPERS_FONT_NAME, text);
        const eng::Size badge = parts.badge->getContentSize();
        // Fits the number to 0.48 of the badge's height, whatever size the font was made in.
        label->setScale(0.48f * badge.height / std::max(1.f, label->getContentSize().height));
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(eng::Vec2(badge.width / 2.f, badge.height / 2.f));
        parts.badge->addChild(label);
        parts.amount = label;
    }
    parts.plus = scaledChild(button, "plus_boost.png", PLUS_SCALE, PLUS_X, PLUS_Y);
    // The plus invites a purchase, so at first it shows only when none is owned.
    if (parts.plus)
        parts.plus->setVisible(amount < 1);
    if (eng::Sprite* check = scaledChild(button, "claimed_img.png", CHECK_SCALE, CHECK_X, CHECK_Y)) {
        // showPreBoostState finds the check mark by this tag, as it isn't kept in parts.
        check->setTag(kPreBoostCheckTag);
        check->setVisible(false);
    }
    return button;
}

// Places super aim left of the centre and super swap right of it, in one menu.
void LevelLayer::initBoosts() {
    const float centre = eng::Director::getInstance()->getWinSize().width / 2.f;
    const float offset = body_->getBoundingBox().size.width * SUPER_AND_MY_BALL_DISTANCE;
    superAimButton_ = makePreBoostButton("super_aim.png", centre - offset, kSuperAimButtonTag,
                                         kSuperAimAmountKey, superAimParts_);
    superSwapButton_ = makePreBoostButton("swap.png", centre + offset, kSuperSwapButtonTag,
                                          kSuperSwapAmountKey, superSwapParts_);
    std::vector<eng::MenuItemSprite*> items;
    // A button that couldn't be made is left out, so the menu gets no null item.
    for (eng::MenuItemSprite* button : {superAimButton_, superSwapButton_})
        if (button)
            items.push_back(button);
    preBoostMenu_ = eng::Menu::createWithArray(items);
    // With position and anchor at zero, the positions given to the buttons count from the layer's
    // corner.
    preBoostMenu_->setPosition(eng::Vec2());
    preBoostMenu_->setAnchorPoint(eng::Vec2());
    preBoostMenu_->setTag(kPreBoostMenuTag);
    addChild(preBoostMenu_, 8);
}

// Builds the confirmation bar below the screen, with its texts, its yes and no buttons and the
// shade behind it. If the background image is missing, boostBar_ stays null and showActiveBoostBar
// does nothing.
void LevelLayer::createActiveBoostBar() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    boostBar_ = eng::Sprite::create("activate_bg.png");
    if (!boostBar_)
        return;
    const eng::Size bar = boostBar_->getContentSize();
    boostBar_->setScale(window.width / std::max(1.f, bar.width));
    // The centre lies as far below the screen's edge as it will stand above it when open. A bar
    // 200 high with a banner of 50 waits at y = -150 and opens to 150, where it spans 50 to 250,
    // right on top of the banner. The scale must be set first, as the bounding box depends on it.
    boostBar_->setPosition(
        eng::Vec2(window.width / 2.f, -(boostBar_->getBoundingBox().size.height / 2.f) - bannerHeight_));
    addChild(boostBar_, 100);
    barAimText_ = scaledChild(boostBar_, "activate_aim_txt.png", 0.9f, 0.5f, 0.75f);
    barSwapText_ = scaledChild(boostBar_, "activate_swap_txt.png", 0.9f, 0.5f, 0.75f);
    // Both stay hidden until a click chooses one; the yes button later reads that choice back.
    for (eng::Sprite* text : {barAimText_, barSwapText_})
        if (text)
            text->setVisible(false);
    // Makes one bar button, half as high as the bar. The sound name is kept as a pointer by the
    // callback, so the string must outlive the bar.
    auto button = [this, bar](const char* image, float x, int tag, const char* sound) {
        eng::MenuItemSprite* item = eng::MenuItemSprite::create(
            eng::Sprite::create(image), eng::Sprite::create(image), [this, sound](eng::Ref* sender) {
                playSound(sound);
                showActiveBoostBar(sender, kTouchEnded);
            });
        if (!item)
            return item;
        // Sizes are in the bar's unscaled units, since the item becomes its descendant and takes
        // on the bar's scale.
        item->setScale(0.5f * bar.height / std::max(1.f, item->getContentSize().height));
        item->setPosition(eng::Vec2(bar.width * x, bar.height * 0.3f));
        item->setTag(tag);
        return item;
    };
    SharedFiles* files = SharedFiles::getInstance();
    std::vector<eng::MenuItemSprite*> items;
    for (eng::MenuItemSprite* item :
         {button("a_yes_btn.png", ACTIVE_BOOST_BAR_YES_BUTTON_POSITION_X, kBarYesTag,
                 files->GetMenuButtonSound()),
          button("a_no_btn.png", ACTIVE_BOOST_BAR_NO_BUTTON_POSITION_X, kBarNoTag, files->GetCloseBSound())})
        if (item)
            items.push_back(item);
    eng::Menu* menu = eng::Menu::createWithArray(items);
    menu->setPosition(eng::Vec2());
    boostBar_->addChild(menu);
    barShade_ = eng::LayerColor::create(eng::Color4B{0, 0, 0, 170});
    barShade_->setOpacity(0);
    // Hidden while clear, so the closed bar costs no full-screen fill in a frame.
    barShade_->setVisible(false);
    // One step below the bar's order of 100, so the shade darkens what lies behind the bar but not
    // the bar itself.
    addChild(barShade_, 99);
}

// Entry point for both pre-boost buttons. The sender's tag tells which one was clicked; a sender
// that is no node gets tag 0 and matches neither.
void LevelLayer::preBoostClicked(eng::Ref* sender, int event) {
    if (event != kTouchEnded)
        return;
    // In arcade mode clicks are dropped without a sound until the mode is ready.
    if (mode_ && dynamic_cast<ArcadeRezedosMode*>(mode_) && !modeReady_)
        return;
    playSound(SharedFiles::getInstance()->GetMenuButtonSound());
    // With the bar open a click still sounds but does nothing more; otherwise the null sender
    // below would slide the bar shut as if it were opening.
    if (boostBarOpen_)
        return;
    auto* node = dynamic_cast<eng::Node*>(sender);
    const int tag = node ? node->getTag() : 0;
    if (tag == kSuperSwapButtonTag) {
        if (paused_ || members()->superSwapActive)
            return;
        // The swap text must be on show before the bar opens, because the bar decides by the
        // visible text what to spend.
        if (amountOf(kSuperSwapAmountKey) >= 1) {
            if (barAimText_)
                barAimText_->setVisible(false);
            if (barSwapText_)
                barSwapText_->setVisible(true);
            showActiveBoostBar(nullptr, kTouchEnded);
        } else {
            OpenPurchase(kSuperSwapProduct);
        }
    } else if (tag == kSuperAimButtonTag && !paused_) {
        changeSuperAimBtnAsSwitch();
    }
}

// The super aim side of a click: nothing if it is already on, the purchase screen if none is
// owned, else the bar with the aim text.
void LevelLayer::changeSuperAimBtnAsSwitch() {
    if (members()->GetIsSuperAimActive())
        return;
    if (amountOf(kSuperAimAmountKey) < 1) {
        OpenPurchase(kSuperAimProduct);
        return;
    }
    if (barAimText_)
        barAimText_->setVisible(true);
    if (barSwapText_)
        barSwapText_->setVisible(false);
    showActiveBoostBar(nullptr, kTouchEnded);
}

// Opens and closes the confirmation bar. A null sender opens it; a bar button closes it, and the
// yes button also switches the chosen boost on first.
void LevelLayer::showActiveBoostBar(eng::Ref* sender, int event) {
    if (event != kTouchEnded || !boostBar_)
        return;
    SharedFiles* files = SharedFiles::getInstance();
    if (!sender) {
        barShade_->setVisible(true);
        barShade_->runAction(eng::FadeTo::create(0.2f, 100));
        boostBarOpen_ = true;
        playSound(files->GetSmallSwishInSound());
    } else {
        auto* node = dynamic_cast<eng::Node*>(sender);
        if (node && node->getTag() == kBarYesTag) {
            eng::UserDefault* store = eng::UserDefault::getInstance();
            // The text on show says which pre-boost the player agreed to spend.
            const bool swap = barAimText_ && !barAimText_->isVisible();
            const char* key = swap ? kSuperSwapAmountKey : kSuperAimAmountKey;
            if (swap)
                superSwapActive(true, false);
            else
                superAimActive(true, false);
            // One is taken off only on this confirmed path, and the flush writes it out at once,
            // so the spent boost isn't given back if the game ends abruptly. With 2 owned, 1 is
            // stored.
            store->setIntegerForKey(key, amountOf(key) - 1);
            store->flush();
        }
        barShade_->runAction(eng::Sequence::create({eng::FadeTo::create(0.2f, 0), eng::Hide::create()}));
        boostBarOpen_ = false;
        playSound(files->GetSmallSwishOutSound());
    }
    // Both directions use the same step: the sign of y flips, so -150 becomes 150 and the next
    // call brings it back. This holds only if the bar rests at one of the two places when the call
    // comes.
    const eng::Vec2 at = boostBar_->getPosition();
    boostBar_->runAction(eng::MoveTo::create(0.1f, eng::Vec2(at.x, -at.y)));
}

// Switches a button between its two looks: with off set the badge shows and the check mark is
// hidden, without it the reverse. Parts that are missing are passed over.
void LevelLayer::showPreBoostState(eng::MenuItemSprite* button, const PreBoostParts& parts, bool off) {
    for (eng::Node* node : {static_cast<eng::Node*>(parts.plus), static_cast<eng::Node*>(parts.badge)})
        if (node)
            node->setVisible(off);
    if (button)
        if (eng::Node* check = button->getChildByTag(kPreBoostCheckTag))
            check->setVisible(!off);
}

// Switches super aim on, or off when off is true. The stored amount isn't touched here, so the
// call can be repeated for a boost already paid for.
void LevelLayer::superAimActive(bool sound, bool off) {
    SharedMembers* m = members();
    m->SetIsSuperAimActive(!off);
    if (sound)
        playSound(SharedFiles::getInstance()->GetSuperAimSound());
    if (!off) {
        // The saved setting and the layer's own copy change together, so aiming uses the laser
        // dots from now on.
        classic::Settings::getInstance()->SetPuzzleAimingMethod(classic::EAIM_LASER_DOTS);
        aimingMethod_ = classic::EAIM_LASER_DOTS;
    }
    showPreBoostState(superAimButton_, superAimParts_, off);
}

// Switches super swap on, or off when off is true. When on, a third ball joins the cannon and
// shares the next ball's place; when off, that ball goes and the next ball returns to its original
// place.
void LevelLayer::superSwapActive(bool sound, bool off) {
    SharedMembers* m = members();
    m->superSwapActive = !off;
    // The arrow stays null if its parent or the arrow itself isn't in the layer; the steps below
    // then leave it out.
    eng::Node* arrow = nullptr;
    if (eng::Node* arrows = getChildByTag(SWAP_ARROWS_FOTHER_TAG))
        arrow = arrows->getChildByTag(SWAP_ARROWS_TAG);
    eng::Node* next = nextBall_ ? nextBall_->GetSprite() : nullptr;
    if (!off) {
        if (sound)
            playSound(SharedFiles::getInstance()->GetSuperSwapSound());
        // Clears the mark of an earlier activation, so that repeated calls don't pile up nodes
        // under one tag.
        removeChildByTag(SUPER_SWAP_CANNON_TAG);
        eng::Sprite* mark = eng::Sprite::create("super_swap_cannon.png");
        if (mark && next) {
            const float d = static_cast<float>(m->ballSize);
            // The mark is made two balls wide, and the offsets of both balls below are fractions
            // of its box.
            mark->setScale(2.f * d / std::max(1.f, mark->getContentSize().width));
            mark->setPosition(next->getPosition());
            mark->setTag(SUPER_SWAP_CANNON_TAG);
            addChild(mark, 3);
            const eng::Vec2 at = mark->getPosition();
            const eng::Size size = mark->getBoundingBox().size;
            // The two balls go to opposite sides of the mark's centre. With a mark of 160 by 160
            // at (300, 200), the next ball moves to (273.76, 225.6) and the third to (326.24,
            // 174.4).
            next->setPosition(eng::Vec2(at.x - 0.164f * size.width, at.y + 0.16f * size.height));
            afterNextBallPos_ = eng::Vec2(at.x + 0.164f * size.width, at.y - 0.16f * size.height);
            // An earlier third ball leaves its node before reset lets go of it below.
            if (afterNextBall_ && cannonBallsNode_)
                cannonBallsNode_->removeRezedo(afterNextBall_.get());
            // The third ball is smaller than a board ball: at ballSize 80 it is 80 * 0.7 * 0.9 =
            // 50.4.
            const float size3 = d * NEXTBALL_SCALE * 0.9f;
            afterNextBall_.reset(
                new Ball(world_.get(), afterNextBallPos_.x, afterNextBallPos_.y, size3, size3, COLOR_NONE));
            afterNextBall_->release();
            afterNextBall_->GetSprite()->setPosition(afterNextBallPos_);
            // Turned only after its box was measured, because a rotation changes the bounding box
            // and with it the offsets above.
            mark->setRotation(90.f);
            afterNextBall_->SetColor(GetNewColor());
            afterNextBall_->updateSprite();
            if (cannonBallsNode_)
                cannonBallsNode_->addRezedo(afterNextBall_.get());
            if (arrow) {
                const eng::Vec2 a = afterNextBall_->GetSprite()->getPosition();
                const eng::Vec2 b = next->getPosition();
                // Midway between the two balls, which in the example above is the mark's centre,
                // (300, 200).
                arrow->setPosition(eng::Vec2((a.x + b.x) / 2.f, (a.y + b.y) / 2.f));
            }
            // The mark isn't shown; its box has served to place the balls, and the other branch
            // finds it by its tag and removes it.
            mark->setVisible(false);
        }
    } else {
        // Must come before the arrow is placed, which copies the next ball's position.
        if (next)
            next->setPosition(nextBallOrigPos_);
        if (arrow && next)
            arrow->setPosition(next->getPosition());
        if (eng::Node* mark = getChildByTag(SUPER_SWAP_CANNON_TAG)) {
            mark->setVisible(false);
            mark->removeFromParent();
        }
        if (afterNextBall_) {
            // The ball leaves its node and its sprite leaves the scene while the pointer is still
            // valid; only then is the reference dropped.
            if (cannonBallsNode_)
                cannonBallsNode_->removeRezedo(afterNextBall_.get());
            afterNextBall_->GetSprite()->removeFromParent();
            afterNextBall_.reset(nullptr);
        }
    }
    showPreBoostState(superSwapButton_, superSwapParts_, off);
}

// Applies boosts that SharedMembers already marks as on to this layer, silently and without
// spending any. Super aim is left out in the quest game mode, super swap is not.
void LevelLayer::ActivateBoostsIfNeeded() {
    SharedMembers* m = members();
    if (m->superSwapActive)
        superSwapActive(false, false);
    if (m->gameMode != kQuestGameMode && m->GetIsSuperAimActive())
        superAimActive(false, false);
}

// Switches on super aim alone, with its sound, and takes nothing from the stored amount.
void LevelLayer::turnOnSuperSwapAndSuperAim() {
    superAimActive(true, false);
}

// Places the bomb's lantern left and the fireball's right of the cannon controls. The replay and
// next-level marks are used up here: each one skips a single call.
void LevelLayer::repositionLanterns() {
    SharedMembers* m = members();
    // A replayed or next level keeps the lanterns where they stand.
    if (m->replayLevel) {
        m->replayLevel = false;
        return;
    }
    if (m->nextLevel) {
        m->nextLevel = false;
        return;
    }
    const eng::Size body = body_->getBoundingBox().size;
    const int y = static_cast<int>(bannerHeight_ + body.height * BOOSTS_POS);
    int bombX = 0;
    int fireballX = 0;
    // Both buttons must be visible to serve as anchors. With a body 400 wide and buttons at 260
    // and 340, the spread of 140 puts the bomb at 120 and the fireball at 480. Around the cannon
    // ball alone, at 300, they stand at 160 and 440.
    if (superAimButton_ && superSwapButton_ && superAimButton_->isVisible() &&
        superSwapButton_->isVisible()) {
        bombX = static_cast<int>(superAimButton_->getPositionX());
        fireballX = static_cast<int>(superSwapButton_->getPositionX());
    } else if (myBall_) {
        bombX = fireballX = static_cast<int>(myBall_->GetSprite()->getPositionX());
    }
    const int spread = static_cast<int>(BOOST_AND_SUPER_DISTANCE * body.width);
    bombX -= spread;
    fireballX += spread;
    BoostManager* boosts = BoostManager::getInstance();
    boosts->ForEachBoost([&](Name name) {
        // Boosts other than these two get x = 0, at the same height.
        const int x = name == NAME_BOMB ? bombX : (name == NAME_FIREBALL ? fireballX : 0);
        boosts->SetPositionOfLantern(name, eng::Vec2(static_cast<float>(x), static_cast<float>(y)));
    });
}

void LevelLayer::onColorBlindClicked(eng::Ref* sender, int event) {
    if (event != kTouchEnded)
        return;
    classic::Settings* settings = classic::Settings::getInstance();
    // The setting changes first because both the button's highlight and ColorBlindModeCliked read
    // it back.
    settings->SetColorblind(!settings->GetColorblind());
    if (auto* button = dynamic_cast<eng::ui::Widget*>(sender))
        button->setHighlighted(settings->GetColorblind());
    ColorBlindModeCliked();
}

// Brings the balls in line with the current setting, without changing it. Board cells may hold
// null and are then skipped.
void LevelLayer::ColorBlindModeCliked() {
    const bool on = classic::Settings::getInstance()->GetColorblind();
    for (const auto& [row, cells] : board_)
        for (const auto& [col, ball] : cells)
            if (ball)
                ball->SetColorBlind(on);
    // The third cannon ball counts only while super swap is on.
    for (Ball* ball :
         {nextBall_.get(), myBall_.get(), members()->superSwapActive ? afterNextBall_.get() : nullptr})
        if (ball)
            ball->SetColorBlind(on);
}

}  // namespace puzzle
