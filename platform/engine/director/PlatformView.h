#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// The drawing surface the director shows scenes on. Its frame size is the window's size in pixels;
// on the desktop one point is one pixel, the visible area is the whole window and its origin is 0.
class PlatformView : public Ref {
public:
    // A view of the default frame size (set by the runner before start-up); the name is the
    // window title.
    static PlatformView* create(const std::string& name);
    static PlatformView* createWithSize(const std::string& name, const Size& frameSize);
    static void setDefaultFrameSize(const Size& size);
    static Size getDefaultFrameSize();
    // Dots per inch of the screen the game shows on (160, a medium-density phone, until the
    // runner reads the display's); a value of 0 or less means unknown. Process-wide.
    static void setScreenDpi(float dpi);
    static float getScreenDpi();

    const std::string& getName() const { return name_; }
    const Size& getFrameSize() const { return frameSize_; }
    void setFrameSize(const Size& size) { frameSize_ = size; }
    Size getVisibleSize() const { return frameSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }

private:
    PlatformView() = default;
    std::string name_;
    Size frameSize_;
};

}  // namespace eng
