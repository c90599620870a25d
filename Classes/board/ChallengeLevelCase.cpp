/*
 * Builds the event levels from one stored series number and hands them out by level and stage. The
 * number seeds the generator, the generator names the set files, and their levels are joined into
 * one list that GetLevelByIndex fills on first need and then indexes.
 */
#include "board/ChallengeLevelCase.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "board/LevelSetReader.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "map/RandomMechanism.h"

namespace {

constexpr const char* kModule = "levels";

ChallengeLevelCase* g_instance = nullptr;

}  // namespace

ChallengeLevelCase* ChallengeLevelCase::getInstance() {
    if (!g_instance)
        g_instance = new ChallengeLevelCase();
    return g_instance;
}

void ChallengeLevelCase::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void ChallengeLevelCase::initLevels() {
    // If no file yielded a level, a later call tries again, with the same series number as it is
    // stored by then.
    if (!levels_.empty())
        return;
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    int series = members->GetSeriesNumberOfRevovoRazuv();
    if (series == 0) {
        // The range 1 to 100 keeps 0 free to mean "not drawn yet".
        series = std::rand() % 100 + 1;
        members->SetSeriesNumberOfRevovoRazuv(series);
    }
    RandomMechanism* random = RandomMechanism::getInstance();
    // Must come before the draws, or a series would not repeat its sets.
    random->setSeed(static_cast<unsigned>(series));
    std::string letters;
    for (int draw = 0; draw < kDrawnSets; ++draw) {
        const int set = random->getRandom();
        char fileName[64];
        std::snprintf(fileName, sizeof fileName, "bubbles_challenge_levels_set_%d.bin", set);
        LevelSetReader::Result read = LevelSetReader::readFile(fileName);
        if (read.headRead)
            fileHead_ = read.head;
        levels_.insert(levels_.end(), std::make_move_iterator(read.levels.begin()),
                       std::make_move_iterator(read.levels.end()));
        letters += static_cast<char>(64 + set);
        letters += ',';
    }
    members->challengeSetLetters = letters;
}

int ChallengeLevelCase::GetGreatestLevel() const {
    return puzzle::SharedMembers::getInstance()->gameMode == 3 ? 10 : 5;
}

const level_class* ChallengeLevelCase::GetLevelByIndex(int level, int group) {
    if (levels_.empty())
        initLevels();
    if (levels_.size() < 2) {
        ENG_LOGW(kModule, "event level %d asked for with only %zu event levels", level, levels_.size());
        return nullptr;
    }
    const int perStage = puzzle::SharedMembers::getInstance()->gameMode == 3 ? 10 : 5;
    // Level 2 of group 1 at 5 per stage is 2 + 2 x 5 - 1 = 11. The wide type keeps large arguments
    // from overflowing.
    const long long index =
        static_cast<long long>(level) + (static_cast<long long>(group) + 1) * perStage - 1;
    // This fallback is why fewer than two levels are refused above.
    if (index < 0 || index >= static_cast<long long>(levels_.size()))
        return &levels_[1];
    return &levels_[static_cast<size_t>(index)];
}
