/*
 * Turns a press into selected(), unselected() and activate() calls on the menu's items.
 * onTouchBegan() claims a press that lands on an item, onTouchMoved() shifts the selection as the
 * finger crosses items, and the end or cancel clears it. The handlers hold a reference to the menu
 * while they call items, because an item's callback may drop it.
 */
#include "engine/ui/menu/Menu.h"

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/ui/menu/MenuItemSprite.h"

namespace eng {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItemSprite*> items) {
    return createWithArray(std::vector<MenuItemSprite*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItemSprite*>& items) {
    auto* menu = new Menu();
    if (!menu->init() || !menu->initWithItems(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithItems(const std::vector<MenuItemSprite*>& items) {
    const Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    for (MenuItemSprite* item : items) {
        if (item)
            addChild(item);
    }
    setTouchEnabled(true);
    return true;
}

// Walks backwards, so where items overlap the later child wins. A disabled or hidden item does not
// block the one beneath it.
MenuItemSprite* Menu::itemAt(const Vec2& worldPoint) const {
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemSprite*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint))
            return item;
    }
    return nullptr;
}

void Menu::select(MenuItemSprite* item) {
    if (item == selectedItem_.get())
        return;
    RefPtr<MenuItemSprite> previous = selectedItem_;
    // Set before the callbacks run, so they see the new selection.
    selectedItem_.reset(item);
    if (previous)
        previous->unselected();
    if (item)
        item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || !isVisible())
        return false;
    MenuItemSprite* item = itemAt(touch->getLocation());
    if (!item)
        return false;
    RefPtr<Menu> keep(this);
    // select() returns early for an unchanged item, so a leftover selection would suppress its
    // selected() call.
    selectedItem_.reset(nullptr);
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    RefPtr<Menu> keep(this);
    select(itemAt(touch->getLocation()));
}

void Menu::onTouchEnded(Touch* touch) {
    RefPtr<Menu> keep(this);
    // The local reference keeps the item alive through activate(), whose callback may remove it
    // from the menu.
    RefPtr<MenuItemSprite> item = selectedItem_;
    selectedItem_.reset(nullptr);
    if (!item)
        return;
    item->unselected();
    if (enabled_ && item->isEnabled() && item->containsWorldPoint(touch->getLocation()))
        item->activate();
}

void Menu::onTouchCancelled(Touch* /*touch*/) {
    RefPtr<Menu> keep(this);
    select(nullptr);
}

}  // namespace eng
