/*
 * Computes the values that depend on the ball size, the screen or an experiment switch; the fixed
 * ones sit in the header. Nothing is cached, so a changed ball size or switch takes effect on the
 * next call.
 */
#include "classic/SharedConstants.h"

#include "classic/ABTests.h"
#include "classic/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"

namespace classic {

SharedConstants* SharedConstants::getInstance() {
    static SharedConstants* instance = new SharedConstants();
    return instance;
}

float SharedConstants::GetPTRatio() const {
    return SharedMembers::getInstance()->ballSize * 1.2f;
}

int SharedConstants::GetMinMovigPixels() const {
    // A width of 320 gives 3.2 and so 3; a width below 100 gives 0.
    return static_cast<int>(eng::Director::getInstance()->getWinSize().width * 0.01);
}

float SharedConstants::GetBallPathSpeed() const {
    float base = 0.0012f;
    switch (ABTests::getInstance()->ShootingSpeed()) {
        case 1:
            base = 0.001f;
            break;
        case 2:
            base = 0.00165f;
            break;
        default:
            break;
    }
    // Scaling by the diameter keeps the time per ball width constant: ten diameters take 0.288 s
    // both at 24 (240 * 0.0012) and at 48 (480 * 0.0006). The ball size must be set before this
    // call.
    return base / (SharedMembers::getInstance()->ballSize / 24.f);
}

float SharedConstants::GetBallExplodeSpeed() const {
    return ABTests::getInstance()->ExplosionType() == 1 ? 0.005f : 0.105f;
}

eng::Size SharedConstants::GetModifiedWinSize() const {
    return eng::Director::getInstance()->getWinSize();
}

int SharedConstants::getScreenSizeType() const {
    const float dpi = eng::PlatformView::getScreenDpi();
    // Written as a negation so that NaN is refused along with zero and negative densities, before
    // the divisions.
    if (!(dpi > 0.f)) {
        ENG_LOGW("classic", "the screen density is unknown (%g dpi); taking the small screen type", dpi);
        return 0;
    }
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // For example, 1280 x 800 at 160 dpi is 8 x 5 inches, and 64 + 25 = 89 passes 49, giving 1.
    const double inchesWide = visible.width / dpi;
    const double inchesHigh = visible.height / dpi;
    // Compared squared, with a hair of slack so an exact 7-inch diagonal is not lost to rounding.
    return inchesWide * inchesWide + inchesHigh * inchesHigh >= 49.0 - 1e-9 ? 1 : 0;
}

}  // namespace classic
