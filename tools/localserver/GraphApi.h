#pragma once

#include <map>
#include <optional>
#include <string>

#include "ServerApi.h"
#include "ServerStore.h"

namespace localserver {

// What the local server answers for the social network's Graph, under both Graph bases: profiles,
// the friends who play, the (empty) invitable friends, pictures, app requests with their deletion,
// feed posts and batches. Every request but a friend's picture carries an access token, matched
// against the users' token hashes: an unknown one gets {"error":{"type":"OAuthException","code":190}},
// one made to expire gets the same with its "error_subcode". Not thread-safe (the server calls it
// under its lock).
class GraphApi {
public:
    using Answer = ServerApi::Answer;

    explicit GraphApi(ServerStore& store) : store_(store) {}

    // "me" or a user id: the seven profile fields.
    Answer profile(const std::string& id, const std::string& token);
    // The token's user's friends, {"data":[{"id","name"}...]}.
    Answer friends(const std::string& token);
    Answer invitableFriends(const std::string& token);
    // A PNG disc in the user's colour: "square" and "small" 50 pixels (also an empty type), "normal"
    // 100, "large" 200. "me" needs a token; any other id only a valid one when it has one.
    Answer picture(const std::string& id, const std::string& type, const std::optional<std::string>& token);
    // The requests addressed to the token's user.
    Answer appRequests(const std::string& token);
    // "true" when the request was addressed to the token's user and is gone.
    Answer deleteRequest(const std::string& id, const std::string& token);
    // A post with the form body's fields: {"id":"<user>_<n>"}.
    Answer feed(const std::string& token, const std::string& formBody);
    // The form body "access_token=...&batch=[...]": one {"code","body"} per DELETE item.
    Answer batch(const std::string& formBody);

    // The fields of an "application/x-www-form-urlencoded" text, decoded ('+' is a blank); a field
    // whose escapes are broken is left out.
    static std::map<std::string, std::string> formFields(const std::string& text);

private:
    // The token's user; nothing with `refusal` set to the Graph error to answer.
    std::optional<ServerStore::User> who(const std::string& token, Answer& refusal);

    ServerStore& store_;
};

}  // namespace localserver
