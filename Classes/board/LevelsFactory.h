#pragma once

#include <memory>

class LevelInitializer;
struct level_class;

namespace puzzle {

// Which level the level scene builds: the current and greatest level of the puzzle map (kept by
// the shared members) and of the two weekly events (kept here), and the level set to take it from.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class LevelsFactory {
public:
    static LevelsFactory* getInstance();
    // Forgets the singleton and the event levels (tests); the game never calls it.
    static void destroyInstance();

    // The player's greatest level, at most MAX_AVAILABLE_LEVEL_INT.
    int GetGreatestLevel() const;
    // On the puzzle map, raises the greatest level to `level` when it is at least that level.
    void SetGreatestLevel(int level);

    // The level being played: the shared members' current level on the puzzle map (or while the
    // events are off); in an event mode with the events on, the event's own level, 1 while it is
    // unset (negative) and the event's last level + 1 past it.
    int GetCurrentLevel() const;
    // Stores the event's level in an event mode with the events on, else the shared members'.
    void SetCurrentLevel(int level);

    // A new builder of the current level, owned by the caller; null when its level set holds no
    // level. On the puzzle map the level set is first chosen (SetCorrectABLevelSet).
    std::unique_ptr<LevelInitializer> GetSelectedLevel();
    // The stored level `level` (1-based) of the active main set.
    const level_class& GetSelectedLevel(int level) const;

    // With p the greatest level at the player's first purchase (0 when none): past level p + 1 the
    // second level set, up to level p the set that was active at that purchase when it was the
    // first; level p + 1 keeps the set in use.
    void SetCorrectABLevelSet(int level);

private:
    LevelsFactory() = default;

    int revovoRazuvLevel_ = -1;
    int zavaviRiraLevel_ = -1;
};

}  // namespace puzzle
