#pragma once

#include <map>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

namespace classic {

class Ball;
class BallRopeManager;
class TurnRezedoManager;

// The classic board as the rules see it: a fixed grid of classic::Ball objects, one per cell (a
// cell is empty when its ball has colour 0), with the bookkeeping the balls keep in step
// themselves (Ball::SetBoard and the setters): the ice, bomb and spreading lists, the colour
// counts of codes 1-6 and of every other code, the map from ball id to ball, and the followers
// (nodes that travel with a ball's id). Rows count from 0 at the top; odd rows are shifted half a
// cell right; the geometry lives in classic::SharedMembers.
//
// Abstract with data: the hosting screen implements the pure operations. Every Ball* and node
// here is borrowed. Game thread only.
class BoardProtocol {
public:
    // The grid: rows, each with one entry per column.
    using Grid = std::vector<std::vector<Ball*>>;

    struct SFollower {
        eng::Node* node = nullptr;  // not owned
        Ball* ball = nullptr;       // the ball object that now carries the followed id
        bool removeOnExplode = false;
        bool removeOnFall = false;
    };

    virtual ~BoardProtocol() = default;

    // Add appends unless listed (true when appended); Delete removes keeping the order (true when
    // found).
    virtual bool AddIce(Ball* ball);
    virtual bool DeleteIce(Ball* ball);
    virtual bool AddBomb(Ball* ball);
    virtual bool DeleteBomb(Ball* ball);
    virtual bool AddSpreading(Ball* ball);
    virtual bool DeleteSpreading(Ball* ball);
    virtual Grid& GetRezedos() = 0;
    virtual eng::Vec2 GetCannonPosition() = 0;
    // Null when the board has no countdown bubbles.
    virtual TurnRezedoManager* GetTurnRezedoManager() = 0;
    // A colour present on the board (1-6), each present colour equally likely; 0 when none.
    virtual int GetNewColor();
    // Counts: codes 1-6 in the colour counts, every other code in the other counts; an entry
    // exists only while its count is above 0.
    virtual void DeleteColor(const int& colour);
    virtual void AddColor(const int& colour);
    virtual int GetTotalRezedos(const int& colour);
    // Null outside the grid.
    virtual Ball* GetRezedoAtIndex(int row, int column);
    // Null when the board has no ropes.
    virtual BallRopeManager* GetRopeManager() = 0;

    // Empties the counts of codes 1-6 (the other counts stay).
    void initColors();
    void updateUIDForBall(Ball* ball);
    Ball* getBallFromUID(int id) const;
    // The centre of a cell (classic::SharedMembers geometry).
    eng::Vec2 GetBallPosAt(int row, int column) const;

    void addFollower(Ball* ball, eng::Node* node, bool removeOnExplode, bool removeOnFall);
    // The ball's id now lives in this ball object: its followers name it.
    void movedRezedos(Ball* ball);
    // A ball pops: with the puzzle game-mode field 0 the countdown manager forgets it; then, only
    // when its id has followers, those marked removeOnExplode leave their parent, the id's
    // followers are erased and its id maps to null. Null does nothing.
    void explodeRezedo(Ball* ball);
    // A ball falls: the same with removeOnFall and no countdown step.
    void fallRezedo(Ball* ball);
    // The first follower of `id` whose node is `node` leaves the list (the node stays put).
    void stopFollower(int id, eng::Node* node);

    const std::vector<Ball*>& GetIceRezedos() const { return ice_; }
    const std::vector<Ball*>& GetBombRezedos() const { return bombs_; }
    const std::vector<Ball*>& GetSpreadingRezedos() const { return spreading_; }
    const std::map<int, int>& GetColorCounts() const { return colors_; }
    const std::map<int, int>& GetOtherColorCounts() const { return otherColors_; }
    const std::map<int, std::vector<SFollower>>& GetFollowers() const { return followers_; }

private:
    void dropFollowers(Ball* ball, bool SFollower::*removes);

    std::vector<Ball*> ice_;
    std::vector<Ball*> bombs_;
    std::vector<Ball*> spreading_;
    std::map<int, int> colors_;
    std::map<int, Ball*> ballsById_;
    std::map<int, int> otherColors_;
    std::map<int, std::vector<SFollower>> followers_;
};

}  // namespace classic
