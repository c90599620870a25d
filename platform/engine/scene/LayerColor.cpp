/*
 * Builds a layer whose size, colour and opacity come from the caller, the colour's alpha becoming
 * the node's opacity.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"

namespace eng {

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    // The order matters: init sets the window's size, which initWithColor then replaces with the
    // one asked for.
    if (!layer->init() || !layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

}  // namespace eng
