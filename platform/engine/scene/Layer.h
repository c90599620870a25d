#pragma once

#include "engine/scene/Node.h"

namespace eng {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Scene;
class Touch;

// A full-window node that can take touches and keys. Its origin is its position whatever the
// anchor. Game thread.
class Layer : public Node {
public:
    static Layer* create();

    // The game's scene set-up hook; the scene's own hook calls the one of its layer.
    virtual void setScene(Scene* /*scene*/) {}

    // One-by-one touches to the virtual handlers below; a touch whose began returns true is
    // claimed and, when swallowing is on (the default), kept from everything under the layer.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    void setSwallowsTouches(bool swallow);
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* /*touch*/) {}
    virtual void onTouchEnded(Touch* /*touch*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/) {}

    // Keys to onKeyReleased (the back key is KeyCode::BACK).
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyListener_ != nullptr; }
    virtual void onKeyPressed(int /*keyCode*/) {}
    virtual void onKeyReleased(int /*keyCode*/) {}

protected:
    Layer() = default;
    bool init() override;

private:
    EventListenerTouchOneByOne* touchListener_ = nullptr;
    EventListenerKeyboard* keyListener_ = nullptr;
    bool swallowsTouches_ = true;
};

}  // namespace eng
