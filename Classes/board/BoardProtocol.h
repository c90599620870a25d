#pragma once

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "board/BoardGrid.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

class LevelInitializer;

namespace puzzle {

class ArmorRezedoManager;
class Ball;
class BallRopeManager;
class DollsRezedoManager;
class TurnRezedoManager;

// A node that moves with a bubble's sprite (a rope tie and the like): it sits in the sprite's
// tracker list and leaves it when the bubble pops (removeOnExplode: also taken off its parent) or
// falls (removeOnFall: the same).
struct SFollower {
    eng::Node* follower = nullptr;  // not owned
    Ball* ball = nullptr;           // not owned
    bool removeOnExplode = false;
    bool removeOnFall = false;
};

// The board as the rules see it: the grid of bubbles, the lists of special bubbles that the
// bubbles keep in step themselves (Ball::SetBoard and the state setters), the colour counts of the
// board and of its lower rows, the queue of preset cannon colours, the map from bubble uid to
// bubble, and the followers of bubbles.
//
// Abstract with data: the level scene implements the pure operations. Every Ball* here is
// borrowed: the bubbles belong to the level scene. Game thread only.
class BoardProtocol {
public:
    // Row -> column -> bubble, in order, over one dense array (BoardGrid).
    using Grid = BoardGrid;

    // The turn marker of the preset queue: a turn without a preset colour.
    static constexpr int NO_PRESET_COLOR = -10;

    virtual ~BoardProtocol() = default;

    // --- Special-bubble lists ----------------------------------------------------------------
    // Add appends the bubble unless the list holds it (true when appended); Delete removes it,
    // keeping the order of the rest (true when found).
    virtual bool AddIce(Ball* ball);
    virtual bool DeleteIce(Ball* ball);
    virtual bool AddBomb(Ball* ball);
    virtual bool DeleteBomb(Ball* ball);
    virtual bool AddSpreading(Ball* ball);
    virtual bool DeleteSpreading(Ball* ball);
    virtual bool AddClouds(Ball* ball);
    virtual bool DeleteClouds(Ball* ball);
    virtual bool AddColorBombs(Ball* ball);
    virtual bool DeleteColorBombs(Ball* ball);
    virtual bool AddTurrets(Ball* ball);
    virtual bool DeleteTurrets(Ball* ball);
    virtual bool AddGravityRezedos(Ball* ball);
    virtual bool DeleteGravityRezedos(Ball* ball);
    virtual bool AddTurnRezedos(Ball* ball);
    virtual bool DeleteTurnRezedos(Ball* ball);
    virtual bool AddSlimeBombs(Ball* ball);
    virtual bool DeleteSlimeBombs(Ball* ball);
    virtual bool AddBinaryStones(Ball* ball);
    virtual bool DeleteBinaryStones(Ball* ball);
    virtual bool AddDiscos(Ball* ball);
    virtual bool DeleteDiscos(Ball* ball);

    // --- What the level scene provides -------------------------------------------------------
    // The node that holds the bubble sprites, and the one above it.
    virtual eng::Node* GetRezedosNode() = 0;
    virtual eng::Node* GetRezedosUpperNode() = 0;
    // Creates, places and attaches an empty bubble at a cell; `flag` is the scene's.
    virtual Ball* createBallAt(int row, int col, bool flag) = 0;
    virtual Grid& GetRezedos() = 0;
    // The special-bubble managers; null when the board has none.
    virtual BallRopeManager* GetRopeManager() = 0;
    virtual TurnRezedoManager* GetTurnRezedoManager() = 0;
    virtual ArmorRezedoManager* GetArmorRezedoManager() = 0;
    virtual DollsRezedoManager* GetDollsRezedoManager() = 0;
    virtual eng::Vec2 GetCannonPosition() = 0;
    virtual int GetBodyMaxY() = 0;

    // The level's gravity percent; 0 here.
    virtual int GravityPercent() { return 0; }

    // --- Colour pool ---------------------------------------------------------------------------
    // The next cannon colour: the front of the preset queue unless it is NO_PRESET_COLOR, else a
    // random colour of the lower rows (of the whole board when they hold none), never a fourth
    // time running while another colour is possible; 0 with no colour at all.
    virtual int GetNewColor();
    // A random colour of the level builder's colour list; a builder without one (or null, or an
    // empty list) draws from colours 1-6 (ColorPool, logged).
    virtual int GetNewColorFromLvl(const LevelInitializer* level);
    // A colour of the board counts, each present colour equally likely; 0 when there is none.
    virtual int GetRandomColor();
    // As GetRandomColor, but not `exclude` while the board holds two colours or more.
    virtual int GetRandomColorForDisco(int exclude);
    // Counts: colours 1-6 in the board counts, every other code in the other counts.
    virtual void DeleteColor(int colour);
    virtual void AddColor(int colour);
    // The lower rows' counts, colours 1-6 only.
    virtual void AddVisibleColor(int colour);
    // Its colour and secondary colour, for a bubble that is no turret and whose row lies within
    // the nine rows above the shared greatest row (that row included).
    virtual void AddVisibleColor(const Ball* ball);
    // The visible count for 1-6, the other count otherwise; 0 when absent.
    virtual int GetTotalRezedos(int colour);
    // Nothing here; the level scene overrides it.
    virtual void SetCurrentBallCalled() {}

    // --- Grid ----------------------------------------------------------------------------------
    // The centre of a cell in the bubbles node's space (shared board geometry).
    eng::Vec2 GetBallPosAt(int row, int col) const;
    // The undo copy's bubble at the cell with `fromUndo`; otherwise the grid's bubble, created
    // through createBallAt(row, col, flag) when missing and `create` is set, else null.
    Ball* GetRezedoAtIndex(int row, int col, bool create = false, bool flag = false, bool fromUndo = false);

    void initColors();
    // Rebuilds the lower rows' counts from the rows max(R - 9, 0) .. R - 1 (R the shared greatest
    // row), leaving out turrets; missing rows are skipped.
    void initVisibleColors();

    // --- Uids and followers --------------------------------------------------------------------
    void updateUIDForBall(Ball* ball);
    Ball* getBallFromUID(int uid) const;
    void addFollower(Ball* ball, eng::Node* node, bool removeOnExplode, bool removeOnFall);
    // The bubble object of a uid was replaced: the uid's followers move to the new bubble's sprite.
    void movedRezedos(Ball* ball);
    // The bubble popped: its counter label goes (the label only: the bubble is not turned into a
    // diamond), its doll is counted off, its uid is forgotten, and its followers leave the sprite
    // they follow (and their parent when removeOnExplode) and are erased. Null does nothing.
    void explodeRezedo(Ball* ball);
    // The bubble falls: the same with removeOnFall.
    void fallRezedo(Ball* ball);
    // Only `node` stops following the bubble of `uid`.
    void stopFollower(int uid, eng::Node* node);

    // --- Read access for the rules and the scene -----------------------------------------------
    const std::vector<Ball*>& GetIceRezedos() const { return ice_; }
    const std::vector<Ball*>& GetBombRezedos() const { return bombs_; }
    const std::vector<Ball*>& GetSpreadingRezedos() const { return spreading_; }
    const std::vector<Ball*>& GetCloudRezedos() const { return clouds_; }
    const std::vector<Ball*>& GetColorBombRezedos() const { return colorBombs_; }
    const std::vector<Ball*>& GetTurretRezedos() const { return turrets_; }
    const std::vector<Ball*>& GetGravityRezedos() const { return gravity_; }
    const std::vector<Ball*>& GetTurnRezedos() const { return turn_; }
    const std::vector<Ball*>& GetSlimeBombRezedos() const { return slimeBombs_; }
    const std::vector<Ball*>& GetBinaryStoneRezedos() const { return binaryStones_; }
    const std::vector<Ball*>& GetDiscoRezedos() const { return discos_; }
    const std::map<int, int>& GetBoardColors() const { return boardColors_; }
    const std::map<int, int>& GetOtherColors() const { return otherColors_; }
    const std::map<int, int>& GetVisibleColors() const { return visibleColors_; }
    const std::vector<SFollower>& GetFollowers(int uid) const;
    // The preset cannon colours; the level scene fills it, GetNewColor takes from the front.
    std::deque<int>& PresetColors() { return presetColors_; }

private:
    static bool addTo(std::vector<Ball*>& list, Ball* ball);
    static bool deleteFrom(std::vector<Ball*>& list, Ball* ball);
    // The followers of the bubble's uid leave its sprite; those whose flag says so leave their
    // parent too; the uid's followers are erased.
    void dropFollowers(Ball* ball, bool removeFromParent(const SFollower&));
    // What an exploding or falling bubble leaves behind: its counter label, its doll, its uid and
    // its followers (those `dropsFollower` picks also leave their parent).
    void forgetRemovedBall(Ball* ball, bool (*dropsFollower)(const SFollower&));

    std::vector<Ball*> ice_;
    std::vector<Ball*> bombs_;
    std::vector<Ball*> spreading_;
    std::vector<Ball*> clouds_;
    std::vector<Ball*> colorBombs_;
    std::vector<Ball*> turrets_;
    std::vector<Ball*> gravity_;
    std::vector<Ball*> turn_;
    std::vector<Ball*> slimeBombs_;
    std::vector<Ball*> binaryStones_;
    std::vector<Ball*> discos_;
    // Uid -> bubble, sorted by uid; uids are handed out in increasing order, so an entry mostly
    // goes at the end and a renewed uid needs no allocation of its own.
    std::vector<std::pair<int, Ball*>> uidMap_;
    std::map<int, int> boardColors_;
    std::map<int, int> otherColors_;
    std::map<int, std::vector<SFollower>> followers_;
    std::map<int, int> visibleColors_;
    std::deque<int> presetColors_;

    // Shared by every board: the last colour GetNewColor drew at random and its run length.
    static int lastRandomColor_;
    static int lastRandomColorRepeats_;
};

}  // namespace puzzle
