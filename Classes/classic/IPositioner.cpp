#include "classic/IPositioner.h"

#include "classic/ITestResPositioner.h"
#include "engine/director/Director.h"

namespace classic {

IPositioner* IPositioner::positioner = nullptr;

IPositioner::IPositioner() {
    const eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 origin = director->getVisibleOrigin();
    const eng::Size size = director->getVisibleSize();
    originX = origin.x;
    originY = origin.y;
    visibleWidth = size.width;
    visibleHeight = size.height;
}

IPositioner* IPositioner::getInstance() {
    // Every window size (1024 x 768, 568 x 320, 480 x 320 and the rest) has the same layout.
    if (!positioner)
        positioner = new ITestResPositioner();
    return positioner;
}

}  // namespace classic
