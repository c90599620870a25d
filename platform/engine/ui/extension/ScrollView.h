#pragma once

#include "engine/scene/Layer.h"

namespace eng::extension {

class ScrollViewDelegate;

// A window of `viewSize` points onto a container node that touches drag and code moves. The
// content offset is the container's position (its bottom-left corner, in the view's space); it
// ranges from minContainerOffset() (the container's top-right corner at the view's top right) to
// (0, 0) (its bottom-left corner at the view's), so the container's y never goes above 0. Offsets
// set by code are clamped to that range; drags are too, unless the view bounces, when they may
// overshoot and spring back when the touch ends. A drag that ends while moving carries on and
// slows down. Game thread.
//
// The node's content size is the view size. Children added to the scroll view go into the
// container. Touch is on from creation; the listener claims touches that begin inside the view
// and does not swallow them. The delegate hears every offset change, including those made by code
// and each step of an animated one.
class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    // Autoreleased; without a container an empty node of the view's size is made.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    // Same as setViewSize.
    void setContentSize(const Size& size) override;

    // Replaces the container (which must have no parent); null is ignored.
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }

    // Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Animated offsets slide there over kAnimationDuration seconds, one step per frame.
    static constexpr float kAnimationDuration = 0.15f;
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return Vec2(); }

    // Scales the container; the delegate hears it.
    void setZoomScale(float scale);
    float getZoomScale() const;

    // A touch holds the view.
    bool isDragging() const { return dragging_; }
    // The held touch has moved the content.
    bool isTouchMoved() const { return touchMoved_; }
    // Nothing moves the content: no touch, no animation, no slowing down.
    bool isIdle() const;
    // Stops an animation or a slowing down where it is.
    void stopScrolling();

    using Layer::addChild;
    void addChild(Node* child, int localZOrder) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    ScrollView() = default;
    bool initWithViewSize(const Size& viewSize, Node* container);

    // After every offset change; tells the delegate.
    virtual void onScrolled();
    // The offset in range, per axis.
    Vec2 clampOffset(const Vec2& offset) const;

private:
    // Moves the container to `offset` as is and reports it.
    void applyOffset(const Vec2& offset);
    void stepAnimation(float dt);
    void stepDeceleration(float dt);
    void releaseTouch();
    Vec2 alongDirection(const Vec2& delta) const;

    Node* container_ = nullptr;  // a child
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    ScrollViewDelegate* delegate_ = nullptr;

    bool dragging_ = false;
    bool touchMoved_ = false;
    Vec2 velocity_;  // points per frame while slowing down

    bool animating_ = false;
    Vec2 animationFrom_, animationTo_;
    float animationDuration_ = 0.f;
    float animationElapsed_ = 0.f;
};

}  // namespace eng::extension
