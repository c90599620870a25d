/*
 * Sets up a window-sized node and turns touch and key input on or off by creating and removing
 * listeners. The listener pointers double as the state: non-null means enabled. The listeners
 * forward to the layer's virtual handlers, so a subclass only has to override those.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

namespace eng {

Layer* Layer::create() {
    return createWith(new Layer());
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    // The centre anchor still serves scaling and rotation, although the position places the
    // corner.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Asking for the present state does nothing, so a second listener is never added.
    if (enabled == isTouchEnabled())
        return;
    if (!enabled) {
        dispatcher->removeListener(touchListener_);
        touchListener_ = nullptr;
        return;
    }
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(swallowsTouches_);
    // The callbacks capture this; Node's destructor removes the listeners registered for the node.
    touchListener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    touchListener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    touchListener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    touchListener_->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    dispatcher->addListener(touchListener_, this);
}

void Layer::setSwallowsTouches(bool swallow) {
    // Remembered even without a listener, since setTouchEnabled passes it to the one it creates.
    swallowsTouches_ = swallow;
    if (touchListener_)
        touchListener_->setSwallowTouches(swallow);
}

bool Layer::onTouchBegan(Touch* /*touch*/) {
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled == isKeyboardEnabled())
        return;
    if (!enabled) {
        dispatcher->removeListener(keyListener_);
        keyListener_ = nullptr;
        return;
    }
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](int code) { onKeyPressed(code); };
    keyListener_->onKeyReleased = [this](int code) { onKeyReleased(code); };
    dispatcher->addListener(keyListener_, this);
}

}  // namespace eng
