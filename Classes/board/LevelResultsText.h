#pragma once

#include <string>
#include <vector>

// The results string: the per-level best stars and scores as one text value of the settings store
// (under "FirstLoadLevelStarsAndScores" on the puzzle map, see FBUserDefault). It is a sequence of
// entries "level_<level>_<stars>_<score>/" in decimal (negatives with a minus sign), where <level>
// is the 0-based level index (level number - 1). Entries are appended; a level may appear several
// times and the best values win when the text is read.
//
// Stateless text helpers; any thread.
class LevelResultsText {
public:
    // One entry as read. A field that is missing or not a whole decimal int reads as level 0,
    // stars -1 and score -1.
    struct Entry {
        int level = 0;
        int stars = -1;
        int score = -1;
        bool operator==(const Entry&) const = default;
    };

    // "level_%d_%d_%d/" of the three numbers.
    static std::string formatEntry(int level, int stars, int score);
    // Every entry of `text`, in order. The text is split at '/', empty pieces are skipped, and
    // each piece is split at '_': fields 2, 3 and 4 are level, stars and score (the first field,
    // "level", is not checked).
    static std::vector<Entry> parse(const std::string& text);
};
