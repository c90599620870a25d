#include "tools/localserver/support/LocalServerFixture.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>

std::unique_ptr<localserver::LocalServer> LocalServerFixture::make(
    const std::string& dir, localserver::LocalServer::Options options) {
    options.port = 0;
    options.logFile = dir + "/requests.log";
    return std::make_unique<localserver::LocalServer>(std::move(options));
}

bool LocalServerFixture::startSeeded(localserver::LocalServer& server, bool friends) {
    std::string error;
    const bool started = server.start(error);
    EXPECT_TRUE(started) << error;
    std::lock_guard<std::mutex> lock(server.mutex());
    server.store().addUser("ann", "Ann", "ann-token");
    server.store().addUser("ben", "Ben", "ben-token");
    if (friends)
        server.store().addFriends("ann", "ben");
    return started;
}
