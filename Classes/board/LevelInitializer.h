#pragma once

#include <array>
#include <vector>

#include "board/EElementType.h"
#include "boosts/BoostManager.h"

namespace puzzle {
class BoardProtocol;
}

// A level once it is chosen: its numbers (moves, star scores, scores per pop and per fall, goal
// kind, row count, preset cannon colours, random percentages) and, in the derived builders, the
// description of its cells, which SetLevel turns into bubbles on a board.
//
// The plain numbers are public fields that the level scene, the game mode and the easing read and
// write; the scores go through the accessors (setters store ten times the value given).
//
// Ownership: made per level request (puzzle::LevelsFactory::GetSelectedLevel) and owned by its
// caller; it borrows the board it builds on. Threading: game thread only.
class LevelInitializer {
public:
    LevelInitializer() = default;
    virtual ~LevelInitializer() = default;

    virtual const int& GetReachScore() const { return reachScore_; }
    virtual void SetReachScore(const int& value) { reachScore_ = 10 * value; }
    virtual const int& GetStar1Score() const { return star1Score_; }
    virtual void SetStar1Score(const int& value) { star1Score_ = 10 * value; }
    virtual const int& GetStar2Score() const { return star2Score_; }
    virtual void SetStar2Score(const int& value) { star2Score_ = 10 * value; }
    virtual const int& GetStar3Score() const { return star3Score_; }
    virtual void SetStar3Score(const int& value) { star3Score_ = 10 * value; }
    virtual const int& GetGravityPercent() const { return gravityPercent_; }
    // Gravity is not used by the levels: always stores 0.
    virtual void SetGravityPercent(const int& /*value*/) { gravityPercent_ = 0; }
    virtual const int& GetScorePerPop() const { return scorePerPop_; }
    virtual void SetScorePerPop(const int& value) { scorePerPop_ = 10 * value; }
    virtual const int& GetScorePerFall() const { return scorePerFall_; }
    virtual void SetScorePerFall(const int& value) { scorePerFall_ = 10 * value; }

    // Puts the level on `board`; here only SetArrayToZeros.
    virtual void SetLevel(puzzle::BoardProtocol* board);
    // Nothing in every builder.
    virtual void SetNewRows(int /*count*/, puzzle::BoardProtocol* /*board*/) {}
    // Makes the level easier by `ease` percent; nothing here.
    virtual void SetEditForEase(int /*ease*/) {}

    // The boosts whose lanterns the level scene builds: fireball, then bomb, for every level.
    std::vector<Name> GetActiveBoosts() const { return {NAME_FIREBALL, NAME_BOMB}; }
    // Every bubble of the grid: colour 0, secondary colour 0, slime, bomb, snow, candy and hint
    // off, spreading type 0. Its other states stay as they are.
    void SetArrayToZeros(puzzle::BoardProtocol* board);

    // 0 a moves level, 1 a timed level, 2 neither (levels from the level files are 0).
    int limitKind = 2;
    int moveCount = 0;
    int timeLimit = 0;    // seconds, timed levels only
    int targetColor = 0;  // goal kinds 0 and 3
    int slimePercent = 0;
    int spreadingIcePercent = 0;
    int halfColorPercent = 0;
    int firstCannonColor = 0;   // 0 = not preset
    int secondCannonColor = 0;  // 0 = not preset
    // Indexed by EElementType; SetLevel sets the flags of the elements it places.
    std::array<bool, ELEMENT_TYPES_COUNT> hasElement{};
    int rowCount = 0;  // cells / 11
    int goalKind = 1;

protected:
    int reachScore_ = 0;
    int star1Score_ = 0;
    int star2Score_ = 0;
    int star3Score_ = 0;
    int gravityPercent_ = 0;
    int scorePerPop_ = 10;
    int scorePerFall_ = 100;
};
