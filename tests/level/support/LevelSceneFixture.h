#pragma once

#include <string>

#include "board/LevelDataFixture.h"
#include "engine/base/Geometry.h"

namespace puzzle {
class ArcadeLevelLayer;
}

// The level scene's tests' fixture: the built assets, a window of the given size, fresh boost and
// bucket state, levels installed as "test.bin", the scene's caches preloaded and the real scene made by
// ArcadeLevelLayer::createScene and SceneLayer::setScene, running on the stepped director.
//
// Typical use:
//   puzzle::ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 1}}, 10));
//   settle();  // the board has scrolled in; shots are taken now
class LevelSceneFixture : public LevelDataFixture {
protected:
    struct Cell {
        int row;
        int col;
        int colour;
    };

    void SetUp() override;
    void TearDown() override;

    // A level set of one level: the cells, `moves` moves, star scores and the cannon colours.
    static std::string oneLevel(const std::vector<Cell>& cells, int moves, int star1 = 10, int star2 = 20,
                                int star3 = 30, int cannon1 = 0, int cannon2 = 0);
    // Installs the set and runs level `level` of it in a window of `window`.
    puzzle::ArcadeLevelLayer* startLevel(const std::string& setJson, int level = 1,
                                         const eng::Size& window = eng::Size(720.f, 1280.f));
    // Steps whole frames for `seconds`.
    void settle(float seconds = 3.f);

private:
    eng::Size savedWindow_;
};
