#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/BoardProtocol.h"
#include "engine/base/Ref.h"
#include "support/EngineTest.h"

class b2World;

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace puzzle {
class Ball;
}

// A board as the level scene would be one, reduced to what the bubbles and the rules' managers
// need: a grid it fills through createBallAt (the bubbles it made are its own and released with
// it), a bubbles node, and the managers a test installs.
class TestBoard : public puzzle::BoardProtocol {
public:
    explicit TestBoard(b2World* world = nullptr);
    ~TestBoard() override;

    eng::Node* GetRezedosNode() override { return node_.get(); }
    eng::Node* GetRezedosUpperNode() override { return node_.get(); }
    puzzle::Ball* createBallAt(int row, int col, bool flag) override;
    Grid& GetRezedos() override { return grid_; }
    puzzle::BallRopeManager* GetRopeManager() override { return nullptr; }
    puzzle::TurnRezedoManager* GetTurnRezedoManager() override { return turns_.get(); }
    puzzle::ArmorRezedoManager* GetArmorRezedoManager() override { return armor_.get(); }
    puzzle::DollsRezedoManager* GetDollsRezedoManager() override { return dolls_.get(); }
    eng::Vec2 GetCannonPosition() override { return eng::Vec2(); }
    int GetBodyMaxY() override { return 0; }

    void installManagers();

private:
    b2World* world_;
    Grid grid_;
    std::vector<puzzle::Ball*> made_;
    eng::RefPtr<eng::Node> node_;
    std::unique_ptr<puzzle::TurnRezedoManager> turns_;
    std::unique_ptr<puzzle::ArmorRezedoManager> armor_;
    std::unique_ptr<puzzle::DollsRezedoManager> dolls_;
};

// Fixture of the bubble tests: fresh shared members with a 30-point bubble (20 points per metre),
// the board geometry of a level, and every frame a bubble shows cached, each its own texture, so
// the frame a sprite shows can be named.
class BallFixture : public EngineTest {
public:
    static constexpr float kDiameter = 30.f;

protected:
    void SetUp() override;
    void TearDown() override;

    // A new bubble (the test holds its reference) off the grid, without a body.
    static puzzle::Ball* makeBall(int colour = 0);
    // The cached frame `sprite` shows ("" when none, "?" for an unknown one).
    static std::string frameOf(const eng::Sprite* sprite);
};
