#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/ZintrelTypes.h"

namespace eng {
class Dictionary;
}

// Readers of the game server's and the ticket service's answers: a parsed answer in, a record
// out. A field of the wrong type counts as absent (one warning under "online" naming the request
// and the key); a null answer gives the empty record. Stateless; game thread (the values are
// engine objects).
class ZintrelAnswers {
public:
    // "getListLevelStars": {"data":{"r":R,"coin":C,"score":[{"l":L,"t":T,"c":C},...]}}. Only
    // elements with the three numbers and an "l" in [0, levelCap) are kept, at most levelCap of
    // them (none for a cap of 0 or less).
    static ziSMyLevelsData levelStars(const eng::Dictionary* answer, int levelCap);
    // "updateUser": "fbid" (string), "coins" (number), "is_new" and "legal" (booleans).
    static ziUpdateData userUpdate(const eng::Dictionary* answer);
    // "getListCurrentLevel": {"data":[{"fbid":"...","level":N},...]}, at most levelCap elements
    // read.
    static std::vector<ziSFriendsLevels> friendsLevels(const eng::Dictionary* answer, int levelCap);
    // "getListHighScores": {"data":[{"fbid":"...","name":"...","score":N},...]}: elements that are
    // non-empty objects with the three keys, at most levelCap read; a non-string id is empty, a
    // non-string name "Name", a non-number score 7535. Each kept element's " ID = ", " Name = " and
    // " Score = " pieces are appended to `scoresLog` when it is given.
    static std::vector<ziSFriendsScoreForLevel> highScores(const eng::Dictionary* answer, int levelCap,
                                                           std::string* scoresLog);

    // The ticket service's answer: a new customer id, or the tickets to apply.
    struct Tickets {
        std::optional<std::string> customerId;
        std::vector<csTicket> tickets;
    };
    static constexpr size_t kMaxTickets = 10;
    // {"id":"..."} gives the id (tickets then unread); else the array "tickets": more than
    // kMaxTickets gives none, elements without the three strings "_id", "key", "value" are skipped.
    static Tickets tickets(const eng::Dictionary* answer);

    // --- The Graph API's answers ---------------------------------------------------------------
    static constexpr size_t kMaxGraphItems = 100;
    // A profile: the six strings and "gender" ("male" 0, "female" 1, else 2).
    static fbSBasicUserInfo graphProfile(const eng::Dictionary* answer);
    // The code of a profile error answer: "error"."error_subcode" 463 gives 3, 458 4, 467 5;
    // anything else 2.
    static fbEErrorCode graphErrorCode(const eng::Dictionary* answer);
    // {"data":[{"id","name"},...]}: the first kMaxGraphItems elements that are objects.
    static std::vector<fbSFriendsList> graphFriends(const eng::Dictionary* answer);
    // {"data":[...]} of app requests: elements with "id" and "from" (and, with "object", its
    // "id"), among the first kMaxGraphItems.
    static std::vector<fbSRequest> graphRequests(const eng::Dictionary* answer);

    // "getTime": {"time":"<decimal milliseconds>"}: the text of "time", empty when it is absent
    // or not a string.
    static std::string serverTime(const eng::Dictionary* answer);
};
