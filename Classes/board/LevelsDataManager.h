#pragma once

// Replays the stored results string (FBUserDefault, LevelResultsText) into the shared members'
// best stars and scores at start-up, and adds the entries that the string still lacks.
//
// Keys: the results string of the current game mode; the one-time migration flags
// "UpdateToAbstractCodePuzzle" (game mode 0) and "UpdateToAbstractCodeArcade" (other modes), bool,
// default true; the older per-level keys "score_level_%d" / "stars_level_%d" (0-based index).
//
// Ownership: a process-wide singleton without state of its own. Threading: game thread only.
class LevelsDataManager {
public:
    static LevelsDataManager* getInstance();

    // The start-up replay; the level sets must have been read (LevelCase::initLevels).
    // 1. Every entry of the results string is applied to the maps on the puzzle map (score, then
    //    stars; best values kept; entries with a negative level index are skipped) and written
    //    again, in canonical form, to an output text; count = the number of entries.
    // 2. Levels count .. G - 1 (G = LevelCase::GetGreatestLevel() on the puzzle map, else 1) get an
    //    entry each: with the migration flag set (the string is emptied first when not empty, and
    //    count becomes 0; the flag is cleared) from the maps raised to the older per-level keys,
    //    otherwise from the maps as they are (-1 when absent; stars 0 and score -1 off the map).
    // 3. The output replaces the stored string when it is not empty and differs from it, and the
    //    store is flushed. The output holds every stored entry, so nothing is lost, and a stored
    //    string that is already canonical only grows by the new entries.
    // 4. On the puzzle map the shared members' levels-data flag is set.
    void SplitDataAndUpdateInStack();

    bool GetUpdateToAbstractCode() const;
    void SetUpdateToAbstractCode(bool value);

private:
    LevelsDataManager() = default;
};
