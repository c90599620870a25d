/*
 * Implements the scene tree: placement, inherited colour and opacity, ordered children, and the
 * enter and exit hooks that start and stop a node's timers and actions. A parent holds one
 * reference to each child and sorts its children only when they are next read. Transforms are
 * computed on request from the stored fields, while displayed colour and opacity are pushed down
 * the tree whenever they change. Entering sets running_ and resumes the scheduler and action
 * manager for the node; exiting pauses them, and cleanup removes what they hold.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Angle.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace eng {
namespace {

// Shared by all nodes and only ever counted up, so a later insertion or reorder gets a higher
// number than every earlier one.
unsigned long long g_nextArrival = 1;

}  // namespace

Node* Node::create() {
    return createWith(new Node());
}

Node::Node()
    : scheduler_(Director::getInstance()->getScheduler()),
      actionManager_(Director::getInstance()->getActionManager()) {}

// The scheduler, action manager and dispatcher are told to forget this node first, as their
// callbacks may capture it. A child that someone else still retains lives on, so its parent
// pointer is cleared before the release.
Node::~Node() {
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    Director::getInstance()->getEventDispatcher()->removeListenersForNode(this);
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) {
        child->parent_ = nullptr;
        child->release();
    }
}

// --- Transform -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}

// An anchor of (0.5, 0.5) on a 100 by 40 node gives (50, 20). Derived on each call, so a new
// content size needs no other update.
Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}

void Node::setRotation(float degrees) {
    rotationX_ = degrees;
    rotationY_ = degrees;
}

void Node::setRotationSkewX(float degrees) {
    rotationX_ = degrees;
}

void Node::setRotationSkewY(float degrees) {
    rotationY_ = degrees;
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
}

// Maps node space to the parent's: a point is skewed first, then scaled and rotated, then moved. A
// point (x, y) becomes (a*x + c*y + tx, b*x + d*y + ty).
AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    // Adding the anchor here cancels its subtraction below when the node is neither turned, scaled
    // nor skewed: position (10, 10) with anchor (50, 20) gives origin (60, 30) and a translation
    // of (10, 10).
    if (ignoreAnchorPointForPosition_)
        origin += anchor;

    // Rotation is clockwise; separate x and y rotations give rotation skew.
    const float rx = degreesToRadians(rotationX_);
    const float ry = degreesToRadians(rotationY_);
    AffineTransform t;
    // The y rotation turns the node's x axis and the x rotation its y axis. At 90 degrees and
    // scale 1 the x axis becomes (0, -1), pointing down, which is clockwise with y up.
    t.a = std::cos(ry) * scaleX_;
    t.b = -std::sin(ry) * scaleX_;
    t.c = std::sin(rx) * scaleY_;
    t.d = std::cos(rx) * scaleY_;
    if (skewX_ != 0.f || skewY_ != 0.f) {
        const float kx = std::tan(degreesToRadians(skewX_));
        const float ky = std::tan(degreesToRadians(skewY_));
        // A copy, because each pair of new values needs the old a, b, c and d. With skewX 45 the
        // tangent is 1, so the point (0, 1) moves to (1, 1) before scaling and rotation.
        const AffineTransform rs = t;
        t.a = rs.a + rs.c * ky;
        t.b = rs.b + rs.d * ky;
        t.c = rs.a * kx + rs.c;
        t.d = rs.b * kx + rs.d;
    }
    // The anchor lands on the origin.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Climbs from the parent to the root, so the nearest ancestor's transform is applied first and
    // the root's last. The cost grows with depth, as nothing is cached.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// The AR pair measures from the anchor point instead of the bottom-left corner: with an anchor of
// (50, 20), the node point (60, 25) comes back as (10, 5).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// In the parent's space and from the content size alone; children reaching outside it do not
// count.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0.f, 0.f, contentSize_.width, contentSize_.height));
}

// --- Look --------------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // A missing parent, or one that does not cascade, counts as fully opaque.
    const uint8_t parentOpacity =
        (parent_ && parent_->isCascadeOpacityEnabled()) ? parent_->getDisplayedOpacity() : uint8_t{255};
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    // Recomputed even though the node's own value is unchanged, because the children must gain or
    // lose this node's share.
    const uint8_t parentOpacity =
        (parent_ && parent_->isCascadeOpacityEnabled()) ? parent_->getDisplayedOpacity() : uint8_t{255};
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is taken in int, so 255 * 255 does not overflow, and the division rounds down:
    // 128 under a parent of 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    // Without cascading the children receive 255, which puts them back to their own opacity.
    const uint8_t passed = cascadeOpacity_ ? displayedOpacity_ : uint8_t{255};
    for (Node* child : children_) child->updateDisplayedOpacity(passed);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    const Color3B parentColor =
        (parent_ && parent_->isCascadeColorEnabled()) ? parent_->getDisplayedColor() : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    const Color3B parentColor =
        (parent_ && parent_->isCascadeColorEnabled()) ? parent_->getDisplayedColor() : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Works per channel as opacity does, with white as the neutral value: 200 under 100 gives
    // 20000 / 255 = 78.
    displayedColor_ = Color3B{static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                              static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                              static_cast<uint8_t>(realColor_.b * parentColor.b / 255)};
    const Color3B passed = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_) child->updateDisplayedColor(passed);
}

// --- Children ------------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // An unchanged z returns early and keeps the node's place among siblings of equal z;
    // reorderChild would move it behind them in the order.
    if (z == localZOrder_)
        return;
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

// Refused children are left as they are. An accepted one is linked first, so its enter hooks can
// already reach the parent, and receives the inherited opacity and colour afterwards.
void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        ENG_LOGW("node", "addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        ENG_LOGE("node", "addChild: the child already has a parent; ignored");
        return;
    }
    if (child == this) {
        ENG_LOGE("node", "addChild: a node cannot be its own child; ignored");
        return;
    }
    insertChild(child, localZOrder);
    if (running_) {
        child->onEnter();
        // If the transition is still going on, the child gets this call later, from the parent's
        // own onEnterTransitionDidFinish.
        if (transitionFinished_)
            child->onEnterTransitionDidFinish();
    }
    const uint8_t opacity = cascadeOpacity_ ? displayedOpacity_ : uint8_t{255};
    child->updateDisplayedOpacity(opacity);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the add so that the child's onEnter can see it; it also stays set when the add is
    // refused.
    if (child)
        child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child)
        child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // This is the parent's reference, released on removal or in the destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextArrival++;
    children_.push_back(child);
    reorderDirty_ = true;
}

Node* Node::getChildByTag(int tag) const {
    // Searched in sorted order, so among equal tags the child with the lowest z, then the earliest
    // arrival, wins.
    for (Node* child : getChildren()) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

// Direct children go first, then each child's whole subtree in turn. A match deep under the first
// child is therefore found before a shallower one under the second.
Node* Node::seekChildByName(const std::string& name) const {
    if (Node* direct = getChildByName(name))
        return direct;
    for (Node* child : getChildren()) {
        if (Node* found = child->seekChildByName(name))
            return found;
    }
    return nullptr;
}

// Returns the live list, not a copy; adding or removing children while looping over it invalidates
// the loop. forEachChild is there for hooks that may do so.
const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

void Node::sortAllChildren() const {
    if (!reorderDirty_)
        return;
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_)
            return a->localZOrder_ < b->localZOrder_;
        // std::sort does not keep equal elements in order, so the arrival number decides between
        // siblings of equal z.
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// Visits a node before its descendants. It walks the live lists, so the visitor must not add or
// remove children in them.
void Node::enumerateDescendants(const std::function<void(Node*)>& visitor) const {
    for (Node* child : getChildren()) {
        visitor(child);
        child->enumerateDescendants(visitor);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

// Runs the exit hooks and the cleanup while the child is still attached, then unlinks it. The last
// release may destroy the child.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    child->retain();  // the hooks may drop other owners
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup a running child's timers and actions are only paused by onExit, and resume
    // if it enters again.
    if (cleanup)
        child->cleanup();
    // Looked up only now, since a hook may have removed the child already or changed the list; the
    // parent's reference must be released just once.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end() && child->parent_ == this) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        ENG_LOGD("node", "removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // Swapping empties the list before any hook runs, so a child added by a hook goes into the new
    // list and stays. The old references are held until every child is detached.
    children.swap(children_);
    for (Node* child : children) {
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup)
            child->cleanup();
        child->parent_ = nullptr;
    }
    for (Node* child : children) child->release();
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this)
        return;
    child->localZOrder_ = localZOrder;
    // A fresh number puts the child after its siblings of the same z, even when z itself did not
    // change.
    child->orderOfArrival_ = g_nextArrival++;
    reorderDirty_ = true;
}

void Node::forEachChild(const std::function<void(Node*)>& hook) {
    // The copy and the extra references let a hook add, remove or release children during the
    // loop. A child removed meanwhile is skipped, and one added is not visited here.
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->parent_ == this)
            hook(child);
    }
    for (Node* child : children) child->release();
}

// --- Lifecycle ---------------------------------------------------------------------------------

void Node::onEnter() {
    transitionFinished_ = false;
    // Set before the children are visited: a child added by one of their hooks is then entered by
    // addChild, and the copied list in forEachChild keeps it from being entered twice.
    running_ = true;
    resume();
    forEachChild([](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    pause();
    // Anything scheduled or run on this node from here on starts paused, until the next onEnter.
    running_ = false;
    forEachChild([](Node* child) { child->onExit(); });
}

// Removes timers and actions for good throughout the subtree; entering again does not bring them
// back.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild([](Node* child) { child->cleanup(); });
}

// --- Actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        ENG_LOGW("node", "runAction: null action ignored");
        return nullptr;
    }
    // On a node that is not running the action is added paused and starts moving with the resume
    // in onEnter.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // Only the action is passed, not the node, unlike the calls by tag, which are limited to this
    // target.
    actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager_->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

// --- Timers --------------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare this pointer, which is why the destructor unschedules everything
    // for the node.
    scheduler_->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(this);
}

void Node::schedule(const Scheduler::Callback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const Scheduler::Callback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler_->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key) {
    // Zero repeats after the first run, so the callback fires once when the delay is over.
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(this);
}

void Node::pause() {
    // Timers and actions are kept by separate managers, so both have to be paused, and resumed,
    // together.
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
}

}  // namespace eng
