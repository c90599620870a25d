/*
 * Works out the puzzle mode's size-dependent numbers afresh on each call, so a changed size takes
 * effect at once.
 */
#include "board/SharedConstants.h"

#include "board/SharedMembers.h"
#include "engine/director/Director.h"

namespace puzzle {

SharedConstants* SharedConstants::getInstance() {
    static SharedConstants* instance = new SharedConstants();
    return instance;
}

double SharedConstants::GetPTRatio() const {
    return SharedMembers::getInstance()->ballSize / 1.5;
}

int SharedConstants::GetMinMovigPixels() const {
    // The cast truncates: width 1080 gives 10.
    return static_cast<int>(eng::Director::getInstance()->getWinSize().width * 0.01);
}

}  // namespace puzzle
