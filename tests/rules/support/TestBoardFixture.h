#pragma once

#include <string>
#include <vector>

#include "support/EngineTest.h"

class TestLevelScene;

// The fixture of the rules' tests that play shots: fresh shared members, the interim boost and
// bucket state back to a level start (no boost fired, buttons unblocked, bucket inactive, network
// down), and a TestLevelScene added to a running scene.
//
// Typical use:
//   scene().BuildBoard({"1 1 2 2", "3 3"}, 5);   // a moves level of 5 moves
//   scene().SetCannonColours(1, 2);
//   scene().CreateMode();
//   ASSERT_TRUE(scene().Shoot(-20.f));
//   settle();                                     // plays the flight, the pop and the refill
class TestBoardFixture : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TestLevelScene& scene() { return *scene_; }
    // Steps whole frames for `seconds`, counting each time the mode's touched flag is released.
    void settle(float seconds = 3.f);
    int touchedReleases() const { return touchedReleases_; }

private:
    TestLevelScene* scene_ = nullptr;  // owned by the running scene
    int touchedReleases_ = 0;
};
