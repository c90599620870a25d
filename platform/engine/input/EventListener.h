#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace eng {

class Node;
class Touch;

// A listener attached to a node; it hears input only while its node is running and visible (with
// every ancestor) and while it is enabled. Owned (retained) by the event dispatcher. Game thread.
class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    bool isRegistered() const { return node_ != nullptr; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
};

// One-by-one touches. A listener whose began returns true claims the touch and hears its moves and
// end; a claiming listener that swallows keeps the touch from every listener under it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

// Key codes the game uses.
namespace KeyCode {
inline constexpr int BACK = 6;
inline constexpr int MENU = 15;
}  // namespace KeyCode

// Keys. Every key listener hears every key, topmost first; nothing swallows.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;
};

}  // namespace eng
