#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class EventListener;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
enum class KeyPhase { Pressed, Released };

// Delivers touches and keys to the listeners of the running scene, topmost first (the reverse of
// drawing order: higher z, then later insertion). Input from the window or a test is queued and
// delivered at the start of the next frame. Game thread only.
//
// Input is off while the game's switch is off or while a scene transition runs. Listeners may be
// added or removed, and nodes destroyed, during delivery.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Retains `listener` and ties it to `node` until removed or the node is destroyed.
    void addListener(EventListener* listener, Node* node);
    void removeListener(EventListener* listener);
    void removeListenersForNode(const Node* node);

    // The game's global input switch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Scene transitions turn input off while they run.
    void setSuspended(bool suspended) { suspended_ = suspended; }

    // One pointer; a new began cancels a touch still in progress.
    void queueTouch(TouchPhase phase, const Vec2& location);
    void queueKey(KeyPhase phase, int keyCode);
    // Delivers what was queued, in order (the director calls it first in each frame).
    void dispatchQueued();

    // Immediate delivery (used by dispatchQueued).
    void dispatchTouch(TouchPhase phase, const Vec2& location);
    void dispatchKey(KeyPhase phase, int keyCode);

    // Drops every listener and queued event (tests, shutdown).
    void removeAll();

private:
    struct Queued {
        bool isTouch;
        TouchPhase touchPhase;
        KeyPhase keyPhase;
        Vec2 location;
        int keyCode;
    };

    bool accepting() const { return enabled_ && !suspended_; }
    // Listeners of one kind that can hear input now, topmost first, retained.
    template <class T>
    std::vector<T*> reachable() const;
    void releaseClaims();

    std::vector<EventListener*> listeners_;
    std::vector<EventListenerTouchOneByOne*> claimed_;  // retained
    Touch* touch_ = nullptr;
    int nextTouchId_ = 0;
    bool enabled_ = true;
    bool suspended_ = false;
    std::vector<Queued> queue_;
};

}  // namespace eng
