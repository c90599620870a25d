#pragma once

namespace classic {

// The host's leaderboards: scores submitted and boards shown, each one static host call, made
// whether or not the game services are installed (the host decides).
//
// Threading: game thread only. No state.
class GameCenter {
public:
    GameCenter() = delete;

    // The puzzle board's score is the level reached.
    static void reportScorePuzzle(int score);
    static void ShowPuzzleLeaderBoards();
    static void reportScoreClassic(int score);
    static void ShowClassicLeaderBoards();
    static void reportScoreLevels(int score);
    static void ShowLevelsLeaderBoards();
};

}  // namespace classic
