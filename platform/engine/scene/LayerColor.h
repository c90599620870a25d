#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace eng {

// A layer filled with one colour and opacity (dim layers, shades, flashes). With touch on it
// claims and swallows every touch, which makes it modal. Game thread.
class LayerColor : public Layer {
public:
    // The window's size unless a size is given.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

protected:
    LayerColor() = default;
    bool initWithColor(const Color4B& color, float width, float height);
};

}  // namespace eng
