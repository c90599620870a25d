#pragma once

#include "engine/actions/FadeTo.h"

namespace eng {

// Fades the target from its opacity at start up to 255 (set the opacity to 0 first for a full
// fade in).
class FadeIn : public FadeTo {
public:
    // Autoreleased; duration in seconds.
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace eng
