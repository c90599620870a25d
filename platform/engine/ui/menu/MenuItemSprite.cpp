/*
 * Keeps up to three child nodes as the looks of a menu item and makes one of them visible at a
 * time. Both creators end in initWithImages(), which uses the public setters, so the first images
 * and later replacements take the same path. The setters hand their slot to replaceImage(), and
 * completed swaps as well as changes of the enabled or selected flag run updateImagesVisibility(),
 * which works out the shown image afresh.
 */
#include "engine/ui/menu/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace eng {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithImages(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal) {
        ENG_LOGE("menu", "a menu item needs a normal image");
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    callback_ = std::move(callback);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot)
        return;
    // Checked before the old image is removed, so a refused image leaves the slot as it was. One
    // node cannot fill two slots: after the first it has this item as its parent and the second
    // refuses it.
    if (image && image->getParent()) {
        ENG_LOGE("menu", "a menu item image already has a parent; ignored");
        return;
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (image) {
        // With its anchor corner on the item's origin, the normal image covers the content rect
        // exactly.
        image->setAnchorPoint(Vec2(0.f, 0.f));
        image->setPosition(Vec2(0.f, 0.f));
        addChild(image);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) {
        ENG_LOGW("menu", "setNormalImage: null ignored");
        return;
    }
    replaceImage(normalImage_, image);
    setContentSize(normalImage_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image);
}

void MenuItemSprite::selected() {
    isSelected_ = true;
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    isSelected_ = false;
    updateImagesVisibility();
}

void MenuItemSprite::activate() {
    if (!enabled_)
        return;
    // The callback may drop the last other reference to this item, for instance by closing its
    // menu; this one keeps it alive until the call returns.
    RefPtr<MenuItemSprite> keep(this);
    // Runs a copy, so a callback that calls setCallback() on this item does not destroy the
    // function being executed. An empty callback is skipped.
    if (Callback callback = callback_)
        callback(this);
}

void MenuItemSprite::setEnabled(bool enabled) {
    enabled_ = enabled;
    updateImagesVisibility();
}

bool MenuItemSprite::containsWorldPoint(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal image is the fallback: a disabled item without a disabled image shows it even
    // while isSelected_ is true.
    Node* shown = normalImage_;
    if (!enabled_ && disabledImage_) {
        shown = disabledImage_;
    } else if (enabled_ && isSelected_ && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image)
            image->setVisible(image == shown);
    }
}

}  // namespace eng
