#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/level_class.h"

// The two main level sets.
inline constexpr const char* CPI_USERS_LEVELS_BIN = "bubbles_elements_levels_cpi.bin";  // set 1
inline constexpr const char* ROI_USERS_LEVELS_BIN = "bubbles_elements_levels_roi.bin";  // set 2
// The puzzle map's last level (0 would mean no cap).
inline constexpr int MAX_AVAILABLE_LEVEL_INT = 3070;

// The levels of the puzzle map: both main level sets, read once at start-up, of which the shared
// members' level-set type picks the active one (2 the second, anything else the first). Hands out
// one stored level at a time. The set id ("<tag>_<hash>") names the set read last and goes with
// every analytics event of a level.
//
// Ownership: a process-wide singleton made on first use; the levels it hands out stay owned by it
// and live as long as it. Threading: game thread only.
class LevelCase {
public:
    static LevelCase* getInstance();
    // Forgets the singleton and its levels (tests); the game never calls it.
    static void destroyInstance();

    // Reads set 1 from CPI_USERS_LEVELS_BIN, then set 2 from ROI_USERS_LEVELS_BIN.
    void initLevels();
    // Adds "<data dir>/files" to the search paths when the host names a data directory. When
    // `levels` is empty, reads `fileName` (or a "test.bin" that the search paths find, which then
    // stands for every set) into it, one slot per stored level, and updates the file head copy and
    // the set id. Sets `loaded` in every case; a second call decodes nothing.
    void initLevels(bool& loaded, std::vector<level_class>& levels, const std::string& fileName);

    // The stored level `level` (1-based) of the active set; `group` is ignored. Level 0 (or below)
    // is level 1 and a level past GetGreatestLevel() the last one. Null when the set is empty or
    // not read yet.
    const level_class* GetLevelByIndex(int level, int group);
    const level_class* loadCurrentLevel(int level, bool loaded, const std::vector<level_class>& levels) const;

    // The number of levels of the active set, at most MAX_AVAILABLE_LEVEL_INT in the puzzle map
    // (game mode 0).
    int GetGreatestLevel() const;
    // The stored level `level` (1-based) of the active set. Outside 1..count, or for a level-set
    // type other than 1 or 2, an empty level (logged for the former).
    const level_class& getLevelObject(int level) const;
    bool areAllLevelsWasLoaded() const { return firstLoaded_ && secondLoaded_; }

    // "<tag>_<XXH32 in upper-case hex>" of the set read last; "" before any.
    const std::string& getLevelSetId() const { return levelSetId_; }
    // The first 8 bytes of the file read last, zero before any.
    const std::array<uint8_t, 8>& getFileHead() const { return fileHead_; }

private:
    LevelCase() = default;

    // The three-argument read, the file's bytes going through `fileData` (kept by the caller).
    void initLevels(bool& loaded, std::vector<level_class>& levels, const std::string& fileName,
                    std::vector<uint8_t>& fileData);

    const std::vector<level_class>& activeLevels() const;
    bool activeLoaded() const;

    std::vector<level_class> firstLevels_;
    std::vector<level_class> secondLevels_;
    bool firstLoaded_ = false;
    bool secondLoaded_ = false;
    std::array<uint8_t, 8> fileHead_{};
    std::string levelSetId_;
};
