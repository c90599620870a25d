/*
 * Decides which level number is in play and turns it into a builder for the level scene. Level
 * numbers live in the shared members or in the two event fields here, chosen by the game mode and
 * questControllerVal. GetSelectedLevel asks GetCurrentLevel for the number, looks the level up in
 * the main or the event set and wraps it in an initializer. For the main set, SetCorrectABLevelSet
 * has to run before the lookup, since it can switch the active set.
 */
#include "board/LevelsFactory.h"

#include <algorithm>
#include <string>

#include "app/LogManager.h"
#include "board/ABTests.h"
#include "board/BinaryLevelInitializer.h"
#include "board/ChallengeLevelCase.h"
#include "board/LevelCase.h"
#include "board/SharedMembers.h"
#include "economy/RoiOrOrg.h"

namespace puzzle {
namespace {

LevelsFactory* g_instance = nullptr;

// An event level is played: an event mode while the events are on.
bool playingEvent(const SharedMembers& members) {
    return (members.gameMode == 2 || members.gameMode == 3) && members.questControllerVal > 0;
}

}  // namespace

LevelsFactory* LevelsFactory::getInstance() {
    if (!g_instance)
        g_instance = new LevelsFactory();
    return g_instance;
}

void LevelsFactory::destroyInstance() {
    delete g_instance;
    // Cleared so that the next getInstance builds a new object, with both event levels back at -1.
    g_instance = nullptr;
}

int LevelsFactory::GetGreatestLevel() const {
    const int greatest = SharedMembers::getInstance()->GetUserGreatestLevel();
    // A maximum of 0 means no limit; without the test, std::min would turn every positive level
    // into 0.
    return MAX_AVAILABLE_LEVEL_INT != 0 ? std::min(greatest, MAX_AVAILABLE_LEVEL_INT) : greatest;
}

void LevelsFactory::SetGreatestLevel(int level) {
    SharedMembers* members = SharedMembers::getInstance();
    if (members->gameMode == 0 && level >= GetGreatestLevel())
        members->SetUserGreatestLevel(level);
}

int LevelsFactory::GetCurrentLevel() const {
    const SharedMembers* members = SharedMembers::getInstance();
    if (!playingEvent(*members))
        return members->GetUserCurrentLevel();
    // playingEvent lets only modes 2 and 3 through, so the other branch is mode 3.
    const int level = members->gameMode == 2 ? revovoRazuvLevel_ : zavaviRiraLevel_;
    if (level < 0)
        return 1;
    const int last = ChallengeLevelCase::getInstance()->GetGreatestLevel();
    // With 30 event levels a stored 35 reads as 31, and 31 stays 31. The stored field itself is
    // not changed.
    return level > last ? last + 1 : level;
}

void LevelsFactory::SetCurrentLevel(int level) {
    SharedMembers* members = SharedMembers::getInstance();
    // These conditions must agree with playingEvent, or a level would be stored in one place and
    // read back from another.
    if (members->questControllerVal > 0 && members->gameMode == 2) {
        revovoRazuvLevel_ = level;
    } else if (members->questControllerVal > 0 && members->gameMode == 3) {
        zavaviRiraLevel_ = level;
    } else {
        members->SetUserCurrentLevel(level);
    }
}

std::unique_ptr<LevelInitializer> LevelsFactory::GetSelectedLevel() {
    const int level = GetCurrentLevel();
    const int group = ABTests::getInstance()->GetLevelsTestGroup();
    const level_class* stored = nullptr;
    if (!playingEvent(*SharedMembers::getInstance())) {
        SetCorrectABLevelSet(level);
        stored = LevelCase::getInstance()->GetLevelByIndex(level, group);
    } else {
        if (LogManager::getInstance()->GetLogActive())
            LogManager::LogMessage("qa_quest_level_started",
                                   "Level :" + std::to_string(level) + " GameMode = Quest");
        stored = ChallengeLevelCase::getInstance()->GetLevelByIndex(level, group);
    }
    if (!stored)
        return nullptr;
    return std::make_unique<BinaryLevelInitializer>(*stored);
}

const level_class& LevelsFactory::GetSelectedLevel(int level) const {
    return LevelCase::getInstance()->getLevelObject(level);
}

void LevelsFactory::SetCorrectABLevelSet(int level) {
    const int paidAt = RoiOrOrg::getInstance()->GetCurrentLevelWhenUserBecamePremium();
    if (paidAt == 0)
        return;
    SharedMembers* members = SharedMembers::getInstance();
    // For a paidAt of 10, level 12 and up switch to set 2, level 10 and below return to set 1 if
    // that was active at the purchase, and level 11 matches neither branch.
    if (paidAt + 1 < level && members->GetBinLevelsType() != 2)
        members->SetBinLevelsType(2);
    else if (paidAt >= level && members->binLevelsTypeAtFirstPurchase == 1)
        members->SetBinLevelsType(1);
}

}  // namespace puzzle
