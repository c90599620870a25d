#pragma once

#include <string>
#include <vector>

// What the online client hands its callers.

// Result of an online operation: 6 success, 2 failure; the full level comparison adds 0 (nothing
// changed locally) and 1 (the fetch failed). Other codes pass through to the callers that test them.
enum fbEErrorCode {
    FB_ERROR_NOTHING_CHANGED = 0,
    FB_ERROR_FETCH_FAILED = 1,
    FB_ERROR_FAILURE = 2,
    FB_ERROR_SUCCESS = 6
};

// 0 logged in, 1 not logged in or offline.
enum fbELoginStatus { FB_LOGGED_IN = 0, FB_NOT_LOGGED_IN = 1 };

// The game mode number of the puzzle members: 0 puzzle map, 1 arcade, 2 Revovo Razuv,
// 3 Zavavi Rira, 4 classic.
using GameMode = int;

// One friend's score on a level.
struct ziSFriendsScoreForLevel {
    std::string id;
    std::string name;
    int score = 0;
};

// One friend's progress.
struct ziSFriendsLevels {
    std::string id;
    int level = 0;
};

// One support ticket: its id, the command and its value.
struct csTicket {
    std::string _id;
    std::string key;
    std::string value;
};

// One level result on the game server: the level number as the per-level stores key it, stars
// and score.
struct ziSLevelData {
    int l = 0;
    int t = 0;
    int c = 0;

    friend bool operator==(const ziSLevelData&, const ziSLevelData&) = default;
};

// The player's data on the game server.
struct ziSMyLevelsData {
    std::vector<ziSLevelData> scores;
    int r = 0;
    int coin = 0;
};

// The answer to a user update.
struct ziUpdateData {
    std::string fbid;
    int coins = 0;
    // Whether the answer carried "coins" as a number; without it there is no balance to adopt.
    bool hasCoins = false;
    bool is_new = false;
    bool legal = false;
};
