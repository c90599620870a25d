#include "rules/ArmorRezedoManager.h"

#include <algorithm>

#include "board/Ball.h"

namespace puzzle {

// The armour node and the board come into use with the shield overlays.
ArmorRezedoManager::ArmorRezedoManager(eng::Node* /*node*/, BoardProtocol* /*board*/) {}

void ArmorRezedoManager::addArmorRezedo(Ball* ball, int level) {
    if (!ball || level < 1)
        return;
    levels_[ball->GetUID()] = level;
}

int ArmorRezedoManager::GetArmor(const Ball* ball) const {
    if (!ball || levels_.empty())
        return 0;
    auto found = levels_.find(ball->GetUID());
    return found == levels_.end() ? 0 : found->second;
}

void ArmorRezedoManager::ReduceArmorTo(Ball* ball, int level) {
    if (!ball)
        return;
    auto found = levels_.find(ball->GetUID());
    if (found == levels_.end())
        return;
    found->second = std::max(level, 0);
    if (found->second == 0)
        levels_.erase(found);
}

}  // namespace puzzle
