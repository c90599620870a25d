#pragma once

#include <string>
#include <vector>

// What the online client hands its callers.

// Result of an online operation: 6 success, 2 failure (also a login time-out); the full level
// comparison adds 0 (nothing changed locally) and 1 (the fetch failed); a profile request adds the
// three Graph error subcodes 463 (3), 458 (4) and 467 (5).
enum fbEErrorCode {
    FB_ERROR_NOTHING_CHANGED = 0,
    FB_ERROR_FETCH_FAILED = 1,
    FB_ERROR_FAILURE = 2,
    FB_ERROR_SUBCODE_463 = 3,
    FB_ERROR_SUBCODE_458 = 4,
    FB_ERROR_SUBCODE_467 = 5,
    FB_ERROR_SUCCESS = 6
};

// The permissions the game asks for at login.
inline constexpr const char* FACEBOOK_PERMISSION = "user_friends, public_profile";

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

// A social-network user's profile. gender: 0 "male", 1 "female", 2 any other text or none.
struct fbSBasicUserInfo {
    std::string id;
    std::string first_name;
    std::string last_name;
    std::string locale;
    std::string name;
    std::string username;
    int gender = 2;
};

// One social-network friend.
struct fbSFriendsList {
    std::string id;
    std::string name;
};

// One received app request. action_type: 0 "turn", 1 "send", 2 "askfor", 3 any other or none.
struct fbSRequest {
    std::string fromId;
    std::string toId;
    std::string fromFirstName;  // "from"."name" up to its first space, at most 10 bytes
    std::string toName;
    std::string data;
    std::string id;
    std::string objectId;
    int action_type = 3;
};

// The result of sending app requests: the recipients' ids and the request id.
struct fbSSendRequest {
    std::vector<std::string> recipients;
    std::string requestId;
};

// A feed post.
struct fbSFeedData {
    std::string link;
    std::string picture;
    std::string name;
    std::string caption;
    std::string description;
    std::string message;
};

// A share story: the app namespace, the action and the object.
struct ziSGraphActionStory {
    std::string appNamespace;
    std::string action;
    std::string object;
};

// The kind of an app request sent: 0 "turn", 1 "send", 2 "askfor"; any other value sends none.
enum fbERequestType { FB_REQUEST_TURN = 0, FB_REQUEST_SEND = 1, FB_REQUEST_ASKFOR = 2 };

// Who may be picked as a recipient: 0 anyone, 1 "app_users", 2 "app_non_users"; any other value
// sends none.
enum fbERequestFilter { FB_FILTER_NONE = 0, FB_FILTER_APP_USERS = 1, FB_FILTER_APP_NON_USERS = 2 };

// The picture size asked of the Graph API: "square", "small", "normal", "large"; any other sends
// the empty text.
enum fbEProfileImageType { FB_IMAGE_SQUARE = 0, FB_IMAGE_SMALL = 1, FB_IMAGE_NORMAL = 2, FB_IMAGE_LARGE = 3 };
