/*
 * Fills in the event map for a challenge of three medals with five levels each, and runs the award
 * shown after a medal is won. The base class builds the map and calls the overrides here for
 * sheets, medals, buttons and the final step. The stored flag kPending selects between two views
 * of the same progress: while it is set, the map still shows the medal just won as unfinished
 * business. The award then runs from chest and medal animation to the completion popup, and
 * ClaimReward pays, clears the flag and rebuilds the buttons for the next medal.
 */
#include "map/ChallengeMapLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/GenericAnimations.h"
#include "app/WeakRef.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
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

constexpr const char* kPending = "challenge_show_animation";
constexpr const char* kMedalNames[3] = {"bronze", "silver", "gold"};
// The medals' places and widths on the panel (fractions of the panel).
constexpr eng::Vec2 kMedalPlaces[3] = {{0.217f, 0.37f}, {0.372f, 0.38f}, {0.52f, 0.38f}};
constexpr float kMedalWidths[3] = {0.15f, 0.18f, 0.21f};
// The level places (points of the design map).
constexpr eng::Vec2 kButtonPlaces[ChallengeMapLayer::kLevels] = {
    {290, 335 + 30}, {585, 548 + 30}, {448, 775 + 30}, {645, 1016 + 30}, {455, 1200 + 30}};

// True from the moment a medal is won until ClaimReward pays it; a key never written counts as
// false.
bool pending() {
    return eng::UserDefault::getInstance()->getBoolForKey(kPending, false);
}

// Creates a medal picture and places it on the panel by fractions of the panel's size. A null
// panel gives back the sprite unattached, and a missing frame gives null.
eng::Sprite* medalSprite(const std::string& name, eng::Node* panel, int index) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name + ".png");
    if (!sprite || !panel)
        return sprite;
    const eng::Size size = panel->getContentSize();
    sprite->setPosition(eng::Vec2(size.width * kMedalPlaces[index].x, size.height * kMedalPlaces[index].y));
    // Scales the picture to its share of the panel's width: on a panel 600 wide, gold takes 0.21 *
    // 600 = 126, so a picture 252 wide gets scale 0.5. The lower bound of 1 keeps an empty picture
    // from dividing by zero.
    sprite->setScale(size.width * kMedalWidths[index] / std::max(1.f, sprite->getContentSize().width));
    panel->addChild(sprite, 2);
    return sprite;
}

}  // namespace

ChallengeMapLayer* ChallengeMapLayer::create() {
    return createWith(new ChallengeMapLayer());
}

eng::Scene* ChallengeMapLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be created, the caller still receives a scene, but an empty one.
    if (ChallengeMapLayer* layer = create())
        scene->addChild(layer);
    return scene;
}

const puzzle::EventMapLayer::Look& ChallengeMapLayer::look() const {
    // Built once and kept for the life of the program, so the returned reference stays valid. The
    // values are matched to the fields by position; a change to the order of Look must be repeated
    // here.
    static const Look kLook{"ChallengeMap",
                            2,
                            CHALLENGE_REVOVO_RAZUV,
                            "challenge_map_trail.jpg",
                            "medals_panel.png",
                            0.3f,
                            {0.07f, 0.05f},
                            0.5f,
                            {0.46f, 0.82f},
                            1.1f,
                            0.6f};
    return kLook;
}

void ChallengeMapLayer::loadSheets() {
    for (const char* sheet :
         {"challenge_level_btns.plist", "gold_medal_anim.plist", "bronze_medal_anim.plist",
          "silver_medal_anim.plist", "Chest1.plist", "Chest2.plist", "Chest3.plist"})
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

void ChallengeMapLayer::buildProgress(eng::Node* panel) {
    const int medal = puzzle::SharedMembers::getInstance()->GetCurMedalOfRevovoRazuv();
    // The medal count already includes the one just won, so a pending award holds it back: with
    // count 1 and the flag set, no won medal shows, and bronze appears later in runMedalAward.
    const int shownWon = pending() ? medal - 1 : medal;
    for (int i = 0; i < 3; ++i) {
        medalSprite(std::string(kMedalNames[i]) + "_locked", panel, i);
        // Both pictures are added at the same depth, the locked one first and the won one after
        // it. The won sprites are remembered so that the award can reveal one without rebuilding
        // the panel.
        wonMedals_[i] = medalSprite(kMedalNames[i], panel, i);
        if (wonMedals_[i])
            wonMedals_[i]->setVisible(i < shownWon);
    }
}

// Rebuilds the five buttons from the stored progress. It runs while the map is built and again
// after the reward is paid, so it first empties the menu to avoid doubled buttons.
void ChallengeMapLayer::addLevelItems() {
    if (!levelMenu_)
        return;
    levelMenu_->removeAllChildren();
    const puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    const int medal = members->GetCurMedalOfRevovoRazuv();
    const bool animation = pending();
    // During an award the level counter no longer describes the finished medal. Using 5 puts each
    // index from 0 to 4 below it, so the five buttons look passed and none is enabled.
    const int shown = animation ? kLevels : members->GetCurLevelOfRevovoRazuv();
    // Picks the art of the medal on show. With one medal won, a pending award gives set 1 and
    // normal play gives set 2; with three won the result is capped at 3.
    const int frameSet = std::min(3, medal + (animation ? 0 : 1));
    // Number on the first button. With one medal won it is 1 during the award and 6 afterwards;
    // with three won it stays at 11, since no fourth group exists.
    const int firstNumber = 1 + kLevels * ((animation || medal == 3) ? medal - 1 : medal);
    char normal[48];
    char passed[48];
    std::snprintf(normal, sizeof normal, "level_btn%d_challenge.png", frameSet);
    std::snprintf(passed, sizeof passed, "level_btn%d_passed_challenge.png", frameSet);
    for (int i = 1; i <= kLevels; ++i) {
        const int index = i - 1;
        const char* frame = index > shown ? "level_btn_off_challenge.png" : index == shown ? normal : passed;
        // Tags run from 1 to 5 and serve as level numbers in LevelClicked. The depth 11 - i falls
        // from 10 to 6, so a lower level lies over a higher one where buttons overlap.
        addLevelButton(i, 11 - i, frame, kButtonPlaces[index], 1.5f, {0.55f, 0.72f}, firstNumber + index,
                       index == shown, index == shown);
    }
}

void ChallengeMapLayer::afterBuild() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // An award takes precedence over reopening a level; returning here leaves the reopen request
    // stored for a later build.
    if (pending()) {
        runMedalAward();
        return;
    }
    if (!store->getBoolForKey("christ_mode_open_level_popup", false))
        return;
    // The key names the current level's button; past the fifth level of the gold medal there is
    // none, so the key is only cleared.
    const int tag = puzzle::SharedMembers::getInstance()->GetCurLevelOfRevovoRazuv() + 1;
    if (eng::Node* button = levelMenu_ ? levelMenu_->getChildByTag(tag) : nullptr)
        LevelClicked(button);
    else
        ENG_LOGW("map", "no level button %d to reopen; the request is dropped", tag);
    store->setBoolForKey("christ_mode_open_level_popup", false);
    store->flush();
}

int ChallengeMapLayer::titleLevel(int level) const {
    // Continues the count across medals, in step with the button numbers: with one medal won,
    // button 2 gives 1 * 5 + 2 = 7.
    return puzzle::SharedMembers::getInstance()->GetCurMedalOfRevovoRazuv() * kLevels + level;
}

bool ChallengeMapLayer::eventFinished() const {
    return puzzle::SharedMembers::getInstance()->GetCurMedalOfRevovoRazuv() == 3;
}

void ChallengeMapLayer::runChestAnimation(const char* movement) {
    if (!mapNode_)
        return;
    // Just the exact text "open" selects the open chest; another name is filed under the idle tag.
    const bool open = std::string(movement) == "open";
    const int tag = open ? kChestOpenTag : kChestIdleTag;
    // A chest already in the wanted state is left running, so repeated calls do not restart it.
    if (mapNode_->getChildByTag(tag))
        return;
    if (eng::Node* other = mapNode_->getChildByTag(open ? kChestIdleTag : kChestOpenTag))
        other->removeFromParent();
    const eng::Size size = mapSize();
    eng::Armature* chest = GenericAnimations::getInstance()->PlayArmatureAnimation(
        "chest", movement, eng::Vec2(size.width * 0.55f, size.height * 0.87f), 1.f, eng::Vec2(0.5f, 0.5f),
        mapNode_, 32, false);
    if (!chest)
        return;
    const float width = static_cast<eng::Node*>(chest)->getContentSize().width;
    // Makes the chest 35 percent of the map's width; an armature that reports no width keeps its
    // own scale.
    if (width > 0.f)
        static_cast<eng::Node*>(chest)->setScale(0.35f * size.width / width);
    static_cast<eng::Node*>(chest)->setTag(tag);
}

void ChallengeMapLayer::runMedalAward() {
    // This call covers the panel menus but not the level menu, which is therefore switched off
    // separately. ClaimReward switches both back on.
    enableOrDisableButtons(false);
    if (levelMenu_)
        levelMenu_->setEnabled(false);
    // The clamp keeps medal - 1 a valid index into the three-entry tables.
    const int medal = std::clamp(puzzle::SharedMembers::getInstance()->GetCurMedalOfRevovoRazuv(), 1, 3);
    WeakRef self(this);
    // The delayed callbacks keep a weak reference and check it before use, because the layer may
    // be gone when they fire.
    runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([self] {
                                         if (auto* layer = static_cast<ChallengeMapLayer*>(self.get()))
                                             layer->runChestAnimation("open");
                                     })}));
    if (progressPanel_) {
        const eng::Size size = progressPanel_->getContentSize();
        GenericAnimations::getInstance()->PlayArmatureAnimation(
            "chest", kMedalNames[medal - 1],
            eng::Vec2(size.width * kMedalPlaces[medal - 1].x, size.height * kMedalPlaces[medal - 1].y), 1.f,
            eng::Vec2(0.5f, 0.5f), progressPanel_, 50, false);
    }
    // Runs beside the first sequence rather than after it: both delays count from the start of the
    // award, so the chest opens at 1 second and the popup follows at 2.5 seconds.
    runAction(
        eng::Sequence::create({eng::DelayTime::create(kMedalPopupDelay), eng::CallFunc::create([self, medal] {
                                   auto* layer = static_cast<ChallengeMapLayer*>(self.get());
                                   if (!layer)
                                       return;
                                   if (eng::Sprite* won = layer->wonMedals_[medal - 1])
                                       won->setVisible(true);
                                   layer->afterAnimationEnded();
                               })}));
}

void ChallengeMapLayer::afterAnimationEnded() {
    WeakRef self(this);
    runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::CallFunc::create([self] {
                                         if (auto* layer = static_cast<ChallengeMapLayer*>(self.get()))
                                             layer->playSound(
                                                 puzzle::SharedFiles::getInstance()->GetStarSound(1));
                                     })}));
    if (eng::Node* node = mapNode_ ? mapNode_->getChildByTag(20) : nullptr)
        node->setVisible(true);
    openCompletionPopup();
}

void ChallengeMapLayer::openCompletionPopup() {
    const int medal = std::clamp(puzzle::SharedMembers::getInstance()->GetCurMedalOfRevovoRazuv(), 1, 3);
    // The popup is built once and reused, while the part after this block is set again on each
    // opening.
    if (!completionPopup_) {
        WeakRef self(this);
        // Handed to the popup as its close callback; the collect button also closes through the
        // preset callback, so both ways out lead to ClaimReward.
        auto claim = [self] {
            if (auto* layer = static_cast<ChallengeMapLayer*>(self.get()))
                layer->ClaimReward();
        };
        completionPopup_ = BasePopUp::CreateVertical(this, "challenge_complete.json", "x_btn", claim, nullptr,
                                                     false, false, true);
        if (!completionPopup_)
            return;
        addChild(completionPopup_, 100);
        if (eng::ui::Widget* collect = completionPopup_->getChildByName("collect_btn"))
            collect->addTouchEventListener([self](eng::Ref*, eng::ui::Widget::TouchEventType type) {
                auto* layer = static_cast<ChallengeMapLayer*>(self.get());
                if (type == eng::ui::Widget::TouchEventType::ENDED && layer && layer->completionPopup_)
                    layer->completionPopup_->CloseWithPresetCallback();
            });
    }
    // Leaves the picture and the caption of the won medal visible and hides those of the other
    // two.
    for (int i = 0; i < 3; ++i)
        for (const std::string& part :
             {std::string(kMedalNames[i]) + "_medal", std::string(kMedalNames[i]) + "_txt"})
            if (eng::ui::Widget* node = completionPopup_->getChildByName(part))
                node->setVisible(i == medal - 1);
    auto text = [this](const char* name, const std::string& value) {
        if (auto* label = dynamic_cast<eng::ui::Text*>(completionPopup_->getChildByName(name)))
            label->setString(value);
    };
    // Shows the amount that ClaimReward will pay from the same table, for instance X10 for bronze.
    // The boost pictures below follow its rule too: bomb for bronze and silver, fireball for gold.
    text("amount_coins", std::string("X").append(std::to_string(kMedalCoins[medal - 1])));
    text("amount_bomb", "X1");
    text("amount_fireball", "X1");
    if (eng::ui::Widget* bomb = completionPopup_->getChildByName("bomb"))
        bomb->setVisible(medal < 3);
    if (eng::ui::Widget* fireball = completionPopup_->getChildByName("fireball"))
        fireball->setVisible(medal == 3);
    PopUpManager::getInstance()->Push(static_cast<ELayersType>(kPopupLayerType), completionPopup_);
}

void ChallengeMapLayer::ClaimReward() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    if (!store->getBoolForKey(kPending, false))
        return;  // paid already (the popup's close after its collect)
    const int medal = std::clamp(puzzle::SharedMembers::getInstance()->GetCurMedalOfRevovoRazuv(), 1, 3);
    Wallet::getInstance()->FoundCoins(kMedalCoins[medal - 1], "Challenge");
    BoostManager::getInstance()->SetBoost(medal == 3 ? NAME_FIREBALL : NAME_BOMB, TYPE_OWNED, 1, false);
    // The flag has to be cleared before addLevelItems, which reads it again: after bronze the
    // buttons then change from 1-5 to 6-10. Flushing at once stores the paid state, so the next
    // build does not offer the same reward again.
    store->setBoolForKey(kPending, false);
    store->flush();
    UpdateStoreCoinsCount();
    addLevelItems();
    if (medal == 3)
        openEndTip();
    enableOrDisableButtons(true);
    if (levelMenu_)
        levelMenu_->setEnabled(true);
    runChestAnimation("idle");
}
