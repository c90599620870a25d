/*
 * Turns parsed JSON answers into plain records, so that callers need not test types themselves.
 * The readers share one typed lookup, which gives null for a null object, a missing key or a value
 * of another type; lookups can therefore be chained and one check at the end is enough. List
 * readers bound how many elements they look at before the loop starts, and they skip an unusable
 * element instead of failing the whole answer. The readers keep no state between calls, and the
 * strings they return are copies that outlive the answer.
 */
#include "online/ZintrelAnswers.h"

#include <algorithm>

#include "app/JsonNumber.h"
#include "engine/base/Log.h"
#include "engine/values/Array.h"
#include "engine/values/Bool.h"
#include "engine/values/Dictionary.h"
#include "engine/values/String.h"

namespace {

// The value under `key` as a T, or null; a present value of another type is logged once.
template <typename T>
const T* field(const eng::Dictionary* object, const char* key, const char* request) {
    // Accepting null lets a caller look inside an object that may itself be absent, as
    // graphErrorCode does with "error".
    if (!object)
        return nullptr;
    eng::Ref* value = object->objectForKey(key);
    if (!value)
        return nullptr;
    const T* typed = dynamic_cast<const T*>(value);
    if (!typed)
        ENG_LOGW("online", "%s: \"%s\" has the wrong type; taken as absent", request, key);
    return typed;
}

size_t capOf(int levelCap) {
    // A negative cap converted straight to size_t would become a huge limit; here it becomes 0.
    return levelCap > 0 ? static_cast<size_t>(levelCap) : 0;
}

// The elements of the array under "data" of `answer`, or null.
const eng::Array* dataArray(const eng::Dictionary* answer, const char* request) {
    return field<eng::Array>(answer, "data", request);
}

// The text under `key`, or "".
std::string text(const eng::Dictionary* object, const char* key, const char* request) {
    const eng::String* value = field<eng::String>(object, key, request);
    return value ? value->getString() : std::string();
}

}  // namespace

ziSMyLevelsData ZintrelAnswers::levelStars(const eng::Dictionary* answer, int levelCap) {
    static constexpr const char* kRequest = "getListLevelStars";
    ziSMyLevelsData record;
    const eng::Dictionary* data = field<eng::Dictionary>(answer, "data", kRequest);
    if (const JsonNumber* r = field<JsonNumber>(data, "r", kRequest))
        record.r = r->intValue();
    if (const JsonNumber* coin = field<JsonNumber>(data, "coin", kRequest))
        record.coin = coin->intValue();
    const eng::Array* scores = field<eng::Array>(data, "score", kRequest);
    if (!scores)
        return record;
    // The cap counts elements read, not elements kept: with a cap of 3 and five elements, the last
    // two are not looked at even if one of the first three is skipped.
    const size_t count = std::min(scores->count(), capOf(levelCap));
    for (size_t i = 0; i < count; ++i) {
        // An element that is not an object becomes null here, which makes the three lookups null
        // and the element skipped.
        const auto* entry = dynamic_cast<const eng::Dictionary*>(scores->objectAtIndex(i));
        const JsonNumber* l = field<JsonNumber>(entry, "l", kRequest);
        const JsonNumber* t = field<JsonNumber>(entry, "t", kRequest);
        const JsonNumber* c = field<JsonNumber>(entry, "c", kRequest);
        if (!l || !t || !c)
            continue;
        // Level numbers start at 0, so a cap of 100 admits 0 to 99. The client passes these
        // numbers on as level indexes when it compares results.
        if (l->intValue() < 0 || l->intValue() >= levelCap) {
            ENG_LOGW("online", "%s: level %d is not in the level set; skipped", kRequest, l->intValue());
            continue;
        }
        // The order is level, stars, score: "t" is compared with the local stars and "c" with the
        // local score in the client.
        record.scores.push_back({l->intValue(), t->intValue(), c->intValue()});
    }
    return record;
}

ziUpdateData ZintrelAnswers::userUpdate(const eng::Dictionary* answer) {
    static constexpr const char* kRequest = "updateUser";
    ziUpdateData record;
    if (const eng::String* fbid = field<eng::String>(answer, "fbid", kRequest))
        record.fbid = fbid->getString();
    if (const JsonNumber* coins = field<JsonNumber>(answer, "coins", kRequest)) {
        // The flag tells a balance of 0 from an absent one; without it, an answer lacking "coins"
        // could not be told from an empty wallet.
        record.coins = coins->intValue();
        record.hasCoins = true;
    }
    // An absent or mistyped flag leaves the record's own default in place.
    if (const eng::Bool* isNew = field<eng::Bool>(answer, "is_new", kRequest))
        record.is_new = isNew->getValue();
    if (const eng::Bool* legal = field<eng::Bool>(answer, "legal", kRequest))
        record.legal = legal->getValue();
    return record;
}

std::vector<ziSFriendsLevels> ZintrelAnswers::friendsLevels(const eng::Dictionary* answer, int levelCap) {
    static constexpr const char* kRequest = "getListCurrentLevel";
    std::vector<ziSFriendsLevels> friends;
    const eng::Array* data = dataArray(answer, kRequest);
    // Absent data gives a count of 0, so the loop never touches the null array.
    const size_t count = data ? std::min(data->count(), capOf(levelCap)) : 0;
    for (size_t i = 0; i < count; ++i) {
        const auto* entry = dynamic_cast<const eng::Dictionary*>(data->objectAtIndex(i));
        const eng::String* id = field<eng::String>(entry, "fbid", kRequest);
        const JsonNumber* level = field<JsonNumber>(entry, "level", kRequest);
        if (id && level)
            friends.push_back({id->getString(), level->intValue()});
    }
    return friends;
}

std::vector<ziSFriendsScoreForLevel> ZintrelAnswers::highScores(const eng::Dictionary* answer, int levelCap,
                                                                std::string* scoresLog) {
    static constexpr const char* kRequest = "getListHighScores";
    std::vector<ziSFriendsScoreForLevel> scores;
    const eng::Array* data = dataArray(answer, kRequest);
    const size_t count = data ? std::min(data->count(), capOf(levelCap)) : 0;
    for (size_t i = 0; i < count; ++i) {
        const auto* entry = dynamic_cast<const eng::Dictionary*>(data->objectAtIndex(i));
        if (!entry || entry->count() == 0)
            continue;
        // Looked up without the typed helper, because here a key's presence decides whether the
        // row is kept, and a value of the wrong type gets a substitute. So
        // {"fbid":5,"name":"x","score":9} is kept, with its id left unset.
        eng::Ref* id = entry->objectForKey("fbid");
        eng::Ref* name = entry->objectForKey("name");
        eng::Ref* score = entry->objectForKey("score");
        ziSFriendsScoreForLevel row;
        if (const auto* text = dynamic_cast<const eng::String*>(id))
            row.id = text->getString();
        row.name = "Name";
        if (const auto* text = dynamic_cast<const eng::String*>(name))
            row.name = text->getString();
        row.score = 7535;
        if (const auto* number = dynamic_cast<const JsonNumber*>(score))
            row.score = number->intValue();
        // The pieces depend on each other: a name is logged only after an id, and a score only
        // after a name. An element with an id alone adds its " ID = " piece although it is not
        // returned.
        if (scoresLog && id) {
            *scoresLog += " ID = " + row.id;
            if (name) {
                *scoresLog += " Name = " + row.name;
                if (score)
                    *scoresLog += " Score = " + std::to_string(row.score);
            }
        }
        if (id && name && score)
            scores.push_back(row);
    }
    return scores;
}

ZintrelAnswers::Tickets ZintrelAnswers::tickets(const eng::Dictionary* answer) {
    static constexpr const char* kRequest = "tickets";
    Tickets result;
    // A new customer id ends the reading at once, so one result never holds both an id and
    // tickets.
    if (const eng::String* id = field<eng::String>(answer, "id", kRequest)) {
        result.customerId = id->getString();
        return result;
    }
    const eng::Array* list = field<eng::Array>(answer, "tickets", kRequest);
    if (!list)
        return result;
    // Too long a list is refused whole, not cut: 10 tickets are read, 11 give none. As the client
    // acknowledges only tickets from this result, none of the refused ones is reported as served.
    if (list->count() > kMaxTickets) {
        ENG_LOGW("online", "%zu tickets in one answer, more than %zu: none applied", list->count(),
                 kMaxTickets);
        return result;
    }
    for (size_t i = 0; i < list->count(); ++i) {
        const auto* entry = dynamic_cast<const eng::Dictionary*>(list->objectAtIndex(i));
        const eng::String* ticketId = field<eng::String>(entry, "_id", kRequest);
        const eng::String* key = field<eng::String>(entry, "key", kRequest);
        const eng::String* value = field<eng::String>(entry, "value", kRequest);
        // An incomplete ticket is left out and the rest are still read.
        if (ticketId && key && value)
            result.tickets.push_back({ticketId->getString(), key->getString(), value->getString()});
    }
    return result;
}

std::string ZintrelAnswers::serverTime(const eng::Dictionary* answer) {
    const eng::String* time = field<eng::String>(answer, "time", "getTime");
    // The time stays text here; the client converts it and takes an empty text as a failure.
    return time ? time->getString() : std::string();
}

fbSBasicUserInfo ZintrelAnswers::graphProfile(const eng::Dictionary* answer) {
    static constexpr const char* kRequest = "graph profile";
    fbSBasicUserInfo profile;
    profile.id = text(answer, "id", kRequest);
    profile.first_name = text(answer, "first_name", kRequest);
    profile.last_name = text(answer, "last_name", kRequest);
    profile.locale = text(answer, "locale", kRequest);
    profile.name = text(answer, "name", kRequest);
    profile.username = text(answer, "username", kRequest);
    // Text other than the two known words gives 2, while a missing gender leaves the record's
    // default.
    if (const eng::String* gender = field<eng::String>(answer, "gender", kRequest))
        profile.gender = gender->getString() == "male" ? 0 : gender->getString() == "female" ? 1 : 2;
    return profile;
}

fbEErrorCode ZintrelAnswers::graphErrorCode(const eng::Dictionary* answer) {
    const eng::Dictionary* error = field<eng::Dictionary>(answer, "error", "graph error");
    // When "error" is absent the lookup runs on null and gives null, so an answer without an error
    // object ends as a plain failure too.
    const JsonNumber* subcode = field<JsonNumber>(error, "error_subcode", "graph error");
    if (!subcode)
        return FB_ERROR_FAILURE;
    switch (subcode->intValue()) {
        case 463:
            return FB_ERROR_SUBCODE_463;
        case 458:
            return FB_ERROR_SUBCODE_458;
        case 467:
            return FB_ERROR_SUBCODE_467;
        default:
            return FB_ERROR_FAILURE;
    }
}

std::vector<fbSFriendsList> ZintrelAnswers::graphFriends(const eng::Dictionary* answer) {
    static constexpr const char* kRequest = "graph friends";
    std::vector<fbSFriendsList> friends;
    const eng::Array* data = dataArray(answer, kRequest);
    const size_t count = data ? std::min(data->count(), kMaxGraphItems) : 0;
    for (size_t i = 0; i < count; ++i) {
        const auto* entry = dynamic_cast<const eng::Dictionary*>(data->objectAtIndex(i));
        // An object lacking its id or name is still listed, with an empty text in that place.
        if (entry)
            friends.push_back({text(entry, "id", kRequest), text(entry, "name", kRequest)});
    }
    return friends;
}

std::vector<fbSRequest> ZintrelAnswers::graphRequests(const eng::Dictionary* answer) {
    static constexpr const char* kRequest = "graph requests";
    static constexpr size_t kFirstNameLimit = 10;
    std::vector<fbSRequest> requests;
    const eng::Array* data = dataArray(answer, kRequest);
    const size_t count = data ? std::min(data->count(), kMaxGraphItems) : 0;
    for (size_t i = 0; i < count; ++i) {
        const auto* entry = dynamic_cast<const eng::Dictionary*>(data->objectAtIndex(i));
        const eng::String* id = field<eng::String>(entry, "id", kRequest);
        const eng::Dictionary* from = field<eng::Dictionary>(entry, "from", kRequest);
        // A request without an id can be neither shown as one nor deleted.
        if (!id || id->getString().empty() || !from)
            continue;
        const eng::String* objectId = nullptr;
        // Tests presence before type: a request without "object" is kept with an empty object id,
        // but one whose "object" is of the wrong type or has no string id is dropped.
        if (entry->objectForKey("object")) {
            objectId = field<eng::String>(field<eng::Dictionary>(entry, "object", kRequest), "id", kRequest);
            if (!objectId)
                continue;
        }
        // The receiver is optional: without "to", the receiver's id and name are empty.
        const eng::Dictionary* to = field<eng::Dictionary>(entry, "to", kRequest);
        fbSRequest request;
        request.fromId = text(from, "id", kRequest);
        request.toId = text(to, "id", kRequest);
        const std::string name = text(from, "name", kRequest);
        // Takes the text before the first space, at most 10 bytes: "Anna B" gives "Anna" and
        // "Alexandrina" gives "Alexandrin". Without a space, find returns npos and the limit alone
        // decides.
        request.fromFirstName = name.substr(0, std::min(name.find(' '), kFirstNameLimit));
        request.toName = text(to, "name", kRequest);
        request.data = text(entry, "data", kRequest);
        request.id = id->getString();
        request.objectId = objectId ? objectId->getString() : std::string();
        const std::string kind = text(entry, "action_type", kRequest);
        // An unknown kind and a missing one both give 3.
        request.action_type = kind == "turn" ? 0 : kind == "send" ? 1 : kind == "askfor" ? 2 : 3;
        requests.push_back(request);
    }
    return requests;
}
