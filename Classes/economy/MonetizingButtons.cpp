// Monetizing: the video buttons and popups it builds (the map's coin video, the level's present,
// the generic button and popup) and the members nothing in the game calls.
#include <algorithm>
#include <string>
#include <vector>

#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "app/WelcomeScreen.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "economy/Monetizing.h"
#include "economy/RoiOrOrg.h"
#include "economy/VideoAds.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "rules/ArcadeRezedosMode.h"

namespace {

// Popups lie at 150 so that on the same parent they cover the video buttons at 2.
constexpr int kButtonDepth = 2;
constexpr int kPopupDepth = 150;

// Worked out from the window size on each call, so createMapTV and MapTV_ShowMenu put the button
// in the same place. A window of 1000 by 2000 gives (800, 1500).
eng::Vec2 mapVideoPlace() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    return eng::Vec2(0.8f * window.width, 0.75f * window.height);
}

// A menu item reports a press without a touch type, so ENDED is passed here; ShowVideoClicked
// drops any other type.
void pressVideo(eng::Ref* sender) {
    Monetizing::getInstance()->ShowVideoClicked(sender, eng::ui::Widget::TouchEventType::ENDED);
}

}  // namespace

// --- Generic builders ---------------------------------------------------------------------------

eng::Node* Monetizing::createGenericButtonOnScene(eng::Node* parent, const std::string& image,
                                                  eng::Vec2 position, const std::string& name,
                                                  std::function<void(eng::Ref*)> onPress) {
    if (!parent)
        return nullptr;
    // The item gets a separate sprite for each state, both from the same image, so a press does
    // not change the picture.
    eng::Sprite* normal = eng::Sprite::create(image);
    eng::Sprite* pressed = eng::Sprite::create(image);
    if (!normal || !pressed) {
        ENG_LOGW("economy", "button image \"%s\" is missing; no \"%s\" button", image.c_str(), name.c_str());
        return nullptr;
    }
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(normal, pressed, std::move(onPress));
    // Item and menu share one tag on purpose: the present's close callback finds the menu by it
    // and then the item inside, ExterminatePresent removes the menu by it, and zoneForWidget can
    // match the item by it.
    const int tag = SharedMethods::GenerateTagByName(name);
    item->setName(name);
    item->setTag(tag);
    const float height = normal->getContentSize().height;
    // The share of the window height that the button takes. In a window 2000 high, an image 200
    // high is scaled by 0.125 * 2000 / 200 = 1.25, and the present by 0.085 * 2000 / 200 = 0.85.
    const float factor = name == "present_menu" ? 0.085f : 0.125f;
    // An image without height would mean a division by zero, so the item then keeps its scale.
    if (height > 0.f)
        item->setScale(factor * eng::Director::getInstance()->getWinSize().height / height);
    // The slide begins at twice the target x: a target of 800 in a window 1000 wide starts at
    // 1600, past the right edge. A target in the left half would start inside the window.
    item->setPosition(eng::Vec2(2.f * position.x, position.y));
    item->runAction(eng::MoveTo::create(0.4f, position));
    eng::Menu* menu = eng::Menu::create({item});
    menu->setName(name);
    menu->setTag(tag);
    // With the menu at the origin, the item's position reads directly in the parent's coordinates.
    menu->setPosition(eng::Vec2(0.f, 0.f));
    parent->addChild(menu, kButtonDepth);
    // The item is returned, not the menu around it; a caller that needs the menu takes the item's
    // parent.
    return item;
}

eng::Node* Monetizing::createGenericPopup(eng::Node* parent, const std::string& layout,
                                          const std::string& popupName, const std::string& buttonName,
                                          const std::string& buttonTagName, std::function<void()> onClose) {
    BasePopUp* popup = BasePopUp::CreateVertical(parent, layout + ".json", "x_btn", std::move(onClose),
                                                 nullptr, false, false, true);
    if (!popup)
        return nullptr;
    popup->setName(popupName);
    popup->setTag(SharedMethods::GenerateTagByName(popupName));
    // The button is optional: a layout without this child still gives a popup, only with nothing
    // to ask for a video.
    if (eng::ui::Widget* button = popup->getChildByName(buttonName)) {
        button->setEnabled(true);
        button->setVisible(true);
        button->setTouchEnabled(true);
        // From here on the child answers to its new name alone. That name selects the zone:
        // "video_btn" has no row in zoneForWidget, while "videoPresentButton" leads to
        // "present_box_vid".
        button->setName(buttonTagName);
        button->setTag(SharedMethods::GenerateTagByName(buttonTagName));
        button->addTouchEventListener([](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            Monetizing::getInstance()->ShowVideoClicked(sender, type);
        });
    }
    // CreateVertical was given the parent too, so the popup is added only if it has none yet.
    if (!popup->getParent())
        parent->addChild(popup, kPopupDepth);
    return popup;
}

// --- The map's coin-video button ------------------------------------------------------------------

void Monetizing::showDailyMapVideoButton() {
    puzzle::LevelsMapLayer* map = classic::WelcomeScreen::initial_map_layer;
    if (!map)
        return;
    // The stored day is read again on each call, so a video paid since the last call is taken into
    // account.
    lastMapWatchedDay_ = eng::UserDefault::getInstance()->getStringForKey("last_map_watched_day", "");
    auto* button = mapVideoButton_.get<eng::MenuItemSprite>();
    if (lastMapWatchedDay_ != getCurrentDay()) {
        if (!button) {
            createMapTV(map, mapVideoPlace());
        } else {
            // The payment hid and disabled this button, so on a later day both states have to be
            // restored. With "045" stored, the button is back on day "046".
            button->setEnabled(true);
            button->setVisible(true);
        }
    } else if (button) {
        button->setEnabled(false);
        button->setVisible(false);
    }
}

// Keeps at most one live map button. The member is a weak reference, so once the old button has
// gone with its map the first test passes and a new one can be built. Nothing is built either on a
// day already paid or for a player whom IsUserCPI rejects.
void Monetizing::createMapTV(eng::Node* map, eng::Vec2 position) {
    if (mapVideoButton_ || !map)
        return;
    if (eng::UserDefault::getInstance()->getStringForKey("last_map_watched_day", "") == getCurrentDay())
        return;
    if (!RoiOrOrg::getInstance()->IsUserCPI())
        return;
    eng::Node* item =
        createGenericButtonOnScene(map, "map_video.png", position, "map_video_btn", &pressVideo);
    if (!item)
        return;
    // Held weakly, because the item belongs to the map's node tree and goes with it.
    mapVideoButton_ = item;
    const eng::Size size = item->getContentSize();
    // The caption is fitted to three quarters of the item's width: for an item 200 wide and a text
    // 300 wide the scale is 0.75 * 200 / 300 = 0.5. These are the item's own units, so the caption
    // also follows the item's scale.
    if (eng::Label* label = eng::Label::createWithBMFont("boost_font-export.fnt", "GET 3 COINS")) {
        const float width = label->getContentSize().width;
        if (width > 0.f)
            label->setScale(0.75f * size.width / width);
        // Centred across the item and a twentieth of its height below its lower edge.
        label->setPosition(eng::Vec2(size.width / 2.f, -0.05f * size.height));
        item->addChild(label);
    }
}

void Monetizing::MapTV_HideMenu() {
    auto* button = mapVideoButton_.get<eng::Node>();
    if (!button)
        return;
    // Ends a slide still under way, whose remaining steps would otherwise compete with the new
    // move.
    button->stopAllActions();
    // The target is the right edge plus half the drawn width, so the whole button leaves the view:
    // 1000 + 200 * 0.5 / 2 = 1050 for a button 200 wide at scale 0.5.
    const float x = eng::Director::getInstance()->getVisibleSize().width +
                    button->getContentSize().width * button->getScale() / 2.f;
    button->runAction(eng::MoveTo::create(0.1f, eng::Vec2(x, button->getPosition().y)));
}

void Monetizing::MapTV_ShowMenu() {
    auto* button = mapVideoButton_.get<eng::Node>();
    if (!button)
        return;
    // As in MapTV_HideMenu, the old slide must end first, since hiding and showing may follow each
    // other quickly.
    button->stopAllActions();
    button->runAction(eng::MoveTo::create(0.15f, mapVideoPlace()));
}

// --- The level's present ----------------------------------------------------------------------------

void Monetizing::createPresentPopup(eng::Node* parent) {
    // The parent is held weakly: the popup may close after its level has gone.
    WeakRef weakParent(parent);
    // The close callback is the counterpart of openPresentPopup, which disables the present's
    // item. Menu and item carry the same tag, hence the two lookups. If the layer has gone or the
    // present was removed, the chain ends in null and nothing happens.
    createGenericPopup(
        parent, "present_popup", "presentPopup", "video_btn", "videoPresentButton", [weakParent] {
            auto* layer = weakParent.get<eng::Node>();
            const int tag = SharedMethods::GenerateTagByName("present_menu");
            eng::Node* menu = layer ? layer->getChildByTag(tag) : nullptr;
            if (auto* item = dynamic_cast<eng::MenuItemSprite*>(menu ? menu->getChildByTag(tag) : nullptr))
                item->setEnabled(true);
        });
}

// Two variants of the same present: without the popup a press asks for the video at once, with it
// the press opens the popup, whose own button asks. Both end in zone "present_box_vid". The
// position is only read, and a null one builds nothing.
void Monetizing::createPresentButton(eng::Node* parent, eng::Vec2* position, bool withPopup) {
    if (!parent || !position)
        return;
    if (!withPopup) {
        createGenericButtonOnScene(parent, "prize.png", *position, "present_menu", &pressVideo);
        return;
    }
    // The popup is built ahead of the first press; openPresentPopup builds another if this one is
    // no longer on the layer.
    createPresentPopup(parent);
    createGenericButtonOnScene(parent, "prize.png", *position, "present_menu", [](eng::Ref* item) {
        if (SceneLayer::runningAs<puzzle::ArcadeLevelLayer>())
            Monetizing::getInstance()->openPresentPopup(item);
    });
}

// Finds the layer by climbing from item to menu to parent, the nesting that
// createGenericButtonOnScene builds. A change of that nesting must be followed here.
void Monetizing::openPresentPopup(eng::Ref* item) {
    auto* node = dynamic_cast<eng::Node*>(item);
    eng::Node* menu = node ? node->getParent() : nullptr;
    eng::Node* layer = menu ? menu->getParent() : nullptr;
    if (!layer)
        return;
    const int popupTag = SharedMethods::GenerateTagByName("presentPopup");
    if (!layer->getChildByTag(popupTag))
        createPresentPopup(layer);
    // Looked up again because createPresentPopup returns nothing and may have failed to build the
    // popup.
    auto* popup = dynamic_cast<BasePopUp*>(layer->getChildByTag(popupTag));
    if (!popup)
        return;
    // The button is found by the name that createGenericPopup gave it, and it can be pressed only
    // while a video is ready.
    if (eng::ui::Widget* button = popup->getChildByName("videoPresentButton"))
        button->setEnabled(VideoAds::getInstance()->canShow(5));
    // The item stays disabled until the popup's close callback enables it, so a second press
    // cannot push the popup again.
    setWidgetEnabled(item, false);
    PopUpManager::getInstance()->PushImmediately(ECurrentLayer, popup);
}

// Removing the menu takes the item with it. The popup is a separate child of the layer and stays;
// removePresent closes it first.
void Monetizing::ExterminatePresent(eng::Node* parent) {
    if (parent)
        parent->removeChildByTag(SharedMethods::GenerateTagByName("present_menu"));
}

// --- Daily bonus for a video ------------------------------------------------------------------------

// --- Members nothing in the game calls ---------------------------------------------------------------

void Monetizing::LoadFireball() {
    // Redeems the "load_fireball" flag that ArcadeVideoAdCompleted sets for a "daily_video_popup"
    // video. Clearing the flag right after the boost is set makes one flag give one boost, and the
    // flush stores that before the run can end.
    eng::UserDefault* store = eng::UserDefault::getInstance();
    if (!SceneLayer::runningAs<puzzle::ArcadeLevelLayer>() || !store->getBoolForKey("load_fireball", false))
        return;
    BoostManager::getInstance()->SetBoost(NAME_FIREBALL, TYPE_LEVEL, 1, true);
    store->setBoolForKey("load_fireball", false);
    store->flush();
}

// The text changes only while the fireball of a watched video is still to be redeemed; without
// that flag or without the label the popup keeps its own text.
void Monetizing::SetJsonText(eng::Node* popup) {
    auto* label = dynamic_cast<eng::Label*>(popup ? popup->seekChildByName("pop_all_font") : nullptr);
    if (label && eng::UserDefault::getInstance()->getBoolForKey("load_fireball", false))
        label->setString("Enjoy a free boost!");
}

void Monetizing::createLevelTV(eng::Node* parent, eng::Vec2 position) {
    eng::Node* item = createGenericButtonOnScene(parent, "watch_level_ads_ico.png", position,
                                                 "level_video_btn", &pressVideo);
    // The button is built in either case and then hidden if no video is ready or today's level
    // video was already paid.
    const bool offered =
        VideoAds::getInstance()->canShow(5) &&
        eng::UserDefault::getInstance()->getStringForKey("last_level_watched_day", "") != getCurrentDay();
    if (item && !offered) {
        setWidgetEnabled(item, false);
        item->setVisible(false);
    }
}

void Monetizing::createWinGameRV(eng::Node* parent, eng::Node* popup) {
    eng::Node* share = popup ? popup->seekChildByName("share_btn") : nullptr;
    if (!share)
        return;
    // Takes the position of the share button, so a popup without one gets no video button.
    eng::Node* item = createGenericButtonOnScene(parent, "wingame_video_btn.png", share->getPosition(),
                                                 "wingame_video_btn", &pressVideo);
    auto* level = SceneLayer::runningAs<puzzle::ArcadeLevelLayer>();
    const bool won = level && level->ArcadeMode() && level->ArcadeMode()->CheckWinLocal() == 0;
    // These are the keys that dayKeyForZone gives for "level_win" and "level_failed", so a won and
    // a lost level each have their own daily video.
    const char* key = won ? "last_win_watched_day" : "last_lose_watched_day";
    if (item)
        item->setVisible(VideoAds::getInstance()->canShow(5) &&
                         eng::UserDefault::getInstance()->getStringForKey(key, "") != getCurrentDay());
}

void Monetizing::SecondFourthVideoPopup() {
    auto* level = SceneLayer::runningAs<puzzle::ArcadeLevelLayer>();
    BasePopUp* popup = level ? level->getEndPopup() : nullptr;
    if (!popup)
        return;
    puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    // Counted before the checks below, so an end popup that offers no video still moves the count
    // on. If the places held 2 and 4, the second and fourth end popups of the run would qualify,
    // whatever the others showed.
    const int count = ++shared->levelEndPopupsThisRun;
    if (!VideoAds::getInstance()->canShow(5))
        return;
    puzzle::LevelsFactory* levels = puzzle::LevelsFactory::getInstance();
    const int current = levels->GetCurrentLevel();
    // A first win leads on to a new level; the level before the paywall leads to the paywall
    // while its video is unwatched.
    if (level->getWon() && current >= levels->GetGreatestLevel())
        return;
    if (current == puzzle::LevelsMapLayer::kPaywallLevel - 1 && !shared->GetVideoPaywallAdWatched())
        return;
    const std::vector<int> places = getVideoPopupPlaces();
    if (std::find(places.begin(), places.end(), count) == places.end())
        return;
    // The usual ways onward make room for the video offer. A name that this popup lacks is passed
    // over.
    for (const char* name : {"next_btn", "replay_btn", "connect_btn", "friends_panel"})
        if (eng::ui::Widget* widget = popup->getChildByName(name)) {
            widget->setVisible(false);
            widget->setTouchEnabled(false);
        }
    if (eng::ui::Widget* background = popup->getChildByName("popup_bg_video"))
        background->setVisible(true);
    if (eng::ui::Widget* watch = popup->getChildByName("watch_video_btn")) {
        // The new name leads zoneForWidget to "daily_video_popup"; the layout's name has no row
        // there. It also means that a second pass over the same popup no longer finds
        // "watch_video_btn".
        watch->setName("watch_boost_btn");
        watch->setTag(SharedMethods::GenerateTagByName("watch_boost_btn"));
        watch->setVisible(true);
        watch->setTouchEnabled(true);
        watch->addTouchEventListener([](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            Monetizing::getInstance()->ShowVideoClicked(sender, type);
        });
    }
}
