#pragma once

#include "engine/actions/FadeTo.h"

namespace eng {

// Fades the target from its opacity at start down to 0.
class FadeOut : public FadeTo {
public:
    // Autoreleased; duration in seconds.
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace eng
