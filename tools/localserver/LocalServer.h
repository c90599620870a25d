#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ServerClock.h"
#include "ServerStore.h"
#include "online/OnlineSettings.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace localserver {

// A stand-in for the game's outside services on 127.0.0.1 only: the game server (level results,
// coins, friends' levels and high scores, its time), the support-ticket service, the time and
// location service and the social network's Graph under the paths of both Graph bases of the
// settings, answering the requests the game sends with the answers it reads.
//
// Game-server bodies are base64 of a zlib stream of a JSON object; the user update's token is the
// base64 of its XXTEA under the token key and is matched against the users' SHA-256 token hashes.
// Bad bodies, tokens or ids get {"error":"..."} and a log line. The request log (method, path
// without its query, user, status) never holds a token or the auth value.
//
// Threading: serves on a thread of its own from start() to stop(); handlers run one at a time.
class LocalServer {
public:
    struct Options {
        // 0: a free port of the system's choosing.
        int port = OnlineSettings::kDefaultPort;
        std::string db = ":memory:";
        OnlineSettings settings = OnlineSettings::defaults();
        std::string geo = "[US],[CA],[]";
        // Epoch seconds the clock starts at; the system clock when unset.
        std::optional<int64_t> clockSeconds;
        // The request log's file; stderr when empty.
        std::string logFile;
    };

    static constexpr size_t kMaxBody = size_t{1} << 20;

    explicit LocalServer(Options options);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Opens the store and starts serving; false with `error` set when it cannot.
    bool start(std::string& error);
    // Serves on the calling thread until stop() (the program).
    bool run(std::string& error);
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string origin() const;

    // The HTTP server itself, for tests to add canned routes before start().
    httplib::Server& http() { return *server_; }
    // The store, for seeding and looking in; lock mutex() while the server runs.
    ServerStore& store() { return store_; }
    std::mutex& mutex() { return mutex_; }

private:
    bool bind(std::string& error);
    void routes();
    // The Graph's routes below `base`, a path pattern ending in "/".
    void graphRoutes(const std::string& base);
    void log(const httplib::Request& request, const httplib::Response& response);

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    ServerStore store_;
    ServerClock clock_;
    std::mutex mutex_;
    FILE* log_ = nullptr;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace localserver
