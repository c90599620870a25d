#include "classic/IPositioner.h"

#include "classic/ITestResPositioner.h"
#include "engine/director/Director.h"

namespace classic {

IPositioner* IPositioner::positioner = nullptr;

IPositioner::IPositioner()
    : originX(eng::Director::getInstance()->getVisibleOrigin().x),
      originY(eng::Director::getInstance()->getVisibleOrigin().y),
      visibleWidth(eng::Director::getInstance()->getVisibleSize().width),
      visibleHeight(eng::Director::getInstance()->getVisibleSize().height) {}

IPositioner* IPositioner::getInstance() {
    // Every window size (1024 x 768, 568 x 320, 480 x 320 and the rest) has the same layout.
    if (!positioner)
        positioner = new ITestResPositioner();
    return positioner;
}

}  // namespace classic
