/*
 * Scrolls by moving one inner panel behind the bounds of the outer one. init creates that panel,
 * and from then on added children, lookups and cloned content are directed to it. Drags pass
 * through a clamp that keeps the view covered, while a change of size puts the container back at
 * its top.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/input/Touch.h"

namespace eng::ui {

ScrollView* ScrollView::create() {
    return createWith(new ScrollView());
}

bool ScrollView::init() {
    if (!Layout::init())
        return false;
    inner_ = Layout::create();
    Layout::addChild(inner_, 0);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder) {
    // The container itself has to go to the base class; passed on to inner_, it would become its
    // own child.
    if (child == inner_) {
        Layout::addChild(child, localZOrder);
    } else {
        inner_->addChild(child, localZOrder);
    }
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_->getChildByName(name);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    inner_->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    // y points up, so the top shows at a negative offset: a view 100 high with a container 300
    // high gives -200. x goes back to 0.
    inner_->setPosition(Vec2(0.f, view.height - inner_->getContentSize().height));
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& offset) {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    // With a view of 100 and a container of 300 the range is -200..0: -250 becomes -200 and 50
    // becomes 0. The min with 0 keeps the clamp's lower bound from passing its upper one.
    inner_->setPosition(Vec2(std::clamp(offset.x, std::min(view.width - inner.width, 0.f), 0.f),
                             std::clamp(offset.y, std::min(view.height - inner.height, 0.f), 0.f)));
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // inner_ is null until init creates it. Passing its current size again enlarges the container
    // where the panel has outgrown it.
    if (inner_)
        setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::onTouchMoved(Touch* touch) {
    Layout::onTouchMoved(touch);
    Vec2 delta = touch->getDelta();
    if (direction_ == Direction::NONE)
        return;
    if (direction_ == Direction::VERTICAL)
        delta.x = 0.f;
    if (direction_ == Direction::HORIZONTAL)
        delta.y = 0.f;
    setInnerContainerPosition(inner_->getPosition() + delta);
}

Widget* ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    const auto* view = dynamic_cast<const ScrollView*>(model);
    if (!view)
        return;
    direction_ = view->direction_;
    setInnerContainerSize(view->getInnerContainerSize());
    // Comes after the size, which would otherwise move the container back to its top.
    inner_->setPosition(view->getInnerContainerPosition());
}

void ScrollView::copyClonedWidgetChildren(const Widget* model) {
    // The model's content hangs under its container, and the clone has its own container from
    // init, so only the content is cloned.
    if (const auto* view = dynamic_cast<const ScrollView*>(model))
        addClonesOfWidgetChildren(view->inner_);
}

}  // namespace eng::ui
