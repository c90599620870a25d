/*
 * Reads the visible area into fields for the sizing code and hands out one shared positioner.
 */
#include "app/IPositioner.h"

#include "app/ITestResPositioner.h"
#include "engine/director/Director.h"

IPositioner* IPositioner::positioner = nullptr;

IPositioner::IPositioner() {
    const eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 origin = director->getVisibleOrigin();
    const eng::Size size = director->getVisibleSize();
    visibleOriginX = origin.x;
    visibleOriginY = origin.y;
    visibleWidth = size.width;
    visibleHeight = size.height;
}

IPositioner* IPositioner::getInstance() {
    // The first call fixes the screen measurements, so the director's view must be ready by then.
    if (!positioner)
        positioner = new ITestResPositioner();
    return positioner;
}
