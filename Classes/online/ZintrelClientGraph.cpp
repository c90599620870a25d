/*
 * Turns calls for profiles, friends, app requests, feed posts and pictures into HTTP requests or
 * calls to the Java host, and turns the replies into result structs, sprites or error codes. HTTP
 * results come back through RequestWrapper callbacks, while an id or address that fails its check
 * is reported at once, before the method returns. The app request dialog works differently: the
 * host stores its result in members, and a scheduled poll picks it up or gives up after a
 * time-out. Input stays blocked from the start of that poll to its end.
 */
#include <cjson/cJSON.h>

#include <algorithm>
#include <utility>

#include "app/LogManager.h"
#include "board/FBUserDefault.h"
#include "board/SharedMembers.h"
#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "engine/values/Dictionary.h"
#include "host/JniCall.h"
#include "online/OnlineSettings.h"
#include "online/RequestWrapper.h"
#include "online/ZintrelAnswers.h"
#include "online/ZintrelClient.h"

// The client's Graph requests (profiles, friends, app requests, feed), the host's social dialogs
// and the profile pictures. Every id that becomes part of a path passes the id rule first, and the
// token and every query or form value are percent-encoded.

namespace {

using Type = eng::HttpRequest::Type;

// Java class name in the slash form JNI uses. Class, method names and signatures are looked up as
// text at run time, so a change here must match the Java side.
const char* const kFacebook = "plinvaro/zirir/outsource/Facebook";
// Key of the scheduled poll. Scheduling and unscheduling must use the same key and target, or the
// poll would keep running.
const char* const kRequestPoll = "CheckReqChanged";

void logLine(const std::string& tag, const std::string& text) {
    if (LogManager::getInstance()->GetLogActive())
        LogManager::LogMessage(tag, text);
}

void logStart(const char* what) {
    logLine("facebook", what);
}

// The first word of `name`: up to its first space.
std::string firstWord(const std::string& name) {
    // Without a space, find gives npos and substr returns the whole name; a name that starts with
    // a space gives an empty text.
    return name.substr(0, name.find(' '));
}

// The returned words are what the host's SendRequest receives; a value outside the three cases
// gives null.
const char* requestTypeText(fbERequestType type) {
    switch (type) {
        case FB_REQUEST_TURN:
            return "turn";
        case FB_REQUEST_SEND:
            return "send";
        case FB_REQUEST_ASKFOR:
            return "askfor";
    }
    return nullptr;
}

// No filter is an empty text, which differs from the null given for a value outside the enum.
const char* requestFilterText(fbERequestFilter filter) {
    switch (filter) {
        case FB_FILTER_NONE:
            return "";
        case FB_FILTER_APP_USERS:
            return "app_users";
        case FB_FILTER_APP_NON_USERS:
            return "app_non_users";
    }
    return nullptr;
}

// A failed text answer: the wrapper's error flag, or nothing at all.
bool failedText(const std::string& reply, bool error) {
    return error || reply.empty();
}

}  // namespace

bool ZintrelClient::isGraphUserId(const std::string& id) {
    return id == "me" || isValidUserId(id);
}

// Accepts 1 to 64 characters, digits and '_' only: "12_34" passes, "12/34" and the empty text do
// not. That keeps '/', '?' and '&' out of the path, where they would change which address is
// called.
bool ZintrelClient::isGraphRequestId(const std::string& id) {
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || c == '_'; });
}

// Keeps the unreserved characters of RFC 3986 and writes every other byte as '%' and two
// upper-case hex digits. It works on bytes, so a UTF-8 letter stored as C3 A9 becomes "%C3%A9".
std::string ZintrelClient::urlEncode(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // The unsigned type matters: with a signed char, a byte from 0x80 up would be negative and c
    // >> 4 would index before the start of kHex.
    for (unsigned char c : value) {
        const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low half: a space is 0x20, so 2 and 0 give "%20".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Joins the ids with commas and no quotes: two ids 5 and 8 give "[5,8]", no ids give "[]". The ids
// are copied as they are, without a check or escaping.
std::string ZintrelClient::idListText(const std::vector<std::string>& ids) {
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + ids[i];
    return text + "]";
}

// Asks for one profile and reports it with a code. On failure the callback gets a default profile,
// with a code read from the error answer rather than a fixed one, so callers may see codes other
// than FB_ERROR_FAILURE.
void ZintrelClient::fbGetBasicUserInfo(const std::string& id, const ProfileCallback& callback) {
    logStart("fbGetBasicUserInfo start");
    if (!isGraphUserId(id)) {
        // Logs only the length, so the rejected text itself does not reach the log.
        ENG_LOGW("online", "a profile id that is not \"me\" nor a user id is not asked (%zu bytes)",
                 id.size());
        if (callback)
            callback(fbSBasicUserInfo{}, FB_ERROR_FAILURE);
        return;
    }
    const std::string url = GetFBAddress() + id + "?access_token=" + urlEncode(fbAccessToken());
    RequestWrapper::sendRequestHandleJson(
        url,
        [id, callback](eng::Dictionary* answer, bool error) {
            if (error) {
                if (callback)
                    callback(fbSBasicUserInfo{}, ZintrelAnswers::graphErrorCode(answer));
                return;
            }
            const fbSBasicUserInfo profile = ZintrelAnswers::graphProfile(answer);
            // Only the player's own profile names the player: the score tables find the own row
            // by this name, and friends' profiles are asked for every row.
            if (id == "me" && !profile.name.empty())
                puzzle::SharedMembers::getInstance()->playerName = firstWord(profile.name);
            // Runs after playerName is set, so a callback for "me" can already rely on the new
            // name, as ReOrderMeBeforeFriendIfWeHaveTheSameScore does when it looks for the own
            // row.
            if (callback)
                callback(profile, FB_ERROR_SUCCESS);
        },
        true, Type::GET, "", false, false);
}

void ZintrelClient::fbGetMyBasicUserInfo(const ProfileCallback& callback) {
    fbGetBasicUserInfo("me", callback);
}

// Asks for the friends list; an error reaches the callback as an empty list, without a code.
void ZintrelClient::fbGetPlayingFriends(const FriendsCallback& callback) {
    logStart("fbGetPlayingFriends start");
    const OnlineSettings& settings = OnlineSettings::get();
    // The path is built here instead of from GetFBAddress because the API version in it depends on
    // which base is in use.
    const std::string address = IsNewFBAddress() == 1 ? settings.gamingGraphBase + "/v10.0/me/friends"
                                                      : settings.graphBase + "/v2.2/me/friends";
    // Logged before the token is appended, so the token stays out of this line.
    logLine("facebook fbGetPlayingFriends addr = ", address);
    RequestWrapper::sendRequestHandleJson(
        address + "?access_token=" + urlEncode(fbAccessToken()),
        [callback](eng::Dictionary* answer, bool error) {
            if (callback)
                callback(error ? std::vector<fbSFriendsList>{} : ZintrelAnswers::graphFriends(answer));
        },
        true, Type::GET, "", false, false);
}

void ZintrelClient::fbGetFriends(const FriendsCallback& /*callback*/) {
    logStart("fbGetFriends start");
    const OnlineSettings& settings = OnlineSettings::get();
    const std::string address = IsNewFBAddress() == 1
                                    ? settings.gamingGraphBase + "/v10.0/me/invitable_friends"
                                    : settings.graphBase + "/v2.0/me/invitable_friends";
    logLine("facebook fbGetFriends", address);
    RequestWrapper::sendRequestHandleJson(address + "?access_token=" + urlEncode(fbAccessToken()), nullptr,
                                          true, Type::GET, "", false, false);
}

// Posts the six feed fields as one form body; empty fields are sent too.
void ZintrelClient::fbUploadFeed(const fbSFeedData& feed, const CodeCallback& callback) {
    logStart("fbUploadFeed func start");
    // Encoding the values keeps the form intact: a message "a&b" is sent as "a%26b", while a bare
    // '&' would end the message and start another field.
    const std::string body = "caption=" + urlEncode(feed.caption) + "&message=" + urlEncode(feed.message) +
                             "&description=" + urlEncode(feed.description) + "&name=" + urlEncode(feed.name) +
                             "&picture=" + urlEncode(feed.picture) + "&link=" + urlEncode(feed.link);
    RequestWrapper::sendRequest(
        GetFBAddress() + "me/feed?access_token=" + urlEncode(fbAccessToken()),
        [callback](const std::string& reply, bool error) {
            if (callback)
                callback(failedText(reply, error) ? FB_ERROR_FAILURE : FB_ERROR_SUCCESS);
        },
        false, Type::POST, body, false, false, false);
}

void ZintrelClient::fbGetRequests(const RequestsCallback& callback) {
    logStart("fbGetRequests func start");
    RequestWrapper::sendRequestHandleJson(
        GetFBAddress() + "me/apprequests?fields=id,to,data,from,action_type,object.id&access_token=" +
            urlEncode(fbAccessToken()),
        [callback](eng::Dictionary* answer, bool error) {
            if (!callback)
                return;
            // The code separates the two empty cases: an empty list with FB_ERROR_FAILURE is a
            // failed request, and with FB_ERROR_SUCCESS it means no request was read from the
            // answer.
            if (error)
                callback({}, FB_ERROR_FAILURE);
            else
                callback(ZintrelAnswers::graphRequests(answer), FB_ERROR_SUCCESS);
        },
        false, Type::GET, "", false, false);
}

// Deletes one app request by its id. The id is the whole path after the base address, hence the
// check before anything is sent.
void ZintrelClient::fbDeleteRequest(const std::string& requestId, const CodeCallback& callback) {
    logStart("fbDeleteRequest start");
    if (!isGraphRequestId(requestId)) {
        ENG_LOGW("online", "a request id that is not digits and '_' is not deleted (%zu bytes)",
                 requestId.size());
        if (callback)
            callback(FB_ERROR_FAILURE);
        return;
    }
    RequestWrapper::sendRequest(
        GetFBAddress() + requestId + "?access_token=" + urlEncode(fbAccessToken()),
        [callback](const std::string& reply, bool) {
            // The outcome rests on the reply text alone: exactly "true" is success, and anything
            // else, an empty reply included, is a failure.
            if (callback)
                callback(reply == "true" ? FB_ERROR_SUCCESS : FB_ERROR_FAILURE);
        },
        false, Type::DELETE, "", false, false, false);
}

// Packs several deletes into one POST to the base address. Success means that the batch got a
// non-empty answer without an error flag; the results of the single deletes inside it are not
// read.
void ZintrelClient::fbDeleteBatchRequest(const std::vector<std::string>& requestIds,
                                         const CodeCallback& callback) {
    logStart("fbDeleteBatchRequest func start");
    // One bad id rejects the whole batch, so no part of it is sent. An empty list passes, since
    // all_of is true for no elements, and goes out as "[]".
    if (!std::all_of(requestIds.begin(), requestIds.end(), isGraphRequestId)) {
        ENG_LOGW("online", "a batch with a request id that is not digits and '_' is not sent");
        if (callback)
            callback(FB_ERROR_FAILURE);
        return;
    }
    const std::string token = fbAccessToken();
    const std::string encodedToken = urlEncode(token);
    eng::JsonDocument batch = eng::adoptJson(cJSON_CreateArray());
    for (const std::string& id : requestIds) {
        cJSON* item = cJSON_CreateObject();
        cJSON_AddStringToObject(item, "method", "DELETE");
        // cJSON copies the string, so the temporary behind c_str may end with this statement.
        cJSON_AddStringToObject(item, "relative_url", (id + "?access_token=" + encodedToken).c_str());
        // The array takes ownership of the item, which is then freed together with the batch.
        cJSON_AddItemToArray(batch.get(), item);
    }
    // The items are encoded again as a form value, so the token inside them is encoded twice on
    // purpose: '|' becomes "%7C" in relative_url and "%257C" in the body. Undoing the form
    // encoding restores a relative_url whose token is still encoded.
    const std::string items = eng::printJson(batch.get(), false).value_or("[]");
    RequestWrapper::sendRequest(
        GetFBAddress(),
        [callback](const std::string& reply, bool error) {
            if (callback)
                callback(failedText(reply, error) ? FB_ERROR_FAILURE : FB_ERROR_SUCCESS);
        },
        false, Type::POST, "access_token=" + encodedToken + "&batch=" + urlEncode(items), false, false,
        false);
}

void ZintrelClient::fbInviteFriends(const std::string& /*title*/, const std::string& /*message*/,
                                    const CodeCallback& /*callback*/) {
    host::JniCall::callStaticVoidMethod(kFacebook, "InviteFriends", "()V");
}

// Calls the ShareOnFacebook overload that takes six strings and returns nothing, so no result
// comes back. The count of strings in the signature must equal the count of arguments.
void ZintrelClient::fbShare(const std::string& title, const std::string& description,
                            const std::string& pictureUrl, const ziSGraphActionStory& story) {
    host::JniCall::callStaticVoidMethod(
        kFacebook, "ShareOnFacebook",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;)V",
        title, description, pictureUrl, story.action, story.object, story.appNamespace);
}

// Uses the other overload of ShareOnFacebook, with five strings and a boolean result. The
// signature's ending, Z instead of V, selects it. The callback runs before this method returns.
void ZintrelClient::fbOpenShareDialog(const std::string& a, const std::string& b, const std::string& c,
                                      const std::string& d, const std::string& e,
                                      const CodeCallback& callback) {
    const bool shared = host::JniCall::callStaticBooleanMethod(
        kFacebook, "ShareOnFacebook",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z", a, b,
        c, d, e);
    if (callback)
        callback(shared ? FB_ERROR_SUCCESS : FB_ERROR_FAILURE);
}

// Opens the host's request dialog and returns without a result. OnFBRequestResult later stores the
// answer, and CheckReqChanged, run by the scheduler, passes it to the callback.
void ZintrelClient::fbSendRequestToFriends(const std::string& title, const std::string& message,
                                           const std::string& data, fbERequestType type,
                                           const std::string& objectId, fbERequestFilter filter,
                                           const std::vector<std::string>& recipients,
                                           const std::vector<std::string>& suggested,
                                           const SendRequestCallback& callback) {
    reqCallback = callback;
    reqDeltaTimer_ = 0.f;
    SetRunningSceneEnabled(false);
    // An interval of 0 runs the poll every frame. It is scheduled before the host is called, so it
    // is already in place whenever the answer comes.
    eng::Director::getInstance()->getScheduler()->schedule([this](float dt) { CheckReqChanged(dt); }, this,
                                                           0.f, eng::Scheduler::REPEAT_FOREVER, 0.f, false,
                                                           kRequestPoll);
    host::JniCall::callStaticVoidMethod(
        kFacebook, "SendRequest",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        title, message, data, requestTypeText(type), objectId, requestFilterText(filter),
        idListText(recipients), idListText(suggested));
}

// Ends the wait in one of two ways: the host has answered, or kLoginTimeout has passed without an
// answer. Until then it only adds up the time.
void ZintrelClient::CheckReqChanged(float dt) {
    reqDeltaTimer_ += dt;
    // An answer wins over the clock: if it is there in the frame where the limit is passed, it is
    // still delivered.
    const bool timedOut = !reqChanged && reqDeltaTimer_ > kLoginTimeout;
    if (!reqChanged && !timedOut)
        return;
    // The result is copied to locals before the flags are reset. On a time-out a default request
    // is used, so data left from an earlier answer is not passed on.
    const bool success = reqChanged && reqSuccess;
    const fbSSendRequest request = reqChanged ? reqReq : fbSSendRequest{};
    reqChanged = false;
    reqDeltaTimer_ = 0.f;
    eng::Director::getInstance()->getScheduler()->unschedule(kRequestPoll, this);
    // Input is enabled again before the callback, so the caller does not run behind the dimmed
    // layer.
    SetRunningSceneEnabled(true);
    if (reqCallback)
        reqCallback(request, success ? FB_ERROR_SUCCESS : FB_ERROR_FAILURE);
}

// Only records the host's answer; the next run of the poll reports it. On failure the request data
// is replaced by a default one.
void ZintrelClient::OnFBRequestResult(bool success, const fbSSendRequest& request) {
    reqChanged = true;
    reqSuccess = success;
    reqReq = success ? request : fbSSendRequest{};
}

const char* ZintrelClient::imageTypeText(fbEProfileImageType type) {
    switch (type) {
        case FB_IMAGE_SQUARE:
            return "square";
        case FB_IMAGE_SMALL:
            return "small";
        case FB_IMAGE_NORMAL:
            return "normal";
        case FB_IMAGE_LARGE:
            return "large";
    }
    return "";
}

// Fetches a profile picture and hands over a sprite made from it. A null sprite stands for a
// rejected id, a failed request, data that does not decode, or a texture that could not be made.
void ZintrelClient::fbGetFriendProfileImage(const std::string& id, fbEProfileImageType type,
                                            const SpriteCallback& callback) {
    if (!isGraphUserId(id)) {
        // Nothing could answer, so the caller hears of the failure now.
        ENG_LOGW("online", "a picture id that is not \"me\" nor a user id is not asked (%zu bytes)",
                 id.size());
        if (callback)
            callback(nullptr);
        return;
    }
    // Sent only for "me" or on the gaming address; other pictures are asked without a token. It is
    // held apart from url so that the log line below shows the address without it.
    const std::string token =
        (id == "me" || IsNewFBAddress() == 1) ? "&access_token=" + urlEncode(fbAccessToken()) : std::string();
    const std::string url = GetFBAddress() + id + "/picture?type=" + imageTypeText(type);
    logLine("facebook", "fbGetFriendProfileImage func start");
    logLine("facebook fbGetFriendProfileImage func - requestAddr = ", url);
    // Only the player's own picture is kept in the response cache.
    const bool own = id == FBUserDefault::getInstance()->getUserId();
    RequestWrapper::sendRequest(
        url + token,
        [id, callback](const std::string& reply, bool error) {
            if (!callback)
                return;
            eng::Image* image = nullptr;
            if (!error) {
                image = new eng::Image();
                // The reply string serves as a byte buffer with an explicit size, because picture
                // data may contain zero bytes.
                if (!image->initWithImageData(reinterpret_cast<const uint8_t*>(reply.data()), reply.size())) {
                    // An image that does not decode must be released here, as nothing else holds
                    // it.
                    image->release();
                    image = nullptr;
                }
            }
            if (!image) {
                callback(nullptr);
                return;
            }
            eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(image, id);
            // Drops the reference taken by new; from here on only the texture is used.
            image->release();
            callback(texture ? eng::Sprite::createWithTexture(texture) : nullptr);
        },
        own, Type::GET, "", false, false, false);
}

void ZintrelClient::fbGetMyProfileImage(fbEProfileImageType type, const SpriteCallback& callback) {
    fbGetFriendProfileImage("me", type, callback);
}

// Fetches a picture from a full address given by the caller, so the address rule is applied before
// any request. The callback gets the decoded image, or null on failure.
void ZintrelClient::ziGetImageFromUrl(const std::string& url, const ImageCallback& callback) {
    if (!OnlineSettings::isAllowedAddress(url)) {
        ENG_LOGW("online", "a picture address that is not https (or loopback http) is not fetched");
        if (callback)
            callback(nullptr);
        return;
    }
    RequestWrapper::sendRequest(
        url,
        [callback](const std::string& reply, bool error) {
            if (!callback)
                return;
            if (error) {
                callback(nullptr);
                return;
            }
            eng::Image* image = new eng::Image();
            const bool decoded =
                image->initWithImageData(reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
            callback(decoded ? image : nullptr);
            // Released after the callback on both outcomes. The image is therefore only lent: a
            // callback that wants it for longer must retain it.
            image->release();
        },
        false, Type::GET, "", false, false, false);
}
