#include <algorithm>
#include <unordered_set>

#include "engine/base/Log.h"
#include "online/ZintrelClient.h"

// The friends' side of the client: requests and the list operations on their answers.

void ZintrelClient::ziGetFriendsLevels(const std::function<void(const std::vector<ziSFriendsLevels>&)>& callback,
                                       const std::string& /*prefix*/) {
    ENG_LOGI("online", "friends' levels: no friends service yet, an empty list");
    if (callback)
        callback({});
}

void ZintrelClient::ziGetFriendsHighScores(
    int level, const std::function<void(const std::vector<ziSFriendsScoreForLevel>&)>& callback,
    const std::string& /*prefix*/) {
    ENG_LOGI("online", "friends' high scores of level index %d: no friends service yet, an empty list", level);
    if (callback)
        callback({});
}

void ZintrelClient::RemoveFbFriendsDuplicates(std::vector<ziSFriendsScoreForLevel>& scores) {
    std::unordered_set<std::string> seen;
    scores.erase(std::remove_if(scores.begin(), scores.end(),
                                [&seen](const ziSFriendsScoreForLevel& s) { return !seen.insert(s.id).second; }),
                 scores.end());
}

void ZintrelClient::ReOrderMeBeforeFriendIfWeHaveTheSameScore(std::vector<ziSFriendsScoreForLevel>& scores,
                                                               const std::string& myId) {
    auto me = std::find_if(scores.begin(), scores.end(),
                           [&myId](const ziSFriendsScoreForLevel& s) { return s.id == myId; });
    if (me == scores.end())
        return;
    auto first = std::find_if(scores.begin(), me,
                              [score = me->score](const ziSFriendsScoreForLevel& s) { return s.score == score; });
    std::rotate(first, me, me + 1);
}

bool ZintrelClient::FindIFUserExistBetweenFreinds(const std::vector<ziSFriendsScoreForLevel>& scores,
                                                  const std::string& id) {
    return std::any_of(scores.begin(), scores.end(), [&id](const ziSFriendsScoreForLevel& s) { return s.id == id; });
}
