/*
 * Gives the layout widgets their touch handling, look states, percent positions, renderers and
 * cloning. A touch goes from the listener's lambdas to the onTouch methods, which test its
 * location, set the highlight and call the press hooks, and those fire the callbacks. The bright
 * and highlight setters run a look hook when the result of getState() changes. Renderers sit in a
 * list sorted by z, and lifecycle, opacity and colour calls reach them after Node has handled the
 * call.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng::ui {
namespace {

constexpr float kDefaultFontSize = 20.f;

// An axis without extent gives 0 instead of a division by zero: position (50, 20) in size (200, 0)
// gives (0.25, 0).
Vec2 fractionOf(const Vec2& position, const Size& size) {
    return Vec2(size.width != 0.f ? position.x / size.width : 0.f,
                size.height != 0.f ? position.y / size.height : 0.f);
}

// Only the characters of `text` are lowered, so `suffix` must be given in lower case: "Title.TTF"
// matches ".ttf", but nothing matches ".TTF".
bool endsWithNoCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size())
        return false;
    // The size check above keeps the start iterator inside `text`. The cast is needed because
    // std::tolower is undefined for negative char values other than EOF.
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

Widget* Widget::create() {
    return createWith(new Widget());
}

Widget::Widget() = default;

Widget::~Widget() {
    // The parent pointer is cleared before the release because a renderer that someone else still
    // retains would otherwise point to a destroyed widget.
    for (const Renderer& renderer : renderers_) {
        renderer.node->setParent(nullptr);
        renderer.node->release();
    }
}

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// --- Switches ------------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void Widget::setTouchEnabled(bool enabled) {
    // Enabling twice must not register a second listener, because touchListener_ can keep track of
    // only one.
    if (enabled == isTouchEnabled())
        return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        // The dispatcher is given the pointer first; dropping the reference before that would
        // leave nothing to remove.
        dispatcher->removeListener(touchListener_.get());
        touchListener_.reset(nullptr);
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallowTouches_);
    // The lambdas hold a plain `this` and do not retain the widget. They call virtual methods, so
    // a derived widget's overrides get the touches.
    listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    dispatcher->addListener(listener, this);
    touchListener_.reset(listener);
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_)
        touchListener_->setSwallowTouches(swallow);
}

void Widget::setBright(bool bright) {
    // Taken before the flag changes, so that the two states can be compared. Highlighting a widget
    // that is not bright goes from DISABLED to DISABLED and runs no hook.
    const State previous = getState();
    bright_ = bright;
    stateChangedFrom(previous);
}

void Widget::setHighlighted(bool highlighted) {
    const State previous = getState();
    highlighted_ = highlighted;
    stateChangedFrom(previous);
}

Widget::State Widget::getState() const {
    // Not being bright wins over the highlight, which is kept and shows again once the widget is
    // bright.
    if (!bright_)
        return State::DISABLED;
    return highlighted_ ? State::PRESSED : State::NORMAL;
}

void Widget::stateChangedFrom(State previous) {
    if (getState() != previous)
        applyStateLook();
}

void Widget::applyStateLook() {
    switch (getState()) {
        case State::NORMAL:
            onPressStateChangedToNormal();
            break;
        case State::PRESSED:
            onPressStateChangedToPressed();
            break;
        case State::DISABLED:
            onPressStateChangedToDisabled();
            break;
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // In node space the content rect starts at (0, 0) whatever the anchor, and a moved, scaled or
    // rotated widget is tested against its transformed shape.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

bool Widget::ancestorsAllowTouchAt(const Vec2& worldPoint) const {
    // Walks the whole parent chain and passes over plain nodes. One clipping ancestor that the
    // point misses is enough to refuse the touch.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && widget->clipsDescendantTouches() && !widget->hitTest(worldPoint))
            return false;
    }
    return true;
}

// --- Touch ---------------------------------------------------------------------------------------

bool Widget::onTouchBegan(Touch* touch) {
    // Returning false here leaves the touch unclaimed, with neither highlight nor callback.
    if (!enabled_ || !isVisible() || !isRunning())
        return false;
    const Vec2 location = touch->getLocation();
    if (!hitTest(location) || !ancestorsAllowTouchAt(location))
        return false;
    // The hooks run callbacks that may remove the widget from its parent; this reference keeps it
    // alive until the method returns.
    RefPtr<Widget> keep(this);
    setHighlighted(true);
    onPressed();
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    const Vec2 location = touch->getLocation();
    // Sliding off the widget takes the pressed look away and sliding back restores it. The MOVED
    // callback runs in both cases.
    setHighlighted(hitTest(location) && ancestorsAllowTouchAt(location));
    onMovedWhilePressed();
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    const Vec2 location = touch->getLocation();
    // Decided before the look hooks and handlers run, since those may move or resize the widget.
    const bool inside = hitTest(location) && ancestorsAllowTouchAt(location);
    // Unhighlighted before the handlers run, so a handler may highlight the widget for good.
    setHighlighted(false);
    if (inside) {
        onReleased();
    } else {
        onPressCancelled();
    }
}

void Widget::onTouchCancelled(Touch* /*touch*/) {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    onPressCancelled();
}

void Widget::onPressed() {
    // A copy is called because the handler may replace or clear touchCallback_, which would
    // destroy the function while it runs. An empty function is skipped.
    if (TouchCallback callback = touchCallback_)
        callback(this, TouchEventType::BEGAN);
}

void Widget::onMovedWhilePressed() {
    if (TouchCallback callback = touchCallback_)
        callback(this, TouchEventType::MOVED);
}

void Widget::onReleased() {
    if (TouchCallback callback = touchCallback_)
        callback(this, TouchEventType::ENDED);
    // Read only after the touch callback has returned, so a click listener that the ENDED handler
    // sets or removes already counts for this release.
    if (ClickCallback callback = clickCallback_)
        callback(this);
}

void Widget::onPressCancelled() {
    if (TouchCallback callback = touchCallback_)
        callback(this, TouchEventType::CANCELED);
}

// --- Geometry ------------------------------------------------------------------------------------

void Widget::setPosition(const Vec2& position) {
    Node::setPosition(position);
    const Node* parent = getParent();
    // Without a parent there is no size to divide by, so the old percent stays and replaces this
    // position when it is next applied, for example in onEnter().
    if (positionType_ != PositionType::PERCENT || !parent)
        return;
    // An axis the parent has no extent in keeps its percent.
    const Size& size = parent->getContentSize();
    // With a parent 200 wide, x = 50 stores 0.25.
    if (size.width != 0.f)
        positionPercent_.x = position.x / size.width;
    if (size.height != 0.f)
        positionPercent_.y = position.y / size.height;
}

void Widget::setPositionPercent(const Vec2& percent) {
    positionType_ = PositionType::PERCENT;
    positionPercent_ = percent;
    applyPercentPosition();
}

Vec2 Widget::getPositionPercent() const {
    if (positionType_ == PositionType::PERCENT)
        return positionPercent_;
    const Node* parent = getParent();
    return parent ? fractionOf(getPosition(), parent->getContentSize()) : Vec2();
}

void Widget::setPositionType(PositionType type) {
    // On a switch to PERCENT the percent is taken from the current position, so the widget does
    // not jump. If it is PERCENT already, or has no parent, the stored percent is kept.
    if (type == PositionType::PERCENT && positionType_ != type && getParent()) {
        positionPercent_ = fractionOf(getPosition(), getParent()->getContentSize());
    }
    positionType_ = type;
}

void Widget::applyPercentPosition() {
    const Node* parent = getParent();
    if (!parent)
        return;
    const Size& size = parent->getContentSize();
    // Calls the Node version because Widget::setPosition() would work the percent out again from
    // the result. A percent of (0.5, 0.25) in a parent of 200 by 80 gives (100, 20).
    Node::setPosition(Vec2(size.width * positionPercent_.x, size.height * positionPercent_.y));
}

void Widget::setContentSize(const Size& size) {
    // The size is stored first because the children read it back through getContentSize().
    // onSizeChanged() comes last and finds the percent children already placed.
    Node::setContentSize(size);
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && widget->positionType_ == PositionType::PERCENT)
            widget->applyPercentPosition();
    }
    onSizeChanged();
}

// --- Lookups -------------------------------------------------------------------------------------

Widget* Widget::seekWidgetByName(const Node* root, const std::string& name) {
    if (!root)
        return nullptr;
    // All direct children are checked before any subtree. If the first child contains an "ok" and
    // the second child is itself named "ok", the second child is returned.
    for (Node* child : root->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && widget->getName() == name)
            return widget;
    }
    for (Node* child : root->getChildren()) {
        // The search also descends through plain nodes, so a widget beneath one is still found.
        if (Widget* found = seekWidgetByName(child, name))
            return found;
    }
    return nullptr;
}

Widget* Widget::seekWidgetByTag(const Node* root, int tag) {
    if (!root)
        return nullptr;
    // The same two passes as in seekWidgetByName(): when a tag occurs twice, a direct child wins
    // over a deeper widget.
    for (Node* child : root->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && widget->getTag() == tag)
            return widget;
    }
    for (Node* child : root->getChildren()) {
        if (Widget* found = seekWidgetByTag(child, tag))
            return found;
    }
    return nullptr;
}

// --- Cloning -------------------------------------------------------------------------------------

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy)
        return nullptr;
    // The order matters. The kind's own properties may replace common ones, as Text does with the
    // content size, and the children are added once both steps have set the size.
    copy->copyProperties(this);
    copy->copySpecialProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copyProperties(const Widget* model) {
    setName(model->getName());
    setTag(model->getTag());
    setLocalZOrder(model->getLocalZOrder());
    setIgnoreAnchorPointForPosition(model->isIgnoreAnchorPointForPosition());
    setAnchorPoint(model->getAnchorPoint());
    setContentSize(model->getContentSize());
    // The blank copy has no parent to derive a percent from, so position, type and percent are
    // each copied as they are.
    Node::setPosition(model->getPosition());
    positionType_ = model->positionType_;
    positionPercent_ = model->positionPercent_;
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    setSkewX(model->getSkewX());
    setSkewY(model->getSkewY());
    setVisible(model->isVisible());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setOpacity(model->getOpacity());
    setColor(model->getColor());
    setEnabled(model->isEnabled());
    setBright(model->isBright());
    setSwallowTouches(model->isSwallowTouches());
    // Registers a separate listener for the copy, since the model's listener calls the model's
    // handlers.
    setTouchEnabled(model->isTouchEnabled());
    // The copied functions keep whatever they captured, so a handler shared by model and clone has
    // to tell them apart by its sender argument.
    touchCallback_ = model->touchCallback_;
    clickCallback_ = model->clickCallback_;
}

void Widget::addClonesOfWidgetChildren(const Node* source) {
    for (Node* child : source->getChildren()) {
        // A plain node is skipped together with everything below it, including any widgets there.
        if (const auto* widget = dynamic_cast<const Widget*>(child)) {
            if (Widget* copy = widget->clone())
                addChild(copy);
        }
    }
}

// --- Renderers -----------------------------------------------------------------------------------

void Widget::addRenderer(Node* renderer, int z) {
    // The parent check turns away both a renderer that was already added and a node that is a
    // child somewhere else.
    if (!renderer || renderer->getParent()) {
        ENG_LOGE("ui", "addRenderer: a null renderer or one that has a parent; ignored");
        return;
    }
    // Balanced by the release in removeRenderer() or in the destructor.
    renderer->retain();
    renderer->setParent(this);
    // upper_bound finds the place after entries of equal z, so those draw in the order they were
    // added: adding z 0 to a list of 0, 0, 1 inserts at index 2.
    auto at = std::upper_bound(renderers_.begin(), renderers_.end(), z,
                               [](int value, const Renderer& r) { return value < r.z; });
    renderers_.insert(at, Renderer{renderer, z});
    // Earlier colour and opacity updates went only to the renderers listed at the time, so a new
    // one has to catch up.
    refreshRendererLook(renderer);
    // A running widget has already passed its own enter calls, so the renderer is given them here.
    if (isRunning()) {
        renderer->onEnter();
        renderer->onEnterTransitionDidFinish();
    }
}

void Widget::removeRenderer(Node* renderer) {
    auto it = std::find_if(renderers_.begin(), renderers_.end(),
                           [&](const Renderer& r) { return r.node == renderer; });
    if (it == renderers_.end())
        return;
    // Once off the list, the renderer gets no more forwarded calls. The reference taken in
    // addRenderer() still holds it through the steps below.
    renderers_.erase(it);
    if (renderer->isRunning()) {
        renderer->onExitTransitionDidStart();
        renderer->onExit();
    }
    renderer->cleanup();
    renderer->setParent(nullptr);
    // This may destroy the renderer, so it has to come last.
    renderer->release();
}

void Widget::refreshRendererLook(Node* renderer) const {
    renderer->updateDisplayedOpacity(getDisplayedOpacity());
    renderer->updateDisplayedColor(getDisplayedColor());
}

// --- Lifecycle and drawing -----------------------------------------------------------------------

void Widget::onEnter() {
    // The parent may have been resized while this widget was not running, and a parent that is a
    // plain node does not reposition its percent children. Doing this first means Node::onEnter()
    // runs with the position in place.
    if (positionType_ == PositionType::PERCENT)
        applyPercentPosition();
    Node::onEnter();
    // Walks a copy because adding or removing a renderer during these calls changes renderers_ and
    // would invalidate the loop's iterators.
    for (const Renderer& renderer : std::vector<Renderer>(renderers_)) renderer.node->onEnter();
}

void Widget::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (const Renderer& renderer : std::vector<Renderer>(renderers_))
        renderer.node->onEnterTransitionDidFinish();
}

void Widget::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    for (const Renderer& renderer : std::vector<Renderer>(renderers_))
        renderer.node->onExitTransitionDidStart();
}

void Widget::onExit() {
    Node::onExit();
    for (const Renderer& renderer : std::vector<Renderer>(renderers_)) renderer.node->onExit();
}

void Widget::cleanup() {
    Node::cleanup();
    for (const Renderer& renderer : std::vector<Renderer>(renderers_)) renderer.node->cleanup();
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    // Passes on this widget's displayed opacity rather than parentOpacity, so its own fade reaches
    // the renderers too. Node has to update that value first.
    for (const Renderer& renderer : renderers_) renderer.node->updateDisplayedOpacity(getDisplayedOpacity());
}

void Widget::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (const Renderer& renderer : renderers_) renderer.node->updateDisplayedColor(getDisplayedColor());
}

void Widget::appendDrawCommands(DrawList& /*out*/, const AffineTransform& /*world*/,
                                const Color4B& /*tint*/) const {}

void Widget::forEachAttachedNode(const std::function<void(const Node*)>& draw) const {
    // Renderers are parented to this widget, so the walker places them from its world transform
    // and they carry their own displayed colour and opacity.
    for (const Renderer& renderer : renderers_) draw(renderer.node);
}

// --- Helpers -------------------------------------------------------------------------------------

SpriteFrame* Widget::findImage(const std::string& name) {
    if (name.empty())
        return nullptr;
    // A cached sprite frame wins over an image file of the same name.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return frame;
    if (Texture2D* texture = TextureCache::getInstance()->addImage(name)) {
        const Size size = texture->getContentSize();
        // The frame spans the full texture: one of 64 by 32 gives the rect (0, 0, 64, 32).
        return SpriteFrame::create(texture, Rect(0.f, 0.f, size.width, size.height));
    }
    return nullptr;  // the texture cache logged it
}

Label* Widget::createFontLabel(const std::string& text, const std::string& font, float size) {
    // Written as a negated comparison so that NaN is caught along with 0 and negative sizes; each
    // of them becomes 20.
    if (!(size > 0.f))
        size = kDefaultFontSize;
    if (endsWithNoCase(font, ".ttf") || endsWithNoCase(font, ".otf"))
        return Label::createWithTTF(text, font, size);
    // Any name without one of the two extensions is taken as a system font family, and an empty
    // name becomes Arial.
    return Label::createWithSystemFont(text, font.empty() ? "Arial" : font, size);
}

}  // namespace eng::ui
