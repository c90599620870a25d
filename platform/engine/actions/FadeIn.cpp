/*
 * Builds fades up to full opacity; the stepping is inherited from FadeTo.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace eng {

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

FadeTo* FadeIn::reverse() const {
    // The reverse ends at 0, not at the opacity this fade began from.
    return FadeOut::create(getDuration());
}

}  // namespace eng
