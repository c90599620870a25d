#pragma once

namespace classic {

// Builds the classic mode's seven achievement groups from their fixed tables into
// SharedAchievements (each replaces the group built before) and reads their saved state from the
// key-value store: per group its index ("<prefix>_Index", default 0; "Combo" has none) and per
// step i "<prefix>_Achieved_<i>", "<prefix>_Posted_<i>" (false) and, for the counted groups,
// "<prefix>_CurrentTime_<i>" (0). Nothing is written but "IsFirstTimeChecked".
//
// While "IsFirstTimeChecked" (default true) holds, every achieved step is reported to the game
// services again: the score-sequence and clearing-screen groups as one increment per unit of the
// stored count, the others published once; then "IsFirstTimeChecked" becomes false.
//
// Share URLs: the settings' achievement-page prefix ("achievement_url_prefix") followed by
// "001.php" to "045.php" in table order. Game thread only.
class AchievementsBuilder {
public:
    static void Build();
};

}  // namespace classic
