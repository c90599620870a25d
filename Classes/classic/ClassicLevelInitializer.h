#pragma once

#include <vector>

#include "boosts/BoostManager.h"

namespace classic {
class BoardProtocol;
}

// A classic level's description, read by the classic arcade mode: the kind of level, the goal, the
// scores and star thresholds, the row rules and the special-ball percentages. This base can only
// clear a board; ClassicRandomLevelInitializer fills one. The board is borrowed for each call; the
// board size comes from classic::SharedMembers. Game thread only.
class ClassicLevelInitializer {
public:
    ClassicLevelInitializer() = default;
    ClassicLevelInitializer(const ClassicLevelInitializer&) = default;
    ClassicLevelInitializer& operator=(const ClassicLevelInitializer&) = default;

    virtual const int& GetReachScore() const { return reachScore_; }
    virtual void SetReachScore(const int& score) { reachScore_ = score; }
    virtual const int& GetStar1Score() const { return star1Score_; }
    virtual void SetStar1Score(const int& score) { star1Score_ = score; }
    virtual const int& GetStar2Score() const { return star2Score_; }
    virtual void SetStar2Score(const int& score) { star2Score_ = score; }
    virtual const int& GetStar3Score() const { return star3Score_; }
    virtual void SetStar3Score(const int& score) { star3Score_ = score; }
    virtual const int& GetScorePerPop() const { return scorePerPop_; }
    virtual void SetScorePerPop(const int& score) { scorePerPop_ = score; }
    virtual const int& GetScorePerFall() const { return scorePerFall_; }
    virtual void SetScorePerFall(const int& score) { scorePerFall_ = score; }
    virtual const int& GetInitRows() const { return initRows_; }
    virtual void SetInitRows(const int& rows) { initRows_ = rows; }
    virtual ~ClassicLevelInitializer() = default;
    // Every ball of the rows in play: colour 0, no second colour, no slime, no bomb, no water.
    virtual void SetLevel(classic::BoardProtocol* board);
    // Nothing here.
    virtual void SetNewRows(int /*rows*/, classic::BoardProtocol* /*board*/) {}
    virtual void SetEditForEase(int /*percent*/) {}

    int GetVisibleRows() const { return visibleRows; }
    int GetTargetRows() const { return targetRows; }

    int levelKind = 2;  // 0 moves level, 1 time level, 2 neither
    int goal = 1;       // 0 reach the score, 1 clear the board, 2 break the ice, 3 clear the target colour
    int timeLimit = 0;  // seconds
    int targetColor = 0;
    bool rowsMoveDown = true;
    int slimePercent = 0;
    int snowPercent = 0;
    int twoColorPercent = 0;
    bool oneRowDown = false;
    std::vector<Name> boosts;
    int newRowShift = 0;  // rows pushed in so far
    int visibleRows = 8;
    int targetRows = 8;

protected:
    int reachScore_ = 0;
    int star1Score_ = 0;
    int star2Score_ = 0;
    int star3Score_ = 0;
    int scorePerPop_ = 1;
    int scorePerFall_ = 10;
    int initRows_ = 0;
};
