/*
 * Makes the popup that explains one special bubble and picks which bubble a level should explain.
 * An element number becomes a layout name through a fixed table, and the static creator builds the
 * popup from that layout through BasePopUp. The caller still has to add the popup to a node and
 * open it. The picker marks its choice as shown before any popup exists, so call it only when the
 * result will be used.
 */
#include "popups/ElementsTutorialPopup.h"

#include <iterator>

#include "app/BaseMediaPlayer.h"
#include "board/LevelInitializer.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"

namespace {

// Indexed by element number, so the order must not change. Two names repeat: 16 and 19 both give
// "slime_bomb", 0 and 20 both give "stone", and each pair shares one layout.
const char* const kElementNames[ELEMENT_TYPES_COUNT] = {
    "stone",       "chains", "slime",        "diamond",      "water",        "ice",        "snow",
    "black_hole",  "cloud",  "paint_rezedo", "random_mine",  "bomb_rezedo",  "shield",     "wing",
    "fire_rezedo", "laser",  "slime_bomb",   "binary_stone", "disco_rezedo", "slime_bomb", "stone",
};

}  // namespace

const char* ElementsTutorialPopup::elementName(int element) {
    return element >= 0 && element < ELEMENT_TYPES_COUNT ? kElementNames[element] : nullptr;
}

ElementsTutorialPopup* ElementsTutorialPopup::Create(eng::Node* parent, int element, PopupDirection direction,
                                                     Callback closeCallback, bool flag, BasePopUp** owner) {
    const char* name = elementName(element);
    if (!name || !parent) {
        ENG_LOGW("popups", "no tutorial popup for element %d", element);
        return nullptr;
    }
    auto* popup = new ElementsTutorialPopup();
    if (!popup->init() || !popup->Create(parent, std::string("tutorial_") + name + ".json", direction,
                                         "x_btn", std::move(closeCallback), flag, owner)) {
        // Drops the reference from `new`, as nothing else holds the popup yet; on success
        // autorelease() takes over that duty.
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool ElementsTutorialPopup::Create(eng::Node* parent, const std::string& layout, PopupDirection direction,
                                   const std::string& cancelName, Callback closeCallback, bool /*flag*/,
                                   BasePopUp** owner) {
    if (!BasePopUp::Create(parent, layout, direction, cancelName, std::move(closeCallback), owner, false,
                           false, false, false, eng::Vec2(), nullptr))
        return false;
    playButton_ = getChildByName("settings_btn");
    if (playButton_)
        playButton_->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            PlayButtonClicked(sender, type);
        });
    setPopupParent(parent);
    return true;
}

void ElementsTutorialPopup::Open(OpenSelector selector) {
    if (playButton_)
        playButton_->setTouchEnabled(true);
    BasePopUp::Open(std::move(selector));
}

void ElementsTutorialPopup::PlayButtonClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED)
        return;
    if (puzzle::SharedMembers::getInstance()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(
            puzzle::SharedFiles::getInstance()->GetMenuButtonSound(), false);
    CloseWithPresetCallback();
}

int ElementsTutorialPopup::getElementTypeForLevel(const LevelInitializer& level) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // With unseen elements 3 and 12 in the level, the first call returns 12 and the next returns
    // 3. Saving the flag before returning is what moves the next call on.
    for (int element = ELEMENT_TYPES_COUNT - 1; element >= 0; --element) {
        if (level.hasElement[element] && !members->GetElementsTutorialFTE(element)) {
            members->SaveElementsTutorialFTE(element);
            return element;
        }
    }
    return -1;
}
