#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "online/ZintrelTypes.h"

namespace eng {
class Dictionary;
class String;
}  // namespace eng

// The online client: the game server (the player's level results and coins), the support-ticket
// service, the time and location service and the host's social network. Every request goes through
// RequestWrapper to the addresses of OnlineSettings.
//
// Stored (engine key-value store): "time_zone" (int ms, -1 until computed), "server_diff_coins"
// (coins the game server has not been told of yet), "last_logged_user" (the user the game server
// last confirmed), "is_new_user_on_server" (true until the server granted the new-user coins),
// "customer_id" (the support id) and "applied_ticket_ids" (the last applied tickets, JSON array).
// The social-network access token is never stored: it is asked from the host and kept for the
// run; a key "last_access_token" left by an older install is erased.
//
// Ownership: a process-wide singleton created on first use and never destroyed by the game.
// Threading: game thread only; answers arrive on the game thread.
class ZintrelClient : public eng::Ref {
public:
    static constexpr int kNewUserCoins = 30;
    static constexpr size_t kAppliedTicketsKept = 100;

    static ZintrelClient* getInstance();
    // Forgets the singleton, so the next getInstance() reads the store again (tests).
    static void destroyInstance();

    // The network flag, false until the host reports the network up (or the QA console sets it).
    static bool ziHasInternetConnection();
    static void SetHasInternetConnection(bool connected);

    // Plain reads of the members; each setter also stores its key (the token: for the run only).
    int GetServerDiffCoins() const { return serverDiffCoins_; }
    void SetServerDiffCoins(int coins);
    const std::string& GetLastAccessToken() const { return lastAccessToken_; }
    void SetLastAccessToken(const std::string& token) { lastAccessToken_ = token; }
    const std::string& GetLastLoggedUser() const { return lastLoggedUser_; }
    void SetLastLoggedUser(const std::string& user);
    bool GetIsNewUserOnServer() const { return isNewUserOnServer_; }
    void SetIsNewUserOnServer(bool isNew);

    // A merge with the server changed the stored per-level results.
    bool GetLocalLevelsChanged() const { return localLevelsChanged_; }
    void SetLocalLevelsChanged(bool changed) { localLevelsChanged_ = changed; }
    // While set, a finished level runs a full comparison with the server instead of a one-level
    // update; local results rewritten outside a level set it. For the run only.
    bool GetFullComparisonPending() const { return fullComparisonPending_; }
    void SetFullComparisonPending(bool pending) { fullComparisonPending_ = pending; }
    // The QA console's connection toggle.
    bool GetQaConnectionSwitch() const { return qaConnectionSwitch_; }
    void SetQaConnectionSwitch(bool on) { qaConnectionSwitch_ = on; }
    // Friends' high-score pieces for the QA log; the friends' scores requests (not built yet) fill it.
    std::string& GetScoresLogText() { return scoresLogText_; }

    // The stored "customer_id", empty when none was ever assigned.
    std::string getCustomerIdentifier() const;
    // Two lines under "qa_serverpath": the support base + "/b1.0/", then GetFBAddress().
    void PrintServerPathForQa();
    bool getIsBindDone() const { return true; }
    void forceBind() {}

    // Game-server base + `prefix` + `request`.
    std::string getServerAddress(const std::string& request, const std::string& prefix) const;
    // The path prefix of a game mode ("/" for every mode).
    static std::string getPathPrefix(GameMode mode);
    // A request body: the text up to its first NUL, zlib-compressed, in base64.
    static std::string ZipData(const std::string& text);
    // The token key's XXTEA of `text`, in base64.
    static std::string Encrypt(const std::string& text);
    // The request texts, compact JSON in the server's key order.
    static std::string levelStarsBody(const std::string& fbid);
    static std::string updateUserBody(const std::string& token, const std::vector<ziSLevelData>& scores,
                                      int r, int coinsDiff);
    static std::string currentLevelBody(const std::vector<std::string>& friendIds);
    static std::string highScoresBody(int level, int from, int to, const std::vector<std::string>& ids);
    // Whether `id` may become the current user: 1 to 64 of [0-9A-Za-z_-].
    static bool isValidUserId(const std::string& id);

    // The host's current social-network access token; nothing is cached.
    std::string fbAccessToken() const;
    // The Graph address requests are built on: the classic Graph base (the gaming host's choice
    // is added with the social-network requests).
    std::string GetFBAddress() const;

    // "getListLevelStars": code 2 at once (nothing sent) without a user, 2 on an error answer,
    // else 6 with the record.
    void ziGetServersData(std::function<void(const ziSMyLevelsData&, const fbEErrorCode&)> callback,
                          const std::string& prefix);
    // "updateUser" with the accumulated coin difference plus `coinsDelta`, or, without a user (and
    // no new-user grant pending), a network or a token, the difference stored for later and code 2.
    // The callback always runs once.
    void ziUpdateServerData(const std::vector<ziSLevelData>& scores, int r, int coinsDelta,
                            std::function<void(const ziUpdateData&, const fbEErrorCode&)> callback,
                            GameMode gameMode);
    // One finished level of mode 0 or 1 (a full comparison while one is pending).
    void updateSpecificLevelOnServer(GameMode gameMode, int level, int stars, int score);
    // A change of the coin balance (0 sends what accumulated).
    void updateCoinsOnServer(int delta);
    // The server's and the device's level results merged both ways; calls back 1 (fetch failed),
    // 0 (nothing changed locally) or 6 (local results changed).
    void compareAndUpdateAllLevels(GameMode gameMode, std::function<void(const fbEErrorCode&)> callback);
    // Uploads what the device has better; returns (and clears) whether local results changed.
    bool getIfNeedToUpdateLocalLevels(GameMode gameMode, const ziSMyLevelsData& data);
    // The merge (mode 0 only): takes the server's better stars and scores into the device (and the
    // results string) and returns the device's results the server lacks or has worse.
    std::vector<ziSLevelData> getLevelsToUpdateOnServer(GameMode gameMode, const ziSMyLevelsData& data);

    // Fetches the support tickets; `handler` runs once per ticket not applied before, true when it
    // applied it. Applied and repeated tickets are acknowledged.
    void csGetTickets(std::function<bool(const csTicket&)> handler);

    // The time service's time in ms, 0 on any failure.
    void ziGetServerTimeNoEncryption(std::function<void(unsigned long long)> callback);
    // The game server's "getTime" in ms, 0 on any failure.
    void ziGetServerTime(std::function<void(unsigned long long)> callback);
    // The location ("[US],[CA],[]"), or "Error" on any failure.
    void ziGetServerGeoLocation(std::function<void(const std::string&)> callback);
    // The "/country" answer as an engine text, or "error_null" on any failure.
    void ziGetServerGeoLocation(std::function<void(eng::String*)> callback);
    // Local time minus UTC in ms, daylight saving included, computed once and then stored.
    int getTimeZoneDiff();
    int getTimeZone() const { return timeZone_; }
    void setTimeZone(int millis);

    // Answers before it returns: with the network up, 0 when the host's social network has a user
    // logged in, else 1; offline 1.
    void fbIsLoggedIn(std::function<void(const fbELoginStatus&)> callback);
    // Opens the store's rating page through the host.
    void rateUsClicked();

    // The friends' levels. No friends service yet: the callback gets an empty list at once.
    void ziGetFriendsLevels(const std::function<void(const std::vector<ziSFriendsLevels>&)>& callback,
                            const std::string& prefix);

    // Starts the social-network login with `permissions`; `result` gets 6 on success, 2 on
    // failure. No login service yet: logged, and `result` gets 2 at once.
    void fbLoginWrapper(const char* permissions, const std::function<void(const fbEErrorCode&)>& result,
                        GameMode mode);
    // Logs the player out of the social network. No login service yet: logged, and `result` gets 2
    // at once.
    void fbLogout(const std::function<void(const fbEErrorCode&)>& result);
    // False covers the running scene and turns its touches off while a social-network request
    // runs; true uncovers it. No cover yet: logged only.
    void SetRunningSceneEnabled(bool enabled);

    // The friends' scores for one level (index = level - 1). No friends service yet: the
    // callback gets an empty list at once.
    void ziGetFriendsHighScores(
        int levelIndex, const std::function<void(const std::vector<ziSFriendsScoreForLevel>&)>& callback,
        const std::string& unused);
    // A person's basic information (the name). No friends service yet: the callback gets "".
    void fbGetBasicUserInfo(const std::string& id, const std::function<void(const std::string&)>& callback);
    // An entry of `list` has the current user's id.
    static bool FindIFUserExistBetweenFreinds(const std::vector<ziSFriendsScoreForLevel>& list);
    // Removes every entry whose id repeats an earlier entry's (the first stays).
    static void RemoveFbFriendsDuplicates(std::vector<ziSFriendsScoreForLevel>& list);
    // In a list sorted by score, moves the player's own entry (the shared player name, or the
    // current user id) in front of an adjacent friend with the same score.
    static void ReOrderMeBeforeFriendIfWeHaveTheSameScore(std::vector<ziSFriendsScoreForLevel>& list);

private:
    ZintrelClient();

    void handleUpdateAnswer(eng::Dictionary* answer, bool error, int sentDiff, bool carriedScores,
                            GameMode gameMode,
                            const std::function<void(const ziUpdateData&, const fbEErrorCode&)>& callback);
    // Stores `coins` as the difference without flushing.
    void storeServerDiffCoins(int coins);
    // The time service's reply is usable.
    static bool isGoodTimeReply(const std::string& reply, bool error);
    std::vector<std::string> appliedTicketIds() const;
    void rememberAppliedTicket(const std::string& id);

    int timeZone_ = -1;
    int serverDiffCoins_ = 0;
    std::string lastAccessToken_;
    std::string lastLoggedUser_;
    bool isNewUserOnServer_ = true;
    std::string scoresLogText_;
    bool localLevelsChanged_ = false;
    bool fullComparisonPending_ = false;
    std::vector<ziSLevelData> levelsToUpload_;
    bool qaConnectionSwitch_ = true;
};
