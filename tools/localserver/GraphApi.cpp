/*
 * Answers Graph-style requests about users, friends, pictures, app requests and feed posts from
 * the server's store. A handler first turns the access token into a user and, if that fails,
 * returns the prepared refusal unchanged; only a picture asked for by id can do without a token.
 * Replies are built as cJSON trees, and a finished tree is handed to one printing helper that also
 * takes ownership of it. Answers carry a user id where one is known, refusals for expired tokens
 * included.
 */
#include "GraphApi.h"

#include <cjson/cJSON.h>

#include <algorithm>

#include "DiscPicture.h"
#include "engine/base/JsonDocument.h"

namespace localserver {
namespace {

constexpr int kInvalidToken = 190;

// Takes ownership of the tree, so a caller must not use or free it afterwards. If printing yields
// nothing, the body is an empty object.
std::string print(cJSON* json) {
    const eng::JsonDocument owned = eng::adoptJson(json);
    return eng::printJson(owned.get(), false).value_or("{}");
}

// A Graph error: {"error":{"message":..., "type":..., "code":...}}, the message left out when empty.
ServerApi::Answer graphError(const char* type, int code, const std::string& message,
                             std::optional<int> subcode = std::nullopt) {
    cJSON* body = cJSON_CreateObject();
    cJSON* error = cJSON_AddObjectToObject(body, "error");
    if (!message.empty())
        cJSON_AddStringToObject(error, "message", message.c_str());
    cJSON_AddStringToObject(error, "type", type);
    cJSON_AddNumberToObject(error, "code", code);
    if (subcode)
        cJSON_AddNumberToObject(error, "error_subcode", *subcode);
    // The HTTP status is 400 whatever the Graph code. The user is left empty here; callers that
    // know it fill it in.
    return {400, print(body), ""};
}

// Also used for requests that are malformed, such as an unknown picture type or a batch that is
// not an array.
ServerApi::Answer unknown(const std::string& what) {
    return graphError("GraphMethodException", 100, what);
}

// The caller owns the returned entry until it is added to an array or object.
cJSON* person(const ServerStore::User& user) {
    cJSON* entry = cJSON_CreateObject();
    cJSON_AddStringToObject(entry, "id", user.id.c_str());
    cJSON_AddStringToObject(entry, "name", user.name.c_str());
    return entry;
}

// {"data":[...]} over `data`.
ServerApi::Answer listed(cJSON* data, const std::string& user) {
    cJSON* body = cJSON_CreateObject();
    // The body now owns the array, so printing the body releases both.
    cJSON_AddItemToObject(body, "data", data);
    return {200, print(body), user};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes one key or value: "a%20b+c" becomes "a b c". A '%' without two hex digits after it, as
// in "%4" or "%zz", makes the whole text invalid instead of being kept literally.
std::optional<std::string> formDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else {
            const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%2F" gives 2 * 16 + 15 = 47, a slash.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}

}  // namespace

// Splits on '&' and on the first '=' before decoding, so an encoded "%26" or "%3D" stays part of
// its value. "a=1&b&a=2" gives a = "2" and b = "": the last duplicate wins and a missing '=' means
// an empty value. Pairs with an empty key or a broken escape are dropped without an error.
std::map<std::string, std::string> GraphApi::formFields(const std::string& text) {
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start <= text.size()) {
        // With no further '&' the end is the text's size, and the next start, one past it, ends
        // the loop.
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string pair = text.substr(start, end - start);
        const size_t equals = pair.find('=');
        const std::optional<std::string> key = formDecoded(pair.substr(0, equals));
        const std::optional<std::string> value =
            formDecoded(equals == std::string::npos ? "" : pair.substr(equals + 1));
        if (key && value && !key->empty())
            fields[*key] = *value;
        start = end + 1;
    }
    return fields;
}

// Finds the user by the token's hash. On failure it returns nothing and fills `refusal`, which the
// caller must return; on success `refusal` is untouched. An empty token is refused without a
// lookup.
std::optional<ServerStore::User> GraphApi::who(const std::string& token, Answer& refusal) {
    const std::string hash = ServerStore::hashToken(token);
    std::optional<ServerStore::User> user = token.empty() ? std::nullopt : store_.userByTokenHash(hash);
    const std::optional<int> subcode = user ? store_.expiredSubcode(hash) : std::nullopt;
    if (!user || subcode) {
        // An expired token still identifies its user, so that refusal carries both the subcode and
        // the user's id, while an unknown token gives neither.
        refusal = graphError("OAuthException", kInvalidToken, "", subcode);
        if (user)
            refusal.user = user->id;
        return std::nullopt;
    }
    return user;
}

ServerApi::Answer GraphApi::profile(const std::string& id, const std::string& token) {
    Answer refusal;
    const std::optional<ServerStore::User> caller = who(token, refusal);
    if (!caller)
        return refusal;
    const std::optional<ServerStore::User> user = id == "me" ? caller : store_.user(id);
    if (!user)
        return unknown("no user " + id);
    // The name splits at its first blank: "Ann Lee Ray" gives "Ann" and "Lee Ray". A name without
    // a blank becomes the first name, with an empty last name.
    const size_t blank = user->name.find(' ');
    cJSON* body = cJSON_CreateObject();
    cJSON_AddStringToObject(body, "id", user->id.c_str());
    cJSON_AddStringToObject(body, "first_name", user->name.substr(0, blank).c_str());
    cJSON_AddStringToObject(body, "last_name",
                            blank == std::string::npos ? "" : user->name.substr(blank + 1).c_str());
    cJSON_AddStringToObject(body, "locale", "en_US");
    cJSON_AddStringToObject(body, "name", user->name.c_str());
    cJSON_AddStringToObject(body, "username", user->id.c_str());
    if (!user->gender.empty())
        cJSON_AddStringToObject(body, "gender", user->gender.c_str());
    return {200, print(body), caller->id};
}

ServerApi::Answer GraphApi::friends(const std::string& token) {
    Answer refusal;
    const std::optional<ServerStore::User> caller = who(token, refusal);
    if (!caller)
        return refusal;
    cJSON* data = cJSON_CreateArray();
    for (const ServerStore::User& user : store_.friendsOf(caller->id))
        cJSON_AddItemToArray(data, person(user));
    return listed(data, caller->id);
}

ServerApi::Answer GraphApi::invitableFriends(const std::string& token) {
    Answer refusal;
    const std::optional<ServerStore::User> caller = who(token, refusal);
    // The list is empty for any caller, but the token must still be valid.
    return caller ? listed(cJSON_CreateArray(), caller->id) : refusal;
}

ServerApi::Answer GraphApi::picture(const std::string& id, const std::string& type,
                                    const std::optional<std::string>& token) {
    std::optional<ServerStore::User> user;
    Answer refusal;
    // A token that is given must be valid even when the picture is another user's. "me" without a
    // token goes through the same check with an empty one and is refused.
    if (token || id == "me") {
        const std::optional<ServerStore::User> caller = who(token.value_or(""), refusal);
        if (!caller)
            return refusal;
        user = id == "me" ? caller : store_.user(id);
    } else {
        user = store_.user(id);
    }
    if (!user)
        return unknown("no user " + id);
    int size = 0;
    if (type.empty() || type == "square" || type == "small")
        size = 50;
    else if (type == "normal")
        size = 100;
    else if (type == "large")
        size = 200;
    else
        return unknown("no picture type " + type);
    // The answer's user is the person pictured, not the caller, since there may be no caller.
    return {200, DiscPicture::png(user->id, size), user->id, "image/png"};
}

ServerApi::Answer GraphApi::appRequests(const std::string& token) {
    Answer refusal;
    const std::optional<ServerStore::User> caller = who(token, refusal);
    if (!caller)
        return refusal;
    cJSON* data = cJSON_CreateArray();
    for (const ServerStore::AppRequest& request : store_.appRequestsTo(caller->id)) {
        // A request whose sender is not in the store is left out, as its "from" entry could not be
        // filled.
        const std::optional<ServerStore::User> from = store_.user(request.from);
        if (!from)
            continue;
        cJSON* entry = cJSON_CreateObject();
        cJSON_AddStringToObject(entry, "id", request.id.c_str());
        cJSON_AddItemToObject(entry, "from", person(*from));
        cJSON_AddItemToObject(entry, "to", person(*caller));
        cJSON_AddStringToObject(entry, "data", request.data.c_str());
        if (!request.actionType.empty())
            cJSON_AddStringToObject(entry, "action_type", request.actionType.c_str());
        cJSON_AddItemToArray(data, entry);
    }
    return listed(data, caller->id);
}

ServerApi::Answer GraphApi::deleteRequest(const std::string& id, const std::string& token) {
    Answer refusal;
    const std::optional<ServerStore::User> caller = who(token, refusal);
    if (!caller)
        return refusal;
    // The caller's id goes to the store along with the request's, and a false result is answered
    // as a missing request.
    if (!store_.deleteAppRequest(id, caller->id)) {
        Answer missing = unknown("no request " + id);
        missing.user = caller->id;
        return missing;
    }
    return {200, "true", caller->id, "text/plain"};
}

ServerApi::Answer GraphApi::feed(const std::string& token, const std::string& formBody) {
    Answer refusal;
    const std::optional<ServerStore::User> caller = who(token, refusal);
    if (!caller)
        return refusal;
    const std::map<std::string, std::string> fields = formFields(formBody);
    const auto message = fields.find("message");
    // A post without a message field is stored with an empty message. A result of 0 means that
    // storing failed, so it can't serve as a post number.
    const int post = store_.addFeedPost(caller->id, message == fields.end() ? "" : message->second);
    if (post == 0) {
        Answer refused = graphError("GraphMethodException", 1, "the post could not be stored");
        refused.user = caller->id;
        return refused;
    }
    cJSON* body = cJSON_CreateObject();
    // The id joins user and post number: user 7 and post 3 give "7_3".
    cJSON_AddStringToObject(body, "id", (caller->id + "_" + std::to_string(post)).c_str());
    return {200, print(body), caller->id};
}

// Runs a list of deletions under the single token of the form. Items are handled one by one with
// no rollback, so deletions already made stay when a later item fails.
ServerApi::Answer GraphApi::batch(const std::string& formBody) {
    const std::map<std::string, std::string> fields = formFields(formBody);
    const auto token = fields.find("access_token");
    Answer refusal;
    const std::optional<ServerStore::User> caller =
        who(token == fields.end() ? std::string() : token->second, refusal);
    if (!caller)
        return refusal;
    const auto items = fields.find("batch");
    const eng::JsonDocument list = eng::parseJson(items == fields.end() ? std::string() : items->second);
    // cJSON_IsArray is also false for a null pointer, so this needs no separate null check.
    if (!cJSON_IsArray(list.get()))
        return unknown("\"batch\" must be a JSON array");
    cJSON* answers = cJSON_CreateArray();
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list.get()) {
        // The lookup gives null if the item is not an object or lacks the key, and cJSON_IsString
        // then gives false. A malformed item therefore gets a 400 entry of its own without
        // stopping the batch.
        const cJSON* method = cJSON_GetObjectItemCaseSensitive(item, "method");
        const cJSON* url = cJSON_GetObjectItemCaseSensitive(item, "relative_url");
        const std::string target = cJSON_IsString(url) ? url->valuestring : "";
        // Drops the query, so "123?x=1" names request "123"; without a '?' the whole text is the
        // id.
        const std::string id = target.substr(0, target.find('?'));
        // The order matters: the store is called only once the method is known to be DELETE.
        const bool done = cJSON_IsString(method) && std::string(method->valuestring) == "DELETE" &&
                          store_.deleteAppRequest(id, caller->id);
        cJSON* answer = cJSON_CreateObject();
        cJSON_AddNumberToObject(answer, "code", done ? 200 : 400);
        // The body is a string holding JSON, not a nested object. cJSON copies the text, so the
        // temporary answer may end with this statement.
        cJSON_AddStringToObject(answer, "body", done ? "true" : unknown("no request " + id).body.c_str());
        cJSON_AddItemToArray(answers, answer);
    }
    // The outer status is 200 even if every item failed; results are told apart by the codes
    // inside, in the order of the items.
    return {200, print(answers), caller->id};
}

}  // namespace localserver
