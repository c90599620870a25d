#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace eng {

// A menu item drawn by up to three image nodes (normal, selected, disabled), its children, shown
// one at a time: the disabled image while disabled (when there is one), the selected image while
// selected (when there is one), else the normal image. The item's content size is the normal
// image's. A Menu drives selected(), unselected() and activate(); subclasses override them for
// effects. Game thread.
class MenuItemSprite : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    // Autoreleased; null (logged) without a normal image. Images must have no parent.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);

    // Replace an image in place (the old one is removed from the item); null removes it, except
    // for the normal image, which is required (null is logged and ignored).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // The press starts, or comes back onto the item.
    virtual void selected();
    // The press leaves the item, ends or is cancelled.
    virtual void unselected();
    // The press ended on the item: runs the callback when the item is enabled.
    virtual void activate();
    bool isSelected() const { return isSelected_; }

    // Disabled items are not hit by menus.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The item's content rect in world points contains `worldPoint`.
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    MenuItemSprite() = default;
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

private:
    // Puts `image` in `slot`, removing what was there.
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* normalImage_ = nullptr;  // children
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool isSelected_ = false;
};

}  // namespace eng
