#include "app/ITestResPositioner.h"

#include <algorithm>

#include "board/SharedMembers.h"
#include "economy/MediationManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace {

constexpr double kRowPitch = 0.85;
// Room, in diameters, kept above the cannon for the cannon's own bubbles.
constexpr double kCannonRoom = 1.3;
// Room, in diameters, kept without a cannon node (cannon and bottom bar).
constexpr double kBottomRoom = 2.8;
// A width-bound size that leaves more than this much room per bubble takes one more row.
constexpr double kSpareRoom = 0.5;
constexpr int kRowCountFloor = 9;
constexpr int kRowCountRaiseBelow = 10;

}  // namespace

double ITestResPositioner::GetBallWidth(eng::Node* cannonBase) const {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    const double columns = members->columnsCount + 0.5;
    if (!cannonBase) {
        const double banner = MediationManager::getInstance()->getBannerHeight(false);
        return std::min(visibleWidth / columns,
                        (visibleHeight - banner) / (members->visibleRows * kRowPitch + kBottomRoom));
    }
    const double room = visibleHeight - cannonBase->getPosition().y;
    const auto heightBound = [room](int rows) { return room / (rows * kRowPitch + kCannonRoom); };
    const double widthBound = eng::Director::getInstance()->getWinSize().width / columns;

    int& rows = members->visibleRows;
    if (widthBound > heightBound(rows)) {
        if (heightBound(rows - 1) <= widthBound) {
            --rows;
            return heightBound(rows);
        }
    }
    while (heightBound(rows) - widthBound > kSpareRoom) {
        if (members->greatestRow < kRowCountRaiseBelow)
            members->greatestRow = kRowCountFloor;
        ++rows;
    }
    return widthBound;
}

float ITestResPositioner::GetComicsSkipFontSize() const {
    return visibleWidth * 15.f / 320.f;
}

float ITestResPositioner::GetMenuButtonFontSize() const {
    return visibleWidth * 23.f / 320.f;
}
