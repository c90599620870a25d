#pragma once

namespace eng {
class Scene;
}

// Starts a puzzle level without the map: reads the level sets and the stored results, preloads the
// level scene's caches, sets game mode 0 and the current level, and builds the level scene. Used by
// the desktop's --level.
//
// Game thread only; the scene is autoreleased (the caller runs it).
class LevelLauncher {
public:
    // The level scene for `level` (1 and up; past the level set's end its last level, logged);
    // `level` 0 or less plays the player's greatest open level (level 1 for a new player). Null
    // (logged) when the level scene cannot be set up, e.g. without its art.
    static eng::Scene* createLevelScene(int level);
};
