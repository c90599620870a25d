#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace eng {

// Changes the target's own colour from its value at start to the given one, channel by channel.
class TintTo : public ActionInterval {
public:
    // Autoreleased; duration in seconds, channels 0..255.
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& color);

    Color3B from_;
    Color3B to_;
};

}  // namespace eng
