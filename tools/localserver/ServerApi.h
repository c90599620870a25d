#pragma once

#include <optional>
#include <string>

#include "ServerStore.h"
#include "online/OnlineSettings.h"

namespace localserver {

// What the local server answers, apart from HTTP: the game server's four POST requests and the
// ticket service's two, each a body in and a JSON text out. Not thread-safe (the server calls it
// under its lock).
class ServerApi {
public:
    struct Answer {
        int status = 200;
        std::string body;
        // Who the request was for, for the request log; empty when unknown.
        std::string user;
        std::string type = "application/json";
    };

    ServerApi(ServerStore& store, const OnlineSettings& settings) : store_(store), settings_(settings) {}

    // A game-server request ("getListLevelStars", "updateUser", "getListCurrentLevel",
    // "getListHighScores") with its base64 zlib body.
    Answer gameServer(const std::string& request, const std::string& encodedBody);
    // "/b1.0/tickets" and "/b1.0/served" with their JSON bodies.
    Answer tickets(const std::string& body);
    Answer served(const std::string& body);

    // The JSON text inside a game-server body; nothing with `error` set when it is not base64, not
    // a zlib stream, or inflates past `maxInflated` bytes.
    static std::optional<std::string> decodeBody(const std::string& encoded, size_t maxInflated,
                                                 std::string& error);
    // The user id whose token the encrypted-token text carries; nothing with `error` set.
    std::optional<std::string> userOfToken(const std::string& encryptedToken, std::string& error);

private:
    ServerStore& store_;
    const OnlineSettings& settings_;
};

}  // namespace localserver
