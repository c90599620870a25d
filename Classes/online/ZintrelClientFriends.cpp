/*
 * Fetches friends' levels and high scores in chained asynchronous steps, and tidies score lists in
 * memory. Both fetches first obtain ids from the Graph side, then post them to the game server and
 * hand the parsed answer to the callback. A fetch that fails, or that has no ids to ask for,
 * reports an empty list, so a caller cannot tell failure from having no friends. The list helpers
 * change or search the vector they are given and send nothing.
 */
#include <algorithm>
#include <unordered_set>

#include "board/FBUserDefault.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/values/Dictionary.h"
#include "online/RequestWrapper.h"
#include "online/ZintrelAnswers.h"
#include "online/ZintrelClient.h"

// The friends' side of the client: who plays (from the social network), their levels and one
// level's high scores (from the game server), and the list operations the score tables use.

void ZintrelClient::ziGetFriendsLevels(
    const std::function<void(const std::vector<ziSFriendsLevels>&)>& callback, const std::string& prefix) {
    // The callback and prefix are captured by value because the answers arrive after this method
    // has returned.
    fbGetPlayingFriends([this, callback, prefix](const std::vector<fbSFriendsList>& friends) {
        std::vector<std::string> ids;
        for (const fbSFriendsList& friendEntry : friends) ids.push_back(friendEntry.id);
        if (ids.empty()) {
            if (callback)
                callback({});
            return;
        }
        RequestWrapper::sendRequestHandleJson(
            getServerAddress("getListCurrentLevel", prefix),
            // The server answers one element per friend asked, so no more are read.
            [callback, asked = static_cast<int>(ids.size())](eng::Dictionary* answer, bool error) {
                if (callback)
                    callback(error ? std::vector<ziSFriendsLevels>{}
                                   : ZintrelAnswers::friendsLevels(answer, asked));
            },
            false, eng::HttpRequest::Type::POST, ZipData(currentLevelBody(ids)), true, false);
    });
}

void ZintrelClient::ziGetFriendsHighScores(
    int level, const std::function<void(const std::vector<ziSFriendsScoreForLevel>&)>& callback,
    const std::string& prefix) {
    using Scores = std::vector<ziSFriendsScoreForLevel>;
    // The own profile comes first because its id belongs in the list that is sent. Only
    // FB_ERROR_FAILURE stops here; with another error code the profile is a default one, and the
    // fetch goes on with whatever ids it has.
    fbGetBasicUserInfo("me", [this, level, callback, prefix](const fbSBasicUserInfo& me,
                                                             const fbEErrorCode& code) {
        if (code == FB_ERROR_FAILURE) {
            if (callback)
                callback({});
            return;
        }
        fbGetPlayingFriends([this, level, callback, prefix,
                             myId = me.id](const std::vector<fbSFriendsList>& friends) {
            std::vector<std::string> ids;
            // The own id leads the list, so a player without playing friends still gets a request
            // for the own row.
            if (!myId.empty())
                ids.push_back(myId);
            for (const fbSFriendsList& friendEntry : friends)
                if (!friendEntry.id.empty())
                    ids.push_back(friendEntry.id);
            if (ids.empty()) {
                if (callback)
                    callback({});
                return;
            }
            RequestWrapper::sendRequestHandleJson(
                getServerAddress("getListHighScores", prefix),
                [callback, asked = static_cast<int>(ids.size())](eng::Dictionary* answer, bool error) {
                    Scores scores;
                    if (!error)
                        scores =
                            ZintrelAnswers::highScores(answer, asked, &getInstance()->GetScoresLogText());
                    if (callback)
                        callback(scores);
                },
                false, eng::HttpRequest::Type::POST, ZipData(highScoresBody(level, 0, 20, ids)), true, false);
        });
    });
}

// Keeps the first row of an id and drops later ones, without changing the order: ids 7, 9, 7
// become 7, 9. The set is captured by reference so that the predicate's copies inside remove_if
// share it.
void ZintrelClient::RemoveFbFriendsDuplicates(std::vector<ziSFriendsScoreForLevel>& scores) {
    std::unordered_set<std::string> seen;
    scores.erase(
        std::remove_if(scores.begin(), scores.end(),
                       [&seen](const ziSFriendsScoreForLevel& s) { return !seen.insert(s.id).second; }),
        scores.end());
}

void ZintrelClient::ReOrderMeBeforeFriendIfWeHaveTheSameScore(std::vector<ziSFriendsScoreForLevel>& scores,
                                                              const std::string& myId) {
    const std::string& label = puzzle::SharedMembers::getInstance()->playerName;
    const auto own = [&](const ziSFriendsScoreForLevel& s) { return s.name == label || s.id == myId; };
    // Walks from the end so that the own row can climb through a whole run of ties in one pass: A
    // 50, B 50, own 50 becomes A, own, B at k = 1 and own, A, B at k = 0. Lists shorter than two
    // start at 0, which avoids wrapping the unsigned size.
    for (size_t k = scores.size() < 2 ? 0 : scores.size() - 1; k-- > 0;) {
        if (own(scores[k + 1]) && scores[k].score == scores[k + 1].score)
            std::swap(scores[k], scores[k + 1]);
    }
}

bool ZintrelClient::FindIFUserExistBetweenFreinds(const std::vector<ziSFriendsScoreForLevel>& scores,
                                                  const std::string& id) {
    return std::any_of(scores.begin(), scores.end(),
                       [&id](const ziSFriendsScoreForLevel& s) { return s.id == id; });
}
