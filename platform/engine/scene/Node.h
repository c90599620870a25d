#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

class Action;
class ActionManager;

// A node of the scene graph: a transform (position, anchor, scale, rotation, skew), opacity and
// colour, children ordered by local z with insertion order for ties, a tag and a name, lifecycle
// hooks, and its actions and timers. A node owns (retains) its children; the parent pointer is
// weak. Game thread only.
//
// A node's actions and timers run only while it is running (between enter and exit); cleanup
// stops and drops them. Destroying a node releases its children without cleaning them up, so a
// child kept alive elsewhere keeps its paused actions and timers and resumes them when it enters
// another parent.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // An empty node (autoreleased).
    static Node* create();
    ~Node() override;

    // --- Transform -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }

    // In 0..1 of the content size; scale and rotation pivot on it.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The uniform scale (the x scale when they differ).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotationX_; }
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return rotationX_; }
    float getRotationSkewY() const { return rotationY_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    // Layers and scenes place their origin at their position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // Points relative to the node's bottom-left corner.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Points relative to the node's anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rect in the parent's space, scaled and rotated.
    virtual Rect getBoundingBox() const;

    // --- Look ------------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // 0..255. With cascading on, children show the product of their own and this opacity.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Identity and children ----------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    // Adds and retains `child`; a child that already has a parent is refused (logged).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Direct children only; overridable (popups search their whole layout).
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Depth first: own children first, then each child's subtree in order.
    Node* seekChildByName(const std::string& name) const;
    // Sorted by local z, ties in insertion order.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setParent(Node* parent) { parent_ = parent; }
    // Calls `visitor` for every descendant, depth first, parents before children.
    void enumerateDescendants(const std::function<void(Node*)>& visitor) const;

    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    void sortAllChildren() const;

    // --- Lifecycle -----------------------------------------------------------------------------
    // Each reaches every descendant. Adding to a running parent calls enter and
    // entry-transition-finished at once; removing calls exit-transition-start and exit.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops and drops the actions and timers of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Actions ---------------------------------------------------------------------------
    // Runs `action` on this node; it first steps in the next frame. Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Timers ----------------------------------------------------------------------------
    // Calls update(dt) every frame while running.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // Closures, identified by key.
    void schedule(const Scheduler::Callback& callback, float interval, const std::string& key);
    void schedule(const Scheduler::Callback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // Member functions, identified by the function.
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0.f,
                  unsigned repeat = Scheduler::REPEAT_FOREVER, float delay = 0.f) {
        T* self = static_cast<T*>(this);
        schedule([self, selector](float dt) { (self->*selector)(dt); }, interval, repeat, delay,
                 selectorKey(selector));
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        schedule(selector, 0.f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*selector)(float)) {
        unschedule(selectorKey(selector));
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isScheduled(selectorKey(selector));
    }
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's actions and timers (not its children's).
    virtual void pause();
    virtual void resume();

protected:
    Node();
    virtual bool init() { return true; }

    template <class T>
    static T* createWith(T* node) {
        if (static_cast<Node*>(node)->init()) {
            node->autorelease();
            return node;
        }
        delete node;
        return nullptr;
    }

private:
    template <class F>
    static std::string selectorKey(F selector) {
        std::string key("\x01sel:");
        key.append(reinterpret_cast<const char*>(&selector), sizeof(selector));
        return key;
    }
    void insertChild(Node* child, int localZOrder);
    // Calls `hook` for each current child that is still a child when its turn comes; children
    // are retained for the walk, so hooks may add and remove children.
    void forEachChild(const std::function<void(Node*)>& hook);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotationX_ = 0.f, rotationY_ = 0.f;
    float skewX_ = 0.f, skewY_ = 0.f;
    bool ignoreAnchorPointForPosition_ = false;

    bool visible_ = true;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    int localZOrder_ = 0;
    unsigned long long orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool reorderDirty_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;

    Scheduler* scheduler_;
    ActionManager* actionManager_;
};

}  // namespace eng
