/*
 * Fills in the hooks of the shared event map for a ten-level map with two prize chests. The stored
 * level, read through heroLevel(), decides the state of the buttons, the title, the end of the
 * event and which chest is paid. After a build, afterBuild either opens the completion popup for
 * an unpaid chest or serves a stored request to reopen the pre-level popup. The popup's collect
 * leads to OkClicked, which pays, clears the stored flag, rebuilds the buttons and plays the chest
 * opening. The flag is kept in UserDefault, so a prize left uncollected is offered again on the
 * next build.
 */
#include "map/ZavaviRiraMapLayer.h"

#include <algorithm>

#include "app/GenericAnimations.h"
#include "app/WeakRef.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"

namespace {

constexpr const char* kPending = "zavavi_rira_show_animation";
// Indexed by level - 1: level 1 stands at {550, 150} and level 10 at {752, 1136}. A change of
// kLevels needs a matching change here.
constexpr eng::Vec2 kButtonPlaces[ZavaviRiraMapLayer::kLevels] = {
    {550, 150}, {800, 280}, {824, 455}, {639, 550}, {384, 550},
    {157, 650}, {176, 885}, {368, 950}, {606, 990}, {752, 1136}};

// A key that was never written counts as false, so no popup opens before a chest is won.
bool pending() {
    return eng::UserDefault::getInstance()->getBoolForKey(kPending, false);
}

// Works as the number of levels passed, so the level to play is this value plus one. With 4
// stored, levels 1 to 4 are passed and level 5 is the current one.
int heroLevel() {
    return puzzle::SharedMembers::getInstance()->GetCurLevelOfZavaviRira();
}

}  // namespace

ZavaviRiraMapLayer* ZavaviRiraMapLayer::create() {
    return createWith(new ZavaviRiraMapLayer());
}

// When create() gives null the scene is still returned, only without a layer.
eng::Scene* ZavaviRiraMapLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (ZavaviRiraMapLayer* layer = create())
        scene->addChild(layer);
    return scene;
}

// Returns a reference, so the value is a function-local static: built on the first call and valid
// for the rest of the run.
const puzzle::EventMapLayer::Look& ZavaviRiraMapLayer::look() const {
    static const Look kLook{"ZavaviRiraMap",
                            3,
                            CHALLENGE_ZAVAVI_RIRA,
                            "challenge_map_trail_heroes.jpg",
                            "medals_panel_heroes.png",
                            0.35f,
                            {0.07f, 0.05f},
                            0.57f,
                            {0.45f, 0.64f},
                            1.2f,
                            0.55f};
    return kLook;
}

// buildProgress looks its chest pictures up by frame name, so these sheets have to be in the cache
// before it runs.
void ZavaviRiraMapLayer::loadSheets() {
    for (const char* sheet : {"heroes_level_btns.plist", "Chest1.plist", "Chest2.plist", "Chest3.plist"})
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

// Places both chests on the map node rather than on the panel, with sizes and positions given as
// fractions of the map. A chest that could not be made stays null, which runChestAnimation
// accepts.
void ZavaviRiraMapLayer::buildProgress(eng::Node* /*panel*/) {
    const eng::Size size = mapSize();
    auto chest = [&](const char* image, float width, eng::Vec2 at) -> eng::Sprite* {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(image);
        // The name is tried as a sheet frame first, then as a picture file of its own.
        if (!sprite)
            sprite = eng::Sprite::create(image);
        if (!sprite || !mapNode_)
            return nullptr;
        // Scales the picture to a fraction of the map's width: on a map 1000 wide, a picture 200
        // wide with width 0.3 gets scale 1.5. The floor of 1 prevents a division by zero for an
        // empty picture.
        sprite->setScale(size.width * width / std::max(1.f, sprite->getContentSize().width));
        sprite->setPosition(eng::Vec2(size.width * at.x, size.height * at.y));
        mapNode_->addChild(sprite, 10);
        return sprite;
    };
    goldChest_ = chest("chest_closed_gold_heroes.png", 0.3f, {0.45f, 0.82f});
    silverChest_ = chest("chest_closed_silver_heroes.png", 0.15f, {0.35f, 0.42f});
}

// Can be called again at any time after the menu exists: the old buttons are removed first, so a
// rebuild leaves no duplicates.
void ZavaviRiraMapLayer::addLevelItems() {
    if (!levelMenu_)
        return;
    levelMenu_->removeAllChildren();
    const int level = heroLevel();
    for (int i = 1; i <= kLevels; ++i) {
        // With heroLevel() at 5, button 6 is current, buttons 7 to 10 are off and buttons 1 to 5
        // show as passed. At 10 no button is current and all ten show as passed.
        const bool current = i == level + 1;
        const char* frame = current         ? "level_btn1_hero.png"
                            : i - 1 > level ? "level_btn_off_hero.png"
                                            : "level_btn1_passed_hero.png";
        addLevelButton(i, 16 - i, frame, kButtonPlaces[i - 1], 1.7f, {0.55f, 0.62f}, i, current, current);
    }
}

void ZavaviRiraMapLayer::afterBuild() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // An unpaid chest goes first. The early return leaves a stored request for the level popup
    // untouched, so a later build can still serve it.
    if (pending()) {
        openCompletionPopup();
        return;
    }
    if (!store->getBoolForKey("christ_mode_open_level_popup", false))
        return;
    // Past the tenth level there is no button to reopen: the request is only cleared.
    const int tag = heroLevel() + 1;
    if (levelMenu_ && levelMenu_->getChildByTag(tag))
        OpenPreLevelCommon(tag);
    else
        ENG_LOGW("map", "no level button %d to reopen; the request is dropped", tag);
    store->setBoolForKey("christ_mode_open_level_popup", false);
    store->flush();
}

// The argument is ignored: the title follows the stored progress, not the button that was tapped.
int ZavaviRiraMapLayer::titleLevel(int /*level*/) const {
    return heroLevel() + 1;
}

bool ZavaviRiraMapLayer::eventFinished() const {
    return heroLevel() == kLevels;
}

// The current level is set before the base opens its popup, and enableOrDisableButtons later uses
// it to find the button to switch.
void ZavaviRiraMapLayer::OpenPreLevelCommon(int level) {
    puzzle::LevelsFactory::getInstance()->SetCurrentLevel(level);
    EventMapLayer::OpenPreLevelCommon(level);
}

void ZavaviRiraMapLayer::EnterLevelCommon() {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // Clamped at zero, so entering with no hearts left stores 0 and not -1.
    members->SetEnergyCountOfRevovoRazuv(std::max(0, members->GetEnergyCountOfRevovoRazuv() - 1));
    members->currentScreenName = "ChallengeInGame";
    EventMapLayer::EnterLevelCommon();
}

void ZavaviRiraMapLayer::enableOrDisableButtons(bool on) {
    EventMapLayer::enableOrDisableButtons(on);
    if (!levelMenu_)
        return;
    // The base call does not know the progress rule, so the chosen level's button is set again
    // here. With heroLevel() at 3, button 4 follows `on`, while button 2 is disabled even when
    // `on` is true. A missing button gives a null cast and is skipped.
    if (auto* button = dynamic_cast<eng::MenuItemSprite*>(
            levelMenu_->getChildByTag(puzzle::LevelsFactory::getInstance()->GetCurrentLevel())))
        button->setEnabled(on && button->getTag() == heroLevel() + 1);
}

// The popup is created once and kept; the amounts, icons and positions are set again on each call,
// because the same popup serves both chests.
void ZavaviRiraMapLayer::openCompletionPopup() {
    const int level = heroLevel();
    if (!completionPopup_) {
        completionPopup_ = BasePopUp::CreateVertical(
            this, "challenge_complete_heroes.json", "", [] {}, nullptr, false, false, false);
        if (!completionPopup_)
            return;
        addChild(completionPopup_, 100);
        // The listener holds a weak reference, so a tap that arrives after the layer is gone does
        // nothing.
        WeakRef self(this);
        if (eng::ui::Widget* collect = completionPopup_->getChildByName("collect_btn"))
            collect->addTouchEventListener([self](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                if (auto* layer = static_cast<ZavaviRiraMapLayer*>(self.get()))
                    layer->OkClicked(sender, type);
            });
    }
    auto text = [this](const char* name, const std::string& value) {
        if (auto* label = dynamic_cast<eng::ui::Text*>(completionPopup_->getChildByName(name)))
            label->setString(value);
    };
    // Level 5 gives the silver chest and "X10"; level 10 gives the gold one and "X15". OkClicked
    // repeats the same comparison, so the amount shown and the amount paid must be changed
    // together.
    const bool gold = level >= kLevels;
    text("amount_coins", std::string("X").append(std::to_string(gold ? kGoldChestCoins : kSilverChestCoins)));
    text("amount_bomb", "X1");
    text("amount_fireball", "X1");
    if (eng::ui::Widget* fireball = completionPopup_->getChildByName("fireball"))
        fireball->setVisible(false);
    if (eng::ui::Widget* bomb = completionPopup_->getChildByName("bomb"))
        bomb->setVisible(level > 5);
    eng::ui::Widget* plus = completionPopup_->getChildByName("plus_icon");
    eng::ui::Widget* coins = completionPopup_->getChildByName("coins");
    if (plus && coins) {
        // The silver prize has no plus sign, and the coins move into its place.
        if (!gold) {
            plus->setVisible(false);
            // The coins' own place is recorded only before the first move. Recording it on a
            // second silver opening would keep the moved place, and the gold layout could no
            // longer be restored.
            if (!coinsPlaceKept_) {
                coinsPlace_ = coins->getPosition();
                coinsPlaceKept_ = true;
            }
            coins->setPosition(plus->getPosition());
        } else {
            plus->setVisible(true);
            if (coinsPlaceKept_)
                coins->setPosition(coinsPlace_);
        }
    }
    PopUpManager::getInstance()->Push(static_cast<ELayersType>(kPopupLayerType), completionPopup_);
}

void ZavaviRiraMapLayer::OkClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Only the release of the touch counts, and only while the flag is set. The flag is cleared
    // below, so a second tap on the same popup pays nothing.
    if (type != eng::ui::Widget::TouchEventType::ENDED || !store->getBoolForKey(kPending, false))
        return;
    const bool gold = heroLevel() >= kLevels;
    if (gold)
        BoostManager::getInstance()->SetBoost(NAME_BOMB, TYPE_OWNED, 1, false);
    Wallet::getInstance()->FoundCoins(gold ? kGoldChestCoins : kSilverChestCoins, "ZavaviRira");
    store->setBoolForKey(kPending, false);
    // Written out at once, so that a restart does not find the flag still set and pay the chest
    // again.
    store->flush();
    // Comes after FoundCoins so that the shown count includes the prize.
    UpdateStoreCoinsCount();
    if (completionPopup_)
        completionPopup_->CloseWithPresetCallback();
    addLevelItems();
    if (gold)
        openEndTip();
    runChestAnimation(gold ? goldChest_ : silverChest_);
    WeakRef self(this);
    // The sound waits 1.2 s and so falls within the 2.5 s of the chest opening. It is scheduled
    // even when there is no chest sprite to animate.
    runAction(eng::Sequence::create({eng::DelayTime::create(kPrizeSoundDelay), eng::CallFunc::create([self] {
                                         if (auto* layer = static_cast<ZavaviRiraMapLayer*>(self.get()))
                                             layer->playSound(
                                                 puzzle::SharedFiles::getInstance()->GetStarSound(1));
                                     })}));
}

// Hides the closed chest, plays the opening over the whole window in a temporary holder node, then
// removes the holder and shows the closed chest again.
void ZavaviRiraMapLayer::runChestAnimation(eng::Sprite* chest) {
    if (!chest)
        return;
    chest->setVisible(false);
    const eng::Size window = eng::Director::getInstance()->getVisibleSize();
    eng::Node* holder = eng::Node::create();
    holder->setContentSize(window);
    // The tag is how the delayed callback finds the holder again without keeping a pointer to it.
    holder->setTag(kChestOpenTag);
    addChild(holder, 32);
    if (eng::Armature* armature = GenericAnimations::getInstance()->PlayArmatureAnimation(
            "chest", "open", eng::Vec2(window.width * 0.7f, window.height * 0.8f), 1.f, eng::Vec2(0.5f, 0.5f),
            holder, 32, false)) {
        // Fits the armature to 70% of the window's width: 700 wide in a window of 1000. An
        // armature that reports no width keeps its scale, since dividing by zero would spoil it.
        const float width = static_cast<eng::Node*>(armature)->getContentSize().width;
        if (width > 0.f)
            static_cast<eng::Node*>(armature)->setScale(0.7f * window.width / width);
    }
    WeakRef self(this);
    WeakRef shown(chest);
    // This runs even when the armature could not be created; otherwise the chest hidden above
    // would stay invisible.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kChestOpenSeconds), eng::CallFunc::create([self, shown] {
             auto* layer = static_cast<ZavaviRiraMapLayer*>(self.get());
             if (!layer)
                 return;
             if (eng::Node* node = layer->getChildByTag(kChestOpenTag))
                 node->removeFromParent();
             if (auto* sprite = static_cast<eng::Sprite*>(shown.get()))
                 sprite->setVisible(true);
         })}));
}
