#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "board/LevelDataFixture.h"
#include "online/OnlineSettings.h"

// The online tests' fixture: fresh online singletons over the level-data fixture (levels can be
// installed), the HTTP client on the null
// transport (no network) unless startServer() starts the local server in process on a free port,
// with the game's settings aimed at it.
class OnlineTest : public LevelDataFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the local server, on a free port, for canned routes to be added before startServer().
    localserver::LocalServer& prepareServer(localserver::LocalServer::Options options = {});
    // Starts the local server (prepared with default options when not yet), seeds it with Ann and
    // Ben, friends, tokens "ann-token" and "ben-token", and points the settings and the HTTP client
    // at it.
    localserver::LocalServer& startServer();
    // Steps frames until `done` holds or `seconds` of wall time pass; whether it held.
    bool stepUntil(const std::function<bool()>& done, double seconds = 10.0);
    // Steps until every request sent so far has been answered (a marker request is answered last).
    void settle();

    // The local server's request log: the paths, in order.
    std::vector<std::string> requestPaths() const;

    // Makes `id` the current user and has the host answer `token` as the access token, online.
    void logIn(const std::string& id, const std::string& token);

    std::unique_ptr<localserver::LocalServer> server_;
    OnlineSettings serverSettings_;
};
