#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/Node.h"

namespace eng {

class Label;
class SpriteFrame;
class Touch;

namespace ui {

// Base of the layout widgets: a node with the look states (normal, pressed, disabled), touch
// handling with a callback, a click listener, a position given in percent of the parent's size,
// cloning and lookups by name and tag. Game thread.
//
// Touch: with touch enabled the widget claims a touch that begins inside its content rect (tested
// in world space) while it is enabled, visible and running, and keeps it from everything under it
// (swallowing is on by default). The callback hears began, moved, then ended when the touch ends
// inside, or cancelled when it ends outside or is cancelled. While pressed the widget is
// highlighted when the touch is over it.
//
// Look: the state shown is disabled while not bright, else pressed while highlighted, else normal.
// Enabled only gates touches. A widget's look is drawn from its renderers: nodes the widget owns
// that are not among its children (they never show up in lookups, iteration or clones). They run
// with the widget, take its displayed colour and opacity, and draw before its children of z >= 0.
//
// Widgets cascade colour and opacity to their children by default, so fading a panel fades its
// content.
class Widget : public Node, public DrawableNode {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    enum class PositionType { ABSOLUTE, PERCENT };
    enum class State { NORMAL, PRESSED, DISABLED };

    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    // An empty widget (autoreleased).
    static Widget* create();
    ~Widget() override;

    // --- Switches ------------------------------------------------------------------------------
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Registers or drops this widget's touch listener.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return static_cast<bool>(touchListener_); }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // False shows the disabled look.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // True shows the pressed look (touches set it while pressed; code may set it too).
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    State getState() const;

    // The callback replaces any earlier one; an empty function removes it. The click listener
    // hears touches that end inside, after the callback's ENDED.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // True when `worldPoint` lies inside the content rect.
    virtual bool hitTest(const Vec2& worldPoint) const;

    // --- Geometry ------------------------------------------------------------------------------
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    // Fractions of the parent's content size. Setting a percent makes the position type PERCENT
    // and moves the widget at once when it has a parent; while PERCENT the widget follows its
    // parent's resizes (when the parent is a widget) and is placed again when it enters, and a
    // plain setPosition updates the percent.
    void setPositionPercent(const Vec2& percent);
    // PERCENT: the percent set; ABSOLUTE: the position over the parent's size (0 without a size).
    Vec2 getPositionPercent() const;
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return positionType_; }
    void setContentSize(const Size& size) override;

    // --- Lookups ---------------------------------------------------------------------------------
    // Depth first from `root` (not `root` itself): its own children first, then each child's
    // subtree in order. Only widgets match; null when none does.
    static Widget* seekWidgetByName(const Node* root, const std::string& name);
    static Widget* seekWidgetByTag(const Node* root, int tag);

    // --- Cloning -----------------------------------------------------------------------------
    // A new widget (autoreleased) of the same kind with this one's node properties, switches,
    // position type and percent, callbacks, kind-specific properties and clones of its widget
    // children (plain node children are not copied). The clone is not highlighted.
    Widget* clone() const;

    // --- Touch handlers ------------------------------------------------------------------------
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // --- Lifecycle and drawing -----------------------------------------------------------------
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    // A widget has no triangles of its own: its renderers draw, in their z order.
    void appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const override;
    void forEachAttachedNode(const std::function<void(const Node*)>& draw) const override;

protected:
    Widget();
    bool init() override;

    // Look hooks, called when the state changes (and by applyStateLook()).
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // Calls the hook of the current state whether or not it changed.
    void applyStateLook();

    // Press hooks around the callbacks; the default ones fire them. `onPressed` runs when a touch
    // is claimed, `onReleased` when it ends inside, `onPressCancelled` when it ends outside or is
    // cancelled. The widget is retained while they run.
    virtual void onPressed();
    virtual void onMovedWhilePressed();
    virtual void onReleased();
    virtual void onPressCancelled();

    // Called after the content size changed.
    virtual void onSizeChanged() {}
    // Widgets that show only part of their children (scroll views) refuse touches for their
    // descendants outside their own rect.
    virtual bool clipsDescendantTouches() const { return false; }

    // Cloning: a blank widget of the most derived kind, then its kind's own properties.
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* /*model*/) {}
    // Adds clones of the model's widget children to this widget.
    virtual void copyClonedWidgetChildren(const Widget* model) { addClonesOfWidgetChildren(model); }
    // Adds a clone of each widget child of `source`, in order.
    void addClonesOfWidgetChildren(const Node* source);

    // Renderers: retained, entered and exited with the widget, parented to it for transforms
    // without being a child. A renderer cannot be added twice.
    void addRenderer(Node* renderer, int z = 0);
    void removeRenderer(Node* renderer);
    // Syncs a renderer's displayed colour and opacity with this widget after it was changed.
    void refreshRendererLook(Node* renderer) const;

    // Helpers for the kinds that show images and text.
    // The frame named `name` in the sprite-frame cache, else the whole texture of the file `name`
    // (autoreleased); null (logged) when neither exists, null without a log for "".
    static SpriteFrame* findImage(const std::string& name);
    // A TTF label when `font` names a .ttf/.otf file, else a system-font label.
    static Label* createFontLabel(const std::string& text, const std::string& font, float size);

private:
    struct Renderer {
        Node* node;
        int z;
    };

    // Runs the look hook when the state differs from `previous`.
    void stateChangedFrom(State previous);
    void applyPercentPosition();
    void copyProperties(const Widget* model);
    bool ancestorsAllowTouchAt(const Vec2& worldPoint) const;

    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    RefPtr<EventListenerTouchOneByOne> touchListener_;  // also held by the event dispatcher
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    PositionType positionType_ = PositionType::ABSOLUTE;
    Vec2 positionPercent_;
    std::vector<Renderer> renderers_;  // retained, sorted by z then insertion
};

}  // namespace ui
}  // namespace eng
