/*
 * Rebuilds the stored results text and, on the puzzle map, loads it into the shared members. The
 * replay parses the text, applies and re-emits each entry, appends entries for further level
 * indexes and stores the result if it changed. A one-time flag decides whether the older per-level
 * keys are merged in on the way. The shared members' game mode selects both the flag and the
 * branches taken, so it must be set before the replay runs.
 */
#include "board/LevelsDataManager.h"

#include <map>
#include <string>
#include <vector>

#include "board/FBUserDefault.h"
#include "board/LevelCase.h"
#include "board/LevelResultsText.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"

namespace {

constexpr const char* kModule = "results";

const char* migrationKey() {
    return puzzle::SharedMembers::getInstance()->gameMode == 0 ? "UpdateToAbstractCodePuzzle"
                                                               : "UpdateToAbstractCodeArcade";
}

int valueOr(const std::map<int, int>& values, int level, int fallback) {
    const auto found = values.find(level);
    return found == values.end() ? fallback : found->second;
}

}  // namespace

LevelsDataManager* LevelsDataManager::getInstance() {
    static LevelsDataManager* instance = new LevelsDataManager();
    return instance;
}

bool LevelsDataManager::GetUpdateToAbstractCode() const {
    // An absent flag reads as true, so a store that has not been through the migration yet will
    // run it.
    return eng::UserDefault::getInstance()->getBoolForKey(migrationKey(), true);
}

void LevelsDataManager::SetUpdateToAbstractCode(bool value) {
    eng::UserDefault::getInstance()->setBoolForKey(migrationKey(), value);
    eng::UserDefault::getInstance()->flush();
}

void LevelsDataManager::SplitDataAndUpdateInStack() {
    FBUserDefault* results = FBUserDefault::getInstance();
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    const bool puzzleMap = members->gameMode == 0;

    std::string output;
    const std::vector<LevelResultsText::Entry> entries =
        LevelResultsText::parse(results->getFirstLoadLevelStarsAndScores());
    for (const LevelResultsText::Entry& entry : entries) {
        if (puzzleMap) {
            if (entry.level < 0) {
                ENG_LOGW(kModule, "stored result of level index %d skipped", entry.level);
            } else {
                members->SetLevelsScores(entry.level, entry.score);
                members->SetLevelsStars(entry.level, entry.stars);
            }
        }
        output += LevelResultsText::formatEntry(entry.level, entry.stars, entry.score);
    }
    // The index where appending starts. With 3 stored entries and a greatest level of 5, levels 3
    // and 4 are added; a migration resets it to 0 and so appends levels 0 to 4 behind the 3
    // replayed entries.
    int count = static_cast<int>(entries.size());

    // Off the puzzle map the limit of 1 lets only level 0 be added, as "level_0_0_-1/", and only
    // when the count is 0.
    const int greatest = puzzleMap ? LevelCase::getInstance()->GetGreatestLevel() : 1;
    // Read once here because the flag is cleared a few lines below, while the later steps still
    // depend on its old value.
    const bool migrate = GetUpdateToAbstractCode();
    if (migrate) {
        if (!results->getFirstLoadLevelStarsAndScores().empty()) {
            results->setFirstLoadLevelStarsAndScores("");
            count = 0;
        }
        SetUpdateToAbstractCode(false);
    }
    // The old per-level keys, all of them in one read each (none at all on a fresh install).
    std::map<int, int> olderScoresByLevel;
    std::map<int, int> olderStarsByLevel;
    if (puzzleMap && migrate) {
        olderScoresByLevel = results->getAllLevelScores();
        olderStarsByLevel = results->getAllLevelStars();
    }
    for (int level = count; level < greatest; ++level) {
        int stars = 0;
        int score = -1;
        if (puzzleMap) {
            if (migrate) {
                // A level without an older key gives -1, which cannot beat a best value of -1 or
                // more.
                const int olderScore = valueOr(olderScoresByLevel, level, -1);
                const int olderStars = valueOr(olderStarsByLevel, level, -1);
                if (olderScore > members->GetLevelsScores(level))
                    members->SetLevelsScores(level, olderScore);
                if (olderStars > members->GetLevelsStars(level))
                    members->SetLevelsStars(level, olderStars);
            }
            // Read after the merge, so that the new entry carries the raised values.
            stars = members->GetLevelsStars(level);
            score = members->GetLevelsScores(level);
        }
        output += LevelResultsText::formatEntry(level, stars, score);
    }

    if (!output.empty() && output != results->getFirstLoadLevelStarsAndScores())
        results->setFirstLoadLevelStarsAndScores(output);
    // Set last, when the maps already hold the replayed and merged results.
    if (puzzleMap)
        members->levelsDataLoaded = true;
}
