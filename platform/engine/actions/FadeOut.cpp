/*
 * Builds fades down to 0; the stepping is inherited from FadeTo.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace eng {

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

FadeTo* FadeOut::reverse() const {
    // The reverse ends at 255, even if this fade began from a lower opacity.
    return FadeIn::create(getDuration());
}

}  // namespace eng
