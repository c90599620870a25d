#pragma once

#include <string>

// What the online client hands its callers.

// Result of an online operation: 6 success, 2 failure; other codes pass through to the callers
// that test them.
enum fbEErrorCode { FB_ERROR_FAILURE = 2, FB_ERROR_SUCCESS = 6 };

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
