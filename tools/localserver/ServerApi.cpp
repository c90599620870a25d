/*
 * Answers the game server's and the ticket service's requests from the store, as a JSON text with
 * a status. gameServer() unpacks base64 and zlib with decodeBody(), parses the object and branches
 * on the request's name; tickets() and served() take plain JSON. An answer tree is handed to
 * print(), through success() or inside failure(), which takes it over. A refused request gets
 * status 400 and {"error":...}, and where the user is already known the answer names them for the
 * log.
 */
#include "ServerApi.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/JsonDocument.h"
#include "engine/codec/Base64.h"
#include "engine/codec/ZipUtils.h"
#include "online/Xxtea.h"

namespace localserver {
namespace {

// Caps the text after inflating at 1,048,576 bytes. The HTTP limit covers just the packed body,
// and a small zlib stream can grow about a thousandfold.
constexpr size_t kMaxInflated = size_t{1} << 20;

// Takes over `json`: the document frees the tree on return, so a caller must not delete or use it
// afterwards.
std::string print(cJSON* json) {
    const eng::JsonDocument owned = eng::adoptJson(json);
    return eng::printJson(owned.get(), false).value_or("{}");
}

ServerApi::Answer failure(const std::string& why, const std::string& user = "") {
    cJSON* body = cJSON_CreateObject();
    cJSON_AddStringToObject(body, "error", why.c_str());
    return {400, print(body), user};
}

ServerApi::Answer success(cJSON* body, const std::string& user = "") {
    return {200, print(body), user};
}

// The strings of the array `array`; nothing when it is not an array of strings.
std::optional<std::vector<std::string>> strings(const cJSON* array) {
    // A missing key comes in as null and counts as no array. An empty array gives an empty list,
    // not nothing, and one item of another type refuses the whole array.
    if (!cJSON_IsArray(array))
        return std::nullopt;
    std::vector<std::string> items;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, array) {
        if (!cJSON_IsString(item))
            return std::nullopt;
        items.emplace_back(item->valuestring);
    }
    return items;
}

// A decimal integer text (a sign allowed) that fits an int.
std::optional<int> decimal(const cJSON* item) {
    if (!cJSON_IsString(item))
        return std::nullopt;
    const std::string text = item->valuestring;
    const size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
    // At most nine digits, so 999999999 passes and the ten of 2147483647 do not; std::stoi then
    // cannot overflow. "", "-" and "+5" are refused too.
    if (text.size() == digits || text.size() > digits + 9 ||
        text.find_first_not_of("0123456789", digits) != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

// A whole number that fits an int; the range is checked before any conversion, since a body may
// hold 1e300.
bool isInteger(const cJSON* item) {
    if (!cJSON_IsNumber(item))
        return false;
    // 2.5 fails the truncation test and 3000000000 the range; for what passes, cJSON's valueint
    // holds the exact value, which gameServer() relies on.
    const double value = item->valuedouble;
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() &&
           value == std::trunc(value);
}

}  // namespace

std::optional<std::string> ServerApi::decodeBody(const std::string& encoded, size_t maxInflated,
                                                 std::string& error) {
    const std::optional<std::vector<uint8_t>> packed = eng::Base64::decode(encoded);
    if (!packed || packed->empty()) {
        error = "the body is not base64";
        return std::nullopt;
    }
    const std::optional<std::vector<uint8_t>> text =
        eng::ZipUtils::inflate(packed->data(), packed->size(), maxInflated);
    if (!text) {
        error = "the body is not a zlib stream of at most " + std::to_string(maxInflated) + " bytes";
        return std::nullopt;
    }
    return std::string(text->begin(), text->end());
}

std::optional<std::string> ServerApi::userOfToken(const std::string& encryptedToken, std::string& error) {
    // Each step runs only if the one before it gave something: base64, XXTEA under the token key,
    // then a lookup by the hash of the plain token. Whichever step fails, the caller gets the same
    // "bad token".
    const std::optional<std::vector<uint8_t>> bytes = eng::Base64::decode(encryptedToken);
    const std::optional<std::string> token = bytes ? xxtea_decrypt(*bytes, settings_.tokenKey) : std::nullopt;
    const std::optional<ServerStore::User> user =
        token ? store_.userByTokenHash(ServerStore::hashToken(*token)) : std::nullopt;
    if (!user) {
        error = "bad token";
        return std::nullopt;
    }
    return user->id;
}

// The body is unpacked and parsed before the name is looked at, so a bad body is reported even for
// an unknown request. `body` owns the tree that `json` and the items point into and has to outlive
// them.
ServerApi::Answer ServerApi::gameServer(const std::string& request, const std::string& encodedBody) {
    std::string error;
    const std::optional<std::string> text = decodeBody(encodedBody, kMaxInflated, error);
    if (!text)
        return failure(error);
    const eng::JsonDocument body = eng::parseJsonObject(*text, error);
    if (!body)
        return failure("the body is " + error);
    const cJSON* json = body.get();

    // An unknown id is an error here, while a user without results gets an empty "score" array.
    if (request == "getListLevelStars") {
        const cJSON* fbid = cJSON_GetObjectItemCaseSensitive(json, "fbid");
        const std::optional<ServerStore::User> user =
            cJSON_IsString(fbid) ? store_.user(fbid->valuestring) : std::nullopt;
        if (!user)
            return failure("unknown user");
        cJSON* answer = cJSON_CreateObject();
        cJSON* data = cJSON_AddObjectToObject(answer, "data");
        cJSON_AddNumberToObject(data, "r", 0);
        cJSON_AddNumberToObject(data, "coin", user->coins);
        cJSON* scores = cJSON_AddArrayToObject(data, "score");
        for (const ServerStore::Result& result : store_.results(user->id)) {
            cJSON* entry = cJSON_CreateObject();
            cJSON_AddNumberToObject(entry, "l", result.level);
            cJSON_AddNumberToObject(entry, "t", result.stars);
            cJSON_AddNumberToObject(entry, "c", result.score);
            cJSON_AddItemToArray(scores, entry);
        }
        return success(answer, user->id);
    }

    if (request == "updateUser") {
        const cJSON* token = cJSON_GetObjectItemCaseSensitive(json, "token");
        const std::optional<std::string> user =
            cJSON_IsString(token) ? userOfToken(token->valuestring, error) : std::nullopt;
        if (!user)
            return failure("bad token");
        // The difference comes as text: "-30" is accepted, the number -30 is not.
        const std::optional<int> diff = decimal(cJSON_GetObjectItemCaseSensitive(json, "c_diff"));
        const cJSON* scores = cJSON_GetObjectItemCaseSensitive(json, "scores");
        if (!diff || !cJSON_IsArray(scores))
            return failure("bad c_diff or scores", *user);
        const cJSON* entry = nullptr;
        // This first pass stores nothing, so a bad third entry does not leave the first two
        // stored. An entry that is no object has no "l", "t" or "c" and fails as well.
        cJSON_ArrayForEach(entry, scores) {
            const cJSON* l = cJSON_GetObjectItemCaseSensitive(entry, "l");
            const cJSON* t = cJSON_GetObjectItemCaseSensitive(entry, "t");
            const cJSON* c = cJSON_GetObjectItemCaseSensitive(entry, "c");
            if (!isInteger(l) || !isInteger(t) || !isInteger(c) || l->valueint < 0)
                return failure("bad score entry", *user);
        }
        // An error answer makes the game send the coin difference again, so the balance changes
        // last, once the results (kept as the better of old and new, so storing them twice is
        // harmless) are in.
        cJSON_ArrayForEach(entry, scores) {
            if (!store_.keepBest(*user, cJSON_GetObjectItemCaseSensitive(entry, "l")->valueint,
                                 cJSON_GetObjectItemCaseSensitive(entry, "t")->valueint,
                                 cJSON_GetObjectItemCaseSensitive(entry, "c")->valueint))
                return failure("the results could not be stored", *user);
        }
        // Two answers in one: nothing means the update failed, while true or false tells whether
        // it created the record. Testing `created` asks the first, *created the second.
        const std::optional<bool> created = store_.applyUpdate(*user, *diff);
        // Read back from the store, so "coins" is the balance as kept, not a sum worked out here.
        const std::optional<ServerStore::User> after = created ? store_.user(*user) : std::nullopt;
        if (!after)
            return failure("the balance could not be stored", *user);
        cJSON* answer = cJSON_CreateObject();
        cJSON_AddStringToObject(answer, "fbid", user->c_str());
        cJSON_AddNumberToObject(answer, "coins", after->coins);
        if (*created)
            cJSON_AddBoolToObject(answer, "is_new", true);
        cJSON_AddBoolToObject(answer, "legal", true);
        return success(answer, *user);
    }

    if (request == "getListCurrentLevel") {
        const std::optional<std::vector<std::string>> ids =
            strings(cJSON_GetObjectItemCaseSensitive(json, "fbid"));
        if (!ids)
            return failure("\"fbid\" must be an array of ids");
        cJSON* answer = cJSON_CreateObject();
        cJSON* data = cJSON_AddArrayToObject(answer, "data");
        // The log names the friends answered for.
        std::string named;
        for (const std::string& id : *ids) {
            const std::vector<ServerStore::Result> results = store_.results(id);
            if (results.empty())
                continue;
            named += (named.empty() ? "" : ",") + id;
            cJSON* entry = cJSON_CreateObject();
            cJSON_AddStringToObject(entry, "fbid", id.c_str());
            // back() stands for the greatest level, so results() has to give them in rising order:
            // results for 0, 1 and 4 give "level" 5. The empty check above keeps back() valid.
            cJSON_AddNumberToObject(entry, "level", results.back().level + 1);
            cJSON_AddItemToArray(data, entry);
        }
        return success(answer, named);
    }

    if (request == "getListHighScores") {
        const cJSON* level = cJSON_GetObjectItemCaseSensitive(json, "level");
        const cJSON* from = cJSON_GetObjectItemCaseSensitive(json, "from");
        const cJSON* to = cJSON_GetObjectItemCaseSensitive(json, "to");
        const std::optional<std::vector<std::string>> ids =
            strings(cJSON_GetObjectItemCaseSensitive(json, "friends"));
        if (!isInteger(level) || !isInteger(from) || !isInteger(to) || !ids)
            return failure("\"level\", \"from\", \"to\" must be numbers and \"friends\" ids");
        struct Row {
            std::string id, name;
            int score;
        };
        std::vector<Row> rows;
        for (const std::string& id : *ids) {
            const std::optional<ServerStore::User> user = store_.user(id);
            if (!user)
                continue;
            // A friend with no result on this level gets no row. `level` is compared with the
            // stored number as it is, without the + 1 of getListCurrentLevel.
            for (const ServerStore::Result& result : store_.results(id))
                if (result.level == level->valueint)
                    rows.push_back({id, user->name, result.score});
        }
        // The stable sort keeps equal scores in the order of "friends", so ties do not change
        // places between pages asked for with the same list.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.score > b.score; });
        cJSON* answer = cJSON_CreateObject();
        cJSON* data = cJSON_AddArrayToObject(answer, "data");
        std::string named;
        // The window is [from, to) cut to the rows there are: with 5 rows, from 3 to 10 gives rows
        // 3 and 4. A negative `from` starts at 0, and a `to` not above `from` gives an empty
        // "data".
        for (int i = std::max(0, from->valueint); i < to->valueint && i < static_cast<int>(rows.size());
             ++i) {
            named += (named.empty() ? "" : ",") + rows[static_cast<size_t>(i)].id;
            cJSON* entry = cJSON_CreateObject();
            cJSON_AddStringToObject(entry, "fbid", rows[static_cast<size_t>(i)].id.c_str());
            cJSON_AddStringToObject(entry, "name", rows[static_cast<size_t>(i)].name.c_str());
            cJSON_AddNumberToObject(entry, "score", rows[static_cast<size_t>(i)].score);
            cJSON_AddItemToArray(data, entry);
        }
        return success(answer, named);
    }
    return failure("unknown request");
}

ServerApi::Answer ServerApi::tickets(const std::string& text) {
    std::string error;
    const eng::JsonDocument body = eng::parseJsonObject(text, error);
    if (!body)
        return failure("the body is " + error);
    const cJSON* id = cJSON_GetObjectItemCaseSensitive(body.get(), "id");
    if (!cJSON_IsString(id))
        return failure("\"id\" must be a string");
    // An empty id asks for a new customer, whose answer has "id" and no ticket list; a known id
    // gets its list, which may be empty.
    const std::string customer = id->valuestring;
    if (customer.empty()) {
        // An id the store does not hold would be refused at the next request.
        const std::string made = store_.newCustomer();
        // An empty id means that nothing was stored; passed on, it would make the client's next
        // request ask for a new customer again.
        if (made.empty())
            return failure("no customer id could be stored");
        cJSON* answer = cJSON_CreateObject();
        cJSON_AddStringToObject(answer, "id", made.c_str());
        return success(answer);
    }
    if (!store_.hasCustomer(customer))
        return failure("unknown customer");
    cJSON* answer = cJSON_CreateObject();
    cJSON* list = cJSON_AddArrayToObject(answer, "tickets");
    // Listing does not mark the tickets here; that is left to served(), which takes their "_id"
    // values.
    for (const ServerStore::Ticket& ticket : store_.unservedTickets(customer)) {
        cJSON* entry = cJSON_CreateObject();
        cJSON_AddStringToObject(entry, "_id", ticket.id.c_str());
        cJSON_AddStringToObject(entry, "key", ticket.key.c_str());
        cJSON_AddStringToObject(entry, "value", ticket.value.c_str());
        cJSON_AddItemToArray(list, entry);
    }
    return success(answer, customer);
}

ServerApi::Answer ServerApi::served(const std::string& text) {
    std::string error;
    const eng::JsonDocument body = eng::parseJsonObject(text, error);
    if (!body)
        return failure("the body is " + error);
    const std::optional<std::vector<std::string>> ids =
        strings(cJSON_GetObjectItemCaseSensitive(body.get(), "tickets"));
    // An empty array is accepted. The answer names no user, so the log shows "-".
    if (!ids)
        return failure("\"tickets\" must be an array of ids");
    cJSON* answer = cJSON_CreateObject();
    cJSON_AddNumberToObject(answer, "served", store_.markServed(*ids));
    return success(answer);
}

}  // namespace localserver
