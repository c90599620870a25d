/*
 * Talks to the game server, the ticket service and the time service, and merges their answers into
 * the wallet, the level results and the stored settings. Requests go out through RequestWrapper
 * with a JSON body; the game server's POST bodies are also compressed and written as Base64.
 * Answers are read by ZintrelAnswers and applied in callbacks, some of which fetch the client
 * again through getInstance. The difference in coins not yet sent is kept both in a member and in
 * the device's store, and it moves into a request and back again on an error. Level results are
 * reconciled by fetching the server's list first, then uploading what is better locally.
 */
#include "online/ZintrelClient.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <utility>

#include "app/JsonConverter.h"
#include "app/LogManager.h"
#include "app/SharedMethods.h"
#include "app/WelcomeScreen.h"
#include "board/FBUserDefault.h"
#include "board/LevelCase.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/codec/Base64.h"
#include "engine/codec/ZipUtils.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/store/UserDefault.h"
#include "engine/values/Dictionary.h"
#include "engine/values/String.h"
#include "host/JniCall.h"
#include "map/LevelsMapLayer.h"
#include "online/OnlineSettings.h"
#include "online/RequestWrapper.h"
#include "online/Xxtea.h"
#include "online/ZintrelAnswers.h"

namespace {

using Type = eng::HttpRequest::Type;

constexpr const char* kCoinsTag = "zumek qa_server_coins";
constexpr const char* kAuthMissing = "auth header missing";
constexpr const char* kAppliedTickets = "applied_ticket_ids";

ZintrelClient* sInstance = nullptr;
// Process-wide, not a member: it is false when the library loads, before any client exists.
bool sHasInternetConnection = false;

// The client's own keys live in the device's store (the one with no user's name), whichever
// user's store is active: a launch reads them before it opens its user's store. While a
// DeviceStore is in scope the device store is the active one; a user's store is flushed before
// and opened again, after the device store's flush, at the end.
class DeviceStore {
public:
    // With the device store already active the name is empty and nothing is switched, here or at
    // the end. A scope nested in another therefore leaves the outer one's store in place.
    DeviceStore() : active_(eng::UserDefault::getInstance()->getStoreName()) {
        if (!active_.empty())
            eng::UserDefault::getInstance()->switchStore("");
    }
    ~DeviceStore() {
        if (!active_.empty())
            eng::UserDefault::getInstance()->switchStore(active_);
    }
    // A copy would switch the store back a second time.
    DeviceStore(const DeviceStore&) = delete;
    DeviceStore& operator=(const DeviceStore&) = delete;
    eng::UserDefault* operator->() const { return eng::UserDefault::getInstance(); }

private:
    std::string active_;
};

bool logging() {
    return LogManager::getInstance()->GetLogActive();
}

void logCoins(const std::string& text) {
    if (logging())
        LogManager::LogMessage(kCoinsTag, text);
}

using Json = eng::JsonDocument;

std::string print(const Json& json) {
    return eng::printJson(json.get(), false).value_or("");
}

Json object() {
    return eng::adoptJson(cJSON_CreateObject());
}

// A JSON array of the strings, for bodies that list ids.
cJSON* stringArray(const std::vector<std::string>& items) {
    // The array belongs to the caller until it is added to a body or wrapped in a Json, which then
    // frees it.
    cJSON* array = cJSON_CreateArray();
    for (const std::string& item : items) cJSON_AddItemToArray(array, cJSON_CreateString(item.c_str()));
    return array;
}

std::string base64(const std::vector<uint8_t>& bytes) {
    return eng::Base64::encode(bytes.data(), bytes.size());
}

}  // namespace

ZintrelClient* ZintrelClient::getInstance() {
    if (!sInstance)
        sInstance = new ZintrelClient();
    return sInstance;
}

void ZintrelClient::destroyInstance() {
    if (sInstance) {
        // Unscheduled before the release, so that the scheduler does not call a destroyed client.
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(sInstance);
        if (sInstance->bgLayer) {
            sInstance->bgLayer->removeFromParentAndCleanup(true);
            // Taking the layer from its parent drops the parent's reference; this drops the one
            // the client holds.
            sInstance->bgLayer->release();
        }
        sInstance->release();
    }
    // The next getInstance makes a fresh client, which reads its settings from the store again.
    sInstance = nullptr;
}

ZintrelClient::ZintrelClient() {
    const DeviceStore settings;
    // -1 stands for an offset not determined yet; getTimeZoneDiff fills it in.
    timeZone_ = settings->getIntegerForKey("time_zone", -1);
    serverDiffCoins_ = settings->getIntegerForKey("server_diff_coins", 0);
    lastLoggedUser_ = settings->getStringForKey("last_logged_user", "");
    // With nothing stored the user counts as new, which lets ziUpdateServerData send its first
    // update without a user id.
    isNewUserOnServer_ = settings->getBoolForKey("is_new_user_on_server", true);
    // Older installs kept the access token in the clear; it is asked from the host instead.
    if (settings->hasKey("last_access_token")) {
        settings->deleteValueForKey("last_access_token");
        settings->flush();
    }
}

bool ZintrelClient::ziHasInternetConnection() {
    // Offline, the kept map's social-network loading popup would wait for ever.
    if (!sHasInternetConnection && classic::WelcomeScreen::initial_map_layer)
        classic::WelcomeScreen::initial_map_layer->closeLoadingFaceBookPopUp(false);
    return sHasInternetConnection;
}

void ZintrelClient::SetHasInternetConnection(bool connected) {
    sHasInternetConnection = connected;
}

void ZintrelClient::SetServerDiffCoins(int coins) {
    storeServerDiffCoins(coins);
}

void ZintrelClient::storeServerDiffCoins(int coins) {
    serverDiffCoins_ = coins;
    // The temporary lives to the end of this statement, so the user's store is active again on the
    // next line. Member and store are written together and must stay equal.
    DeviceStore()->setIntegerForKey("server_diff_coins", coins);
}

void ZintrelClient::SetLastLoggedUser(const std::string& user) {
    lastLoggedUser_ = user;
    const DeviceStore device;
    device->setStringForKey("last_logged_user", user);
    device->flush();
}

void ZintrelClient::SetIsNewUserOnServer(bool isNew) {
    isNewUserOnServer_ = isNew;
    DeviceStore()->setBoolForKey("is_new_user_on_server", isNew);
}

std::string ZintrelClient::getCustomerIdentifier() const {
    // Read from the store at each call, with no copy in a member; it is empty until csGetTickets
    // has stored an id.
    return DeviceStore()->getStringForKey("customer_id", "");
}

void ZintrelClient::PrintServerPathForQa() {
    LogManager::LogMessage("qa_serverpath", OnlineSettings::get().ticketsBase + "/b1.0/");
    LogManager::LogMessage("qa_serverpath", GetFBAddress());
}

std::string ZintrelClient::getServerAddress(const std::string& request, const std::string& prefix) const {
    // The screens ask for friends' levels and scores with an empty prefix, which would run the
    // request name into the app id: they get the puzzle mode's.
    return OnlineSettings::get().gameServerBase() + (prefix.empty() ? getPathPrefix(GameMode(0)) : prefix) +
           request;
}

std::string ZintrelClient::getPathPrefix(GameMode /*mode*/) {
    return "/";
}

std::string ZintrelClient::ZipData(const std::string& text) {
    // Only the text before the first zero byte is sent; without one, find returns npos and substr
    // takes the whole text.
    const std::string bytes = text.substr(0, text.find('\0'));
    return base64(eng::ZipUtils::compress(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string ZintrelClient::Encrypt(const std::string& text) {
    // The cipher gives raw bytes, which a JSON string cannot carry, hence the Base64.
    return base64(xxtea_encrypt(text, OnlineSettings::get().tokenKey));
}

std::string ZintrelClient::levelStarsBody(const std::string& fbid) {
    Json body = object();
    cJSON_AddStringToObject(body.get(), "fbid", fbid.c_str());
    return print(body);
}

std::string ZintrelClient::updateUserBody(const std::string& token, const std::vector<ziSLevelData>& scores,
                                          int r, int coinsDiff) {
    Json body = object();
    cJSON_AddStringToObject(body.get(), "token", token.c_str());
    cJSON* list = cJSON_AddArrayToObject(body.get(), "scores");
    for (const ziSLevelData& score : scores) {
        cJSON* entry = cJSON_CreateObject();
        cJSON_AddNumberToObject(entry, "c", score.c);
        cJSON_AddNumberToObject(entry, "t", score.t);
        cJSON_AddNumberToObject(entry, "l", score.l);
        cJSON_AddItemToArray(list, entry);
    }
    // "r" and "c_diff" travel as strings, unlike the numbers in "scores".
    cJSON_AddStringToObject(body.get(), "r", std::to_string(r).c_str());
    cJSON_AddStringToObject(body.get(), "c_diff", std::to_string(coinsDiff).c_str());
    return print(body);
}

std::string ZintrelClient::currentLevelBody(const std::vector<std::string>& friendIds) {
    Json body = object();
    cJSON_AddItemToObject(body.get(), "fbid", stringArray(friendIds));
    return print(body);
}

std::string ZintrelClient::highScoresBody(int level, int from, int to, const std::vector<std::string>& ids) {
    Json body = object();
    cJSON_AddNumberToObject(body.get(), "level", level);
    cJSON_AddNumberToObject(body.get(), "from", from);
    cJSON_AddNumberToObject(body.get(), "to", to);
    cJSON_AddItemToObject(body.get(), "friends", stringArray(ids));
    return print(body);
}

bool ZintrelClient::isValidUserId(const std::string& id) {
    // An id has 1 to 64 characters. The explicit ranges below keep the test independent of the
    // locale.
    if (id.empty() || id.size() > 64)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
               c == '-';
    });
}

void ZintrelClient::ziGetServersData(
    std::function<void(const ziSMyLevelsData&, const fbEErrorCode&)> callback, const std::string& prefix) {
    const std::string user = FBUserDefault::getInstance()->getUserId();
    // The callback runs before this method returns in this case, so a caller must be ready for an
    // answer during the call.
    if (user.empty()) {
        if (callback)
            callback(ziSMyLevelsData{}, FB_ERROR_FAILURE);
        return;
    }
    const std::string url = getServerAddress("getListLevelStars", prefix);
    LogManager::LogMessage("qa_serverpath", "URL: " + url);
    RequestWrapper::sendRequestHandleJson(
        url,
        [callback = std::move(callback)](eng::Dictionary* answer, bool error) {
            if (!callback)
                return;
            if (error) {
                callback(ziSMyLevelsData{}, FB_ERROR_FAILURE);
                return;
            }
            // The greatest level is read when the answer arrives, and it bounds both the entries
            // read and the level numbers accepted.
            callback(ZintrelAnswers::levelStars(answer, LevelCase::getInstance()->GetGreatestLevel()),
                     FB_ERROR_SUCCESS);
        },
        false, Type::POST, ZipData(levelStarsBody(user)), true, false);
}

void ZintrelClient::ziUpdateServerData(const std::vector<ziSLevelData>& scores, int r, int coinsDelta,
                                       std::function<void(const ziUpdateData&, const fbEErrorCode&)> callback,
                                       GameMode gameMode) {
    // What earlier updates could not deliver is added to the new change: a stored 5 and a change
    // of -3 give 2. That sum is sent, or stored again if the update cannot go out.
    const int offline = serverDiffCoins_ + coinsDelta;
    logCoins("coins_diff " + std::to_string(coinsDelta) + " + GetServerDiffCoins " +
             std::to_string(serverDiffCoins_) + " =  coins_diff_offline = " + std::to_string(offline));
    const std::string prefix = getPathPrefix(gameMode);
    // Captures by reference, so it may be used only before the callback is moved into the request.
    // It keeps the coins for a later update but not the scores.
    const auto deferred = [&] {
        storeServerDiffCoins(offline);
        if (callback)
            callback(ziUpdateData{}, FB_ERROR_FAILURE);
    };
    // A user not yet known to the server may go on without an id, since the answer to this request
    // is what brings one.
    if (FBUserDefault::getInstance()->getUserId().empty() && !isNewUserOnServer_)
        return deferred();
    if (!ziHasInternetConnection())
        return deferred();
    // The host's current token comes first; the one used last only fills in when the host has
    // none.
    std::string token = fbAccessToken();
    if (token.empty())
        token = lastAccessToken_;
    if (token.empty())
        return deferred();
    lastAccessToken_ = token;

    // The difference travels with this request only: an error answer puts it back, so two
    // updates in flight never carry it twice and a failed one loses nothing.
    storeServerDiffCoins(0);
    const std::string url = getServerAddress("updateUser", prefix);
    logCoins("URL: " + url);
    // Noted as a flag because the request's callback does not hold the scores themselves.
    const bool carriedScores = !scores.empty();
    RequestWrapper::sendRequestHandleJson(
        url,
        [offline, carriedScores, gameMode, callback = std::move(callback)](eng::Dictionary* answer,
                                                                           bool error) {
            // Uses getInstance instead of a captured `this`: the client may have been destroyed
            // before the answer comes.
            getInstance()->handleUpdateAnswer(answer, error, offline, carriedScores, gameMode, callback);
        },
        false, Type::POST, ZipData(updateUserBody(Encrypt(token), scores, r, offline)), true, false);
}

void ZintrelClient::handleUpdateAnswer(
    eng::Dictionary* dictionary, bool error, int sentDiff, bool carriedScores, GameMode gameMode,
    const std::function<void(const ziUpdateData&, const fbEErrorCode&)>& callback) {
    if (error) {
        // Forgotten after an error, so the next update needs a token from the host.
        lastAccessToken_.clear();
        // Added, not assigned, because other changes may have been stored meanwhile: 2 sent and 4
        // stored since give 6.
        storeServerDiffCoins(serverDiffCoins_ + sentDiff);
        if (callback)
            callback(ziUpdateData{}, FB_ERROR_FAILURE);
        return;
    }
    const ziUpdateData data = ZintrelAnswers::userUpdate(dictionary);
    if (logging()) {
        LogManager::LogMessage(kCoinsTag,
                               "json from server = " + JsonConverter::strFrom(dictionary).value_or(""));
        LogManager::LogMessage(kCoinsTag, "ziUpdateServerData 10");
        if (dictionary->objectForKey("is_new"))
            LogManager::LogMessage(
                kCoinsTag, "get_data_from server data.is_new = " + std::to_string(data.is_new ? 1 : 0) + " ");
    }
    Wallet* wallet = Wallet::getInstance();
    // Only puzzle mode answers set the balance; a missing or negative one leaves the wallet alone.
    if (gameMode == 0) {
        if (!data.hasCoins || data.coins < 0) {
            ENG_LOGW("online", "updateUser: no coin balance in the answer; the wallet is kept");
        } else if (data.coins != wallet->GetCoinsCount()) {
            wallet->SetCoinsCount(data.coins);
        }
    }
    // The bonus needs both the server's word and the local flag, and the flag is cleared with it,
    // so a later answer cannot give it again. It must come after the balance above is set, which
    // would otherwise overwrite it.
    if (data.is_new && isNewUserOnServer_) {
        logCoins("new user and get 30 coins(was " + std::to_string(wallet->GetCoinsCount()) + ")");
        SetIsNewUserOnServer(false);
        wallet->FoundCoins(kNewUserCoins, "ServerUpdate");
    }
    logCoins(std::string("from ") + (gameMode != 0 ? "arcade" : "puzzle") + ". data.current_coins " +
             std::to_string(data.coins) + ", local_coins " + std::to_string(wallet->GetCoinsCount()) +
             ", server_diff_coins " + std::to_string(serverDiffCoins_) + " ");
    // An empty id, or one with a character such as a slash, does not replace the present user.
    if (isValidUserId(data.fbid)) {
        FBUserDefault::getInstance()->setUser(data.fbid);
        lastLoggedUser_ = data.fbid;
        DeviceStore()->setStringForKey("last_logged_user", data.fbid);
    } else {
        ENG_LOGW("online", "updateUser: the answer's user id is not a valid id; the user is kept");
    }
    eng::UserDefault::getInstance()->flush();
    // Only a successful update that carried scores ends the pending state; a pure coin update
    // leaves it.
    if (carriedScores)
        fullComparisonPending_ = false;
    logCoins("Local Coins: " + std::to_string(wallet->GetCoinsCount()) +
             " Server Coins: " + std::to_string(sentDiff));
    // Runs last, so the callback sees the wallet and the user already updated.
    if (callback)
        callback(data, FB_ERROR_SUCCESS);
}

void ZintrelClient::updateSpecificLevelOnServer(GameMode gameMode, int level, int stars, int score) {
    if (gameMode != 0 && gameMode != 1)
        return;
    // While an earlier result is unconfirmed, a full comparison takes the place of the single
    // upload: it picks up this level and those whose upload failed, reading them from the local
    // results.
    if (fullComparisonPending_) {
        compareAndUpdateAllLevels(gameMode, [](const fbEErrorCode&) {});
        return;
    }
    // Set before sending, so the next finished level finds it set unless this upload has succeeded
    // by then.
    fullComparisonPending_ = true;
    // The change in coins is 0, yet a difference stored earlier travels with this request too.
    ziUpdateServerData({{level, stars, score}}, 0, 0, nullptr, gameMode);
}

void ZintrelClient::updateCoinsOnServer(int delta) {
    ziUpdateServerData({}, 0, delta, nullptr, 0);
}

void ZintrelClient::compareAndUpdateAllLevels(GameMode gameMode,
                                              std::function<void(const fbEErrorCode&)> callback) {
    ziGetServersData(
        [gameMode, callback = std::move(callback)](const ziSMyLevelsData& data, const fbEErrorCode& code) {
            // The fetch reports either failure or success, so past this point the data came from
            // the server's answer.
            if (code == FB_ERROR_FAILURE) {
                if (callback)
                    callback(FB_ERROR_FETCH_FAILED);
                return;
            }
            const bool changed = getInstance()->getIfNeedToUpdateLocalLevels(gameMode, data);
            // The map is reordered only when results from the server were taken over.
            if (changed)
                SharedMethods::OrderButtonsOnMapByPriority();
            // The code tells about local changes alone: when levels were only uploaded, it is
            // still FB_ERROR_NOTHING_CHANGED.
            if (callback)
                callback(changed ? FB_ERROR_SUCCESS : FB_ERROR_NOTHING_CHANGED);
        },
        getPathPrefix(gameMode));
}

bool ZintrelClient::getIfNeedToUpdateLocalLevels(GameMode gameMode, const ziSMyLevelsData& data) {
    if (gameMode != 0 && gameMode != 1)
        return false;
    // Besides giving the upload list, this call writes better server results into the local ones
    // and may set localLevelsChanged_.
    levelsToUpload_ = getLevelsToUpdateOnServer(gameMode, data);
    if (!levelsToUpload_.empty()) {
        // Sent without a callback; the value returned below does not wait for the upload or depend
        // on it.
        ziUpdateServerData(levelsToUpload_, 0, 0, nullptr, gameMode);
        levelsToUpload_.clear();
    }
    // Read and reset together, so a change is reported once and does not leak into the next
    // comparison.
    const bool changed = localLevelsChanged_;
    localLevelsChanged_ = false;
    return changed;
}

std::vector<ziSLevelData> ZintrelClient::getLevelsToUpdateOnServer(GameMode gameMode,
                                                                   const ziSMyLevelsData& data) {
    std::vector<ziSLevelData> upload;
    // Other modes have nothing to compare here, so they yield no upload and no local change.
    if (gameMode != 0)
        return upload;
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    std::set<int> known;
    // The levels the server has an entry for; the first loop looks for local results outside this
    // set.
    for (const ziSLevelData& entry : data.scores) known.insert(entry.l);
    const int greatest = puzzle::LevelsFactory::getInstance()->GetGreatestLevel();
    for (int i = 0; i < greatest; ++i) {
        if (known.count(i))
            continue;
        const int stars = members->GetLevelsStars(i);
        const int score = members->GetLevelsScores(i);
        // -1 in both places means there is no local result to send; one real value is enough to
        // upload the level.
        if (stars != -1 || score != -1)
            upload.push_back({i, stars, score});
    }
    std::vector<ziSLevelData> better;
    std::string records;
    for (const ziSLevelData& entry : data.scores) {
        const int score = members->GetLevelsScores(entry.l);
        const int stars = members->GetLevelsStars(entry.l);
        // A score of 0 and more than 3 stars count as no gain. With 2 stars and 500 points
        // locally, a server entry of 2 stars and 400 points is not better, so the local result is
        // uploaded. An entry of 3 stars and 400 points is better: the stars become 3 and the score
        // stays 500.
        const bool serverNotBetter = (entry.c == 0 || entry.c <= score) && (entry.t > 3 || entry.t <= stars);
        if (serverNotBetter) {
            if (entry.c < score || entry.t < stars)
                better.push_back({entry.l, stars, score});
            continue;
        }
        if (entry.t <= 3 && entry.t > stars)
            members->SetLevelsStars(entry.l, entry.t);
        if (entry.c != 0 && entry.c > score)
            members->SetLevelsScores(entry.l, entry.c);
        // Level 7 with 3 stars and 1200 points adds "level_7_3_1200/". The server's own values are
        // written, even where only one of them was taken over.
        records += "level_" + std::to_string(entry.l) + "_" + std::to_string(entry.t) + "_" +
                   std::to_string(entry.c) + "/";
    }
    FBUserDefault* results = FBUserDefault::getInstance();
    const std::string stored = results->getFirstLoadLevelStarsAndScores();
    // Text equal to the whole stored string is not appended again, and then no change is reported.
    if (!records.empty() && records != stored) {
        localLevelsChanged_ = true;
        // Appended: the string holds every result of the device, not only the server's.
        results->setFirstLoadLevelStarsAndScores(stored + records);
    }
    eng::UserDefault::getInstance()->flush();
    // Levels the server lacks come first, followed by those where the local result is better.
    upload.insert(upload.end(), better.begin(), better.end());
    return upload;
}

std::vector<std::string> ZintrelClient::appliedTicketIds() const {
    std::vector<std::string> ids;
    // A first launch reads "[]". If parsing gives null, the loop macro accepts it and the list is
    // empty.
    const eng::JsonDocument list = eng::parseJson(DeviceStore()->getStringForKey(kAppliedTickets, "[]"));
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list.get()) {
        if (cJSON_IsString(item))
            ids.emplace_back(item->valuestring);
    }
    return ids;
}

void ZintrelClient::rememberAppliedTicket(const std::string& id) {
    std::vector<std::string> ids = appliedTicketIds();
    ids.push_back(id);
    // New ids join at the end, so the ones dropped from the front are the oldest.
    if (ids.size() > kAppliedTicketsKept)
        ids.erase(ids.begin(), ids.end() - kAppliedTicketsKept);
    Json list(stringArray(ids), cJSON_Delete);
    // Kept in the device's store, so the list holds for the device, whichever user is active.
    DeviceStore()->setStringForKey(kAppliedTickets, print(list));
}

void ZintrelClient::csGetTickets(std::function<bool(const csTicket&)> handler) {
    Json body = object();
    // Before the service has assigned an id this is empty; the answer may then bring one.
    cJSON_AddStringToObject(body.get(), "id", getCustomerIdentifier().c_str());
    const std::string base = OnlineSettings::get().ticketsBase;
    RequestWrapper::sendRequestHandleJson(
        base + "/b1.0/tickets",
        [base, handler = std::move(handler)](eng::Dictionary* answer, bool error) {
            if (error)
                return;
            const ZintrelAnswers::Tickets read = ZintrelAnswers::tickets(answer);
            // An answer with a new id brings no tickets, so they wait for the next call, which
            // sends that id.
            if (read.customerId) {
                const DeviceStore device;
                device->setStringForKey("customer_id", *read.customerId);
                device->flush();
                return;
            }
            ZintrelClient* client = getInstance();
            const std::vector<std::string> applied = client->appliedTicketIds();
            std::vector<std::string> served;
            for (const csTicket& ticket : read.tickets) {
                // An applied ticket offered again is acknowledged without running the handler, so
                // its effect is not doubled when an earlier acknowledgement did not arrive.
                if (std::find(applied.begin(), applied.end(), ticket._id) != applied.end()) {
                    ENG_LOGI("online", "ticket %s was applied before; acknowledged again",
                             ticket._id.c_str());
                    served.push_back(ticket._id);
                } else if (handler && handler(ticket)) {
                    client->rememberAppliedTicket(ticket._id);
                    served.push_back(ticket._id);
                }
            }
            if (served.empty())
                return;
            // Both stores are flushed before the acknowledgement goes out. In the other order, a
            // crash in between could lose a ticket's effect after the service was told it had been
            // served.
            eng::UserDefault::getInstance()->flush();
            DeviceStore()->flush();
            Json ack = object();
            cJSON_AddItemToObject(ack.get(), "tickets", stringArray(served));
            RequestWrapper::sendRequestHandleJson(base + "/b1.0/served", nullptr, false, Type::POST,
                                                  print(ack), false, true);
        },
        false, Type::POST, print(body), false, true);
}

bool ZintrelClient::isGoodTimeReply(const std::string& reply, bool error) {
    // The refusal text can arrive as an ordinary reply with no error set, so it is compared here.
    return !error && reply != kAuthMissing && !reply.empty();
}

void ZintrelClient::ziGetServerTimeNoEncryption(std::function<void(unsigned long long)> callback) {
    RequestWrapper::sendRequest(
        OnlineSettings::get().timeBase,
        [callback = std::move(callback)](const std::string& reply, bool error) {
            ENG_LOGD("online", "dederudud getTime response: %s", reply.c_str());
            // 0 tells the callback that no time is known.
            if (callback)
                callback(isGoodTimeReply(reply, error) ? SharedMethods::SToULL(reply) : 0);
        },
        false, Type::GET, "", false, false, true);
}

void ZintrelClient::ziGetServerTime(std::function<void(unsigned long long)> callback) {
    RequestWrapper::sendRequestHandleJson(
        getServerAddress("getTime", getPathPrefix(0)),
        [callback = std::move(callback)](eng::Dictionary* answer, bool error) {
            // On an error the answer is not read at all; an error and a missing time both reach
            // the callback as 0.
            const std::string time = error ? std::string() : ZintrelAnswers::serverTime(answer);
            if (callback)
                callback(time.empty() ? 0 : SharedMethods::SToULL(time));
        },
        false, Type::GET, "", false, false);
}

void ZintrelClient::ziGetServerGeoLocation(std::function<void(const std::string&)> callback) {
    RequestWrapper::sendRequest(
        OnlineSettings::get().timeBase + "/geo",
        [callback = std::move(callback)](const std::string& reply, bool error) {
            if (callback)
                callback(isGoodTimeReply(reply, error) ? reply : std::string("Error"));
        },
        false, Type::GET, "", false, false, true);
}

void ZintrelClient::ziGetServerGeoLocation(std::function<void(eng::String*)> callback) {
    RequestWrapper::sendRequest(
        OnlineSettings::get().timeBase + "/country",
        [callback = std::move(callback)](const std::string& reply, bool error) {
            if (callback)
                callback(eng::String::create(isGoodTimeReply(reply, error) ? reply : "error_null"));
        },
        false, Type::GET, "", false, false, true);
}

int ZintrelClient::getTimeZoneDiff() {
    // Once determined, the offset is reused and also survives a restart through the store; only
    // setTimeZone replaces it.
    if (timeZone_ != -1)
        return timeZone_;
    const std::time_t now = eng::Clock::now();
    std::tm local{};
    localtime_r(&now, &local);
    // The zone's offset at this moment, daylight saving included.
    setTimeZone(static_cast<int>(local.tm_gmtoff * 1000));
    return timeZone_;
}

void ZintrelClient::setTimeZone(int millis) {
    timeZone_ = millis;
    DeviceStore()->setIntegerForKey("time_zone", millis);
}

void ZintrelClient::rateUsClicked() {
    // The signature "()V" means no arguments and no result, so nothing comes back from the Java
    // side.
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/tools/RateUsController", "rateUsClicked", "()V");
}
