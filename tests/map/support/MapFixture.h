#pragma once

#include "board/LevelDataFixture.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "map/LevelsMapLayer.h"

// The map's tests' fixture: the built assets, a 720 x 1280 window, a generated level set of the
// asked size installed, the map's caches preloaded, and the real map built through its eight
// stages on the stepped director (with no loading screen, the stages wait on the map itself).
class MapFixture : public LevelDataFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs `levels` generated levels with `greatest` of them passed, runs a scene holding a new
    // map, builds it and returns it.
    puzzle::LevelsMapLayer* buildMap(int levels, int greatest = 0,
                                     const eng::Size& window = eng::Size(720.f, 1280.f));
    // Moves the map's view so that the container's y is `y` (clamped), as a drag would.
    void scrollTo(float y);
    // Steps whole frames for `seconds`.
    void settle(float seconds);

    puzzle::LevelsMapLayer* map_ = nullptr;

private:
    // The run's kept map, as the loading screen keeps it: it outlives the scenes it moves through.
    eng::RefPtr<puzzle::LevelsMapLayer> kept_;
    eng::Size savedWindow_;
};
