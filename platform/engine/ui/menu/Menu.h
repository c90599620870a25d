#pragma once

#include <initializer_list>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

class MenuItemSprite;

// A layer of menu items (its MenuItemSprite children) that routes a press to them. Starts at the
// window's centre with touch on; a touch that begins on an item is claimed and swallowed, others
// pass through. Game thread.
//
// A press that begins on an enabled, visible item of an enabled menu selects it (topmost item
// first). Moving off the item unselects it; moving onto an item selects that one. Ending on an
// item unselects it, then activates it; a cancel (or an end off every item) only unselects. A
// menu disabled meanwhile still unselects but does not activate.
class Menu : public Layer {
public:
    static Menu* create();
    // Items must have no parent; null entries are skipped.
    static Menu* create(std::initializer_list<MenuItemSprite*> items);
    static Menu* createWithArray(const std::vector<MenuItemSprite*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item the press is on now, or null.
    MenuItemSprite* getSelectedItem() const { return selectedItem_.get(); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    Menu() = default;
    bool initWithItems(const std::vector<MenuItemSprite*>& items);

private:
    // The topmost enabled, visible item under `worldPoint`, or null.
    MenuItemSprite* itemAt(const Vec2& worldPoint) const;
    // Moves the selection to `item` (null for none), unselecting the old and selecting the new.
    void select(MenuItemSprite* item);

    RefPtr<MenuItemSprite> selectedItem_;
    bool enabled_ = true;
};

}  // namespace eng
