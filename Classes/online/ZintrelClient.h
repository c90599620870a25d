#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "online/ZintrelTypes.h"

namespace eng {
class Dictionary;
class Image;
class LayerColor;
class Sprite;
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
    // While set, a finished level runs a full comparison with the server instead of a one-level
    // update; local results rewritten outside a level set it. For the run only.
    bool GetFullComparisonPending() const { return fullComparisonPending_; }
    void SetFullComparisonPending(bool pending) { fullComparisonPending_ = pending; }
    // The QA console's connection toggle.
    bool GetQaConnectionSwitch() const { return qaConnectionSwitch_; }
    void SetQaConnectionSwitch(bool on) { qaConnectionSwitch_ = on; }
    // Friends' high-score pieces for the QA log; every high-scores answer appends to it.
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
    // logged in, else 1; offline 1 (and the kept map's social-network loading popup closes).
    void fbIsLoggedIn(std::function<void(const fbELoginStatus&)> callback);
    // Opens the store's rating page through the host.
    void rateUsClicked();

    // --- Friends (ZintrelClientFriends.cpp) --------------------------------------------------------
    // The levels of the friends who play: nothing is sent without such friends (an empty list).
    // An error answer gives an empty list.
    void ziGetFriendsLevels(const std::function<void(const std::vector<ziSFriendsLevels>&)>& callback,
                            const std::string& prefix);
    // One level's high scores of the player and the playing friends (`level` as the server keys
    // it: callers pass their level - 1). The own profile failing, or no id at all, gives an empty
    // list without a request. Each answer's pieces are appended to the scores log text.
    void ziGetFriendsHighScores(
        int level, const std::function<void(const std::vector<ziSFriendsScoreForLevel>&)>& callback,
        const std::string& prefix);
    // Keeps the first entry of every id, in order (empty ids are equal).
    static void RemoveFbFriendsDuplicates(std::vector<ziSFriendsScoreForLevel>& scores);
    // One backward pass: the player's own entry (its id is `myId`, the current user, or its name
    // the player's name) moves before the adjacent friends that share its score.
    static void ReOrderMeBeforeFriendIfWeHaveTheSameScore(std::vector<ziSFriendsScoreForLevel>& scores,
                                                          const std::string& myId);
    // Whether some entry's id is `id` (the current social-network user).
    static bool FindIFUserExistBetweenFreinds(const std::vector<ziSFriendsScoreForLevel>& scores,
                                              const std::string& id);

    // --- Social login (ZintrelClientLogin.cpp) ---------------------------------------------------
    static constexpr float kLoginTimeout = 15.0f;
    static constexpr int kBlockingLayerZ = 100;
    static constexpr unsigned char kBlockingLayerOpacity = 170;

    // Login, then (on success) the game server's registration of the player, then `result`: 6
    // whatever the registration's outcome, or 2.
    void fbLoginWrapper(const char* permissions, const std::function<void(const fbEErrorCode&)>& result,
                        GameMode mode);
    // Login only: blocks input, asks the host, and polls each frame; `result` gets 6 or 2 (also
    // after kLoginTimeout seconds of frame time without an answer). A new login while one waits
    // replaces the callback and keeps the time already waited. A result reported once is final:
    // a late one calls nobody (a late success still registers the player).
    void fbLogin(const char* permissions, const std::function<void(const fbEErrorCode&)>& result);
    // The per-frame login poll.
    void CheckLoginChanged(float dt);
    // The host's login result, as the two login exports deliver it on the game thread.
    void OnFBLoginSuccess();
    void OnFBLoginFail();
    // Host logout; `result` gets 6 or 2; input is unblocked either way.
    void fbLogout(const std::function<void(const fbEErrorCode&)>& result);
    // False shows the dimmed layer over the running scene (once) and turns the engine's input
    // dispatch off; true removes the layer and turns it on.
    void SetRunningSceneEnabled(bool enabled);
    // Whether the dimmed layer is shown (tests, QA).
    bool isRunningSceneBlocked() const { return bgLayer != nullptr; }
    // The Graph address: the gaming host when the access token starts with "GG", else the
    // classic host; chosen again while the token of the last choice is empty. Never logs the token.
    std::string GetFBAddress();
    // 1 when the gaming host is in use, else 0 (recomputed under the same rule).
    int IsNewFBAddress();

    // --- Graph requests and dialogs (ZintrelClientGraph.cpp) ----------------------------------------
    // Ids that reach a Graph path: "me" or the user-id rule; a request id to delete: digits and '_'.
    static bool isGraphUserId(const std::string& id);
    static bool isGraphRequestId(const std::string& id);
    // A query or form value, percent-encoded (unreserved characters kept).
    static std::string urlEncode(const std::string& value);

    using ProfileCallback = std::function<void(const fbSBasicUserInfo&, const fbEErrorCode&)>;
    using FriendsCallback = std::function<void(const std::vector<fbSFriendsList>&)>;
    using CodeCallback = std::function<void(const fbEErrorCode&)>;
    using RequestsCallback = std::function<void(const std::vector<fbSRequest>&, const fbEErrorCode&)>;
    using SendRequestCallback = std::function<void(const fbSSendRequest&, const fbEErrorCode&)>;

    // A profile (cached per URL); an id failing the rule gets (empty, 2) at once, nothing sent.
    // Only the "me" profile sets the player's name.
    void fbGetBasicUserInfo(const std::string& id, const ProfileCallback& callback);
    void fbGetMyBasicUserInfo(const ProfileCallback& callback);
    // The friends who play (cached), the first 100; an error gives an empty list.
    void fbGetPlayingFriends(const FriendsCallback& callback);
    // The invitable friends (cached); the answer is not read.
    void fbGetFriends(const FriendsCallback& callback);
    // A feed post; 6 only for a non-empty reply without "error".
    void fbUploadFeed(const fbSFeedData& feed, const CodeCallback& callback);
    // The app requests received (not cached).
    void fbGetRequests(const RequestsCallback& callback);
    // Deletes one request: 6 only for the reply "true".
    void fbDeleteRequest(const std::string& requestId, const CodeCallback& callback);
    // Deletes requests in one batch; 6 only for a non-empty reply without "error". Any id failing
    // the rule sends nothing (2).
    void fbDeleteBatchRequest(const std::vector<std::string>& requestIds, const CodeCallback& callback);
    // The host's invitation dialog; the texts and the callback are not used.
    void fbInviteFriends(const std::string& title, const std::string& message, const CodeCallback& callback);
    // The host's share of a story: title, description, picture URL, action, object, namespace.
    void fbShare(const std::string& title, const std::string& description, const std::string& pictureUrl,
                 const ziSGraphActionStory& story);
    // The host's share dialog: 6 when the host said true, else 2, before it returns.
    void fbOpenShareDialog(const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d, const std::string& e, const CodeCallback& callback);
    // The host's request dialog; input is blocked until its result (kLoginTimeout seconds at most:
    // then 2).
    void fbSendRequestToFriends(const std::string& title, const std::string& message, const std::string& data,
                                fbERequestType type, const std::string& objectId, fbERequestFilter filter,
                                const std::vector<std::string>& recipients,
                                const std::vector<std::string>& suggested,
                                const SendRequestCallback& callback);
    // The per-frame request poll.
    void CheckReqChanged(float dt);
    // The host's request result, as the two request exports deliver it on the game thread.
    void OnFBRequestResult(bool success, const fbSSendRequest& request);
    // The list text the request dialog gets: "[a,b]".
    static std::string idListText(const std::vector<std::string>& ids);

    // --- Pictures (ZintrelClientGraph.cpp) ------------------------------------------------------
    using SpriteCallback = std::function<void(eng::Sprite*)>;
    using ImageCallback = std::function<void(eng::Image*)>;
    // A user's picture: a sprite of the engine's texture cache keyed by the id, or null. An id
    // failing the rule calls back null at once. Only the own id's picture is response-cached.
    void fbGetFriendProfileImage(const std::string& id, fbEProfileImageType type,
                                 const SpriteCallback& callback);
    void fbGetMyProfileImage(fbEProfileImageType type, const SpriteCallback& callback);
    // Any picture by URL (not cached; https, or http on a loopback host, else null at once); the
    // image is valid during the callback only.
    void ziGetImageFromUrl(const std::string& url, const ImageCallback& callback);
    static const char* imageTypeText(fbEProfileImageType type);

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

    // Social login (game thread only).
    void reportLogin(bool success);
    void finishLoginPoll();
    bool loginChanged = false;
    bool loginSuccess = false;
    float fbDeltaTimer = 0.f;
    std::function<void(const fbEErrorCode&)> loginCallback;
    // Whether the stored login callback has been called for its login already.
    bool loginReported_ = false;
    GameMode loginMode_ = 0;
    eng::LayerColor* bgLayer = nullptr;  // retained while shown
    // The Graph address choice.
    int gamingHostMarker_ = -1;
    std::string chosenAddress_;  // empty until chosen
    std::string choiceToken_;
    // App requests (game thread; the exports' values arrive through the host-callback executor).
    bool reqChanged = false;
    bool reqSuccess = false;
    fbSSendRequest reqReq;
    SendRequestCallback reqCallback;
    float reqDeltaTimer_ = 0.f;
};
