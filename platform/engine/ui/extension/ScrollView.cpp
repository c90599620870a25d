/*
 * Moves a container node behind a fixed window, either by following a touch or by sliding and
 * slowing down in scheduled steps. Drags, slides and offsets set by code end in applyOffset(),
 * which places the container and then calls onScrolled(), the hook a subclass overrides. A touch
 * runs from onTouchBegan() through onTouchMoved() to releaseTouch(), which springs an overshot
 * offset back or lets the last drag speed run on. stopScrolling() runs before a new motion starts,
 * so a slide and a slowing down don't drive the container together.
 */
#include "engine/ui/extension/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/ui/extension/ScrollViewDelegate.h"

namespace eng::extension {
namespace {

// Separate keys, so that each step can be cancelled and queried by itself.
const std::string kAnimationKey = "eng.scrollview.animation";
const std::string kDecelerationKey = "eng.scrollview.deceleration";
// A touch must travel this far (points) before it counts as moving the content.
constexpr float kMoveThreshold = 4.f;
// Slowing down, at 60 frames a second: the speed kept per frame, and the speed (points per
// frame) under which it stops.
constexpr float kDecelerationPerFrame = 0.95f;
constexpr float kStopSpeed = 0.5f;
// How far a bouncing view may be dragged past its edge, as a fraction of the view size.
constexpr float kOvershootFraction = 0.5f;

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->init() || !view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    setViewSize(viewSize);
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    setContainer(container);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    Layer::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    setViewSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_)
        return;
    if (container->getParent()) {
        ENG_LOGE("scroll", "setContainer: the container already has a parent; ignored");
        return;
    }
    if (container_)
        Layer::removeChild(container_, true);
    container_ = container;
    // The offset is read straight from the container's position, so that position must mean its
    // bottom-left corner: the anchor has to be (0, 0) and has to count.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0.f, 0.f));
    container_->setPosition(Vec2());
    Layer::addChild(container_, 0);
}

// The container itself goes to the layer, as does anything added before there is one; without the
// first test the container could be added to itself.
void ScrollView::addChild(Node* child, int localZOrder) {
    if (child == container_ || !container_) {
        Layer::addChild(child, localZOrder);
    } else {
        container_->addChild(child, localZOrder);
    }
}

// --- Offsets -------------------------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

// Capped at 0 so that low never exceeds high in clampOffset(), as std::clamp requires. In a view
// 200 high, content of 500 gives -300, the same content at scale 0.5 gives -50, and content of 100
// gives 0, which pins it.
Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getViewSize();
    const Size& size = container_->getContentSize();
    return Vec2(std::min(view.width - size.width * container_->getScaleX(), 0.f),
                std::min(view.height - size.height * container_->getScaleY(), 0.f));
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    return Vec2(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    stopScrolling();
    applyOffset(clampOffset(offset));
}

// Starts from the current offset, which may be out of range, and ends at a clamped one. This lets
// releaseTouch() spring back by passing the offset it already has.
void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    stopScrolling();
    // Written this way round so that NaN jumps at once too; a duration of 0 would be a division by
    // zero in stepAnimation().
    if (!(seconds > 0.f)) {
        applyOffset(clampOffset(offset));
        return;
    }
    animating_ = true;
    animationFrom_ = getContentOffset();
    animationTo_ = clampOffset(offset);
    animationDuration_ = seconds;
    animationElapsed_ = 0.f;
    schedule([this](float dt) { stepAnimation(dt); }, 0.f, kAnimationKey);
}

void ScrollView::stepAnimation(float dt) {
    animationElapsed_ += dt;
    const float t = std::min(animationElapsed_ / animationDuration_, 1.f);
    // The step is unscheduled before the last offset is reported, so a callback finds the
    // animation over and may start another.
    if (t >= 1.f) {
        animating_ = false;
        unschedule(kAnimationKey);
    }
    applyOffset(animationFrom_ + (animationTo_ - animationFrom_) * t);
}

// Counts time in sixtieths of a second. At a speed of 10, a step of 1/60 second moves 10 points
// and keeps 9.5; a step of 1/30 moves 20 and keeps about 9.03.
void ScrollView::stepDeceleration(float dt) {
    const float frames = dt * 60.f;
    const Vec2 wanted = getContentOffset() + velocity_ * frames;
    const Vec2 clamped = clampOffset(wanted);
    // An edge stops the motion along its axis.
    if (clamped.x != wanted.x)
        velocity_.x = 0.f;
    if (clamped.y != wanted.y)
        velocity_.y = 0.f;
    velocity_ = velocity_ * std::pow(kDecelerationPerFrame, frames);
    if (velocity_.length() < kStopSpeed) {
        velocity_ = Vec2();
        unschedule(kDecelerationKey);
    }
    // Reported last, so that a callback which stops or restarts the motion is not overwritten by
    // this step.
    applyOffset(clamped);
}

void ScrollView::stopScrolling() {
    animating_ = false;
    velocity_ = Vec2();
    unschedule(kAnimationKey);
    unschedule(kDecelerationKey);
}

// Slowing down has no flag of its own, so its schedule entry stands for it.
bool ScrollView::isIdle() const {
    return !dragging_ && !animating_ && !isScheduled(kDecelerationKey);
}

void ScrollView::applyOffset(const Vec2& offset) {
    container_->setPosition(offset);
    onScrolled();
}

void ScrollView::onScrolled() {
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

void ScrollView::setZoomScale(float scale) {
    container_->setScale(scale);
    if (delegate_)
        delegate_->scrollViewDidZoom(this);
}

float ScrollView::getZoomScale() const {
    return container_->getScale();
}

// --- Touches -------------------------------------------------------------------------------------

Vec2 ScrollView::alongDirection(const Vec2& delta) const {
    switch (direction_) {
        case Direction::NONE:
            return Vec2();
        case Direction::HORIZONTAL:
            return Vec2(delta.x, 0.f);
        case Direction::VERTICAL:
            return Vec2(0.f, delta.y);
        case Direction::BOTH:
            break;
    }
    return delta;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!isVisible() || dragging_)
        return false;
    const Size& view = getViewSize();
    if (!Rect(0.f, 0.f, view.width, view.height).containsPoint(convertToNodeSpace(touch->getLocation())))
        return false;
    stopScrolling();
    dragging_ = true;
    touchMoved_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging_)
        return;
    // Short of the threshold nothing moves and touchMoved_ stays false, so the touch can still
    // count as a tap. From y 100, a move to 103 is ignored; the next one to 106 brings the full 6
    // points.
    if (!touchMoved_ && touch->getLocation().distance(touch->getStartLocation()) < kMoveThreshold)
        return;
    // The first move past the threshold brings the content to the finger.
    const Vec2 delta =
        alongDirection(touchMoved_ ? touch->getDelta() : touch->getLocation() - touch->getStartLocation());
    touchMoved_ = true;
    // Kept for releaseTouch(), which takes the distance of the last move as points per frame.
    velocity_ = delta;
    Vec2 offset = getContentOffset() + delta;
    if (bounceable_) {
        // With content 500 high in a view of 200, a drag may reach from -400 to 100 instead of
        // -300 to 0.
        const Vec2 low =
            minContainerOffset() - Vec2(getViewSize().width, getViewSize().height) * kOvershootFraction;
        const Vec2 high = Vec2(getViewSize().width, getViewSize().height) * kOvershootFraction;
        offset = Vec2(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
    } else {
        offset = clampOffset(offset);
    }
    applyOffset(offset);
}

void ScrollView::onTouchEnded(Touch* /*touch*/) {
    releaseTouch();
}

void ScrollView::onTouchCancelled(Touch* /*touch*/) {
    releaseTouch();
}

void ScrollView::releaseTouch() {
    if (!dragging_)
        return;
    dragging_ = false;
    const Vec2 offset = getContentOffset();
    if (clampOffset(offset) != offset) {
        setContentOffset(offset, true);  // springs back into range
    } else if (touchMoved_ && velocity_.length() >= kStopSpeed) {
        // stopScrolling() zeroes velocity_, so the speed is saved across the call.
        const Vec2 velocity = velocity_;
        stopScrolling();
        velocity_ = velocity;
        schedule([this](float dt) { stepDeceleration(dt); }, 0.f, kDecelerationKey);
    }
    touchMoved_ = false;
}

}  // namespace eng::extension
