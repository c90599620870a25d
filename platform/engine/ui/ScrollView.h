#pragma once

#include "engine/ui/Layout.h"

namespace eng::ui {

// A panel whose children live in an inner container, larger than the panel, that touches drag
// within the panel's rect (the container never leaves a gap inside the panel). Touch is on from
// creation; descendants take no touches outside the panel's rect. Children added to the scroll
// view go into the inner container, and lookups by name and tag look there. Game thread.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    static ScrollView* create();

    // The container is never smaller than the panel. A new size shows the container's top.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Layout* getInnerContainer() const { return inner_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // Moves the container so `offset` is its position, clamped to the allowed range.
    void setInnerContainerPosition(const Vec2& offset);
    const Vec2& getInnerContainerPosition() const;

    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    void onTouchMoved(Touch* touch) override;

protected:
    ScrollView() = default;
    bool init() override;
    void onSizeChanged() override;
    bool clipsDescendantTouches() const override { return true; }
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;

private:
    Layout* inner_ = nullptr;  // a child
    Direction direction_ = Direction::VERTICAL;
};

}  // namespace eng::ui
