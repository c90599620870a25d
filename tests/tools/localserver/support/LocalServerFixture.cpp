/*
 * Turns a folder into an unstarted server and later into that server's log text. Both go through
 * one path helper, so they agree as long as the same folder is passed.
 */
#include "tools/localserver/support/LocalServerFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

namespace {

std::string logFile(const std::string& dir) {
    return dir + "/requests.log";
}

}  // namespace

std::unique_ptr<localserver::LocalServer> LocalServerFixture::make(
    const std::string& dir, localserver::LocalServer::Options options) {
    // Whatever port and log file the caller put in `options` is replaced.
    options.port = 0;
    options.logFile = logFile(dir);
    return std::make_unique<localserver::LocalServer>(std::move(options));
}

bool LocalServerFixture::startSeeded(localserver::LocalServer& server, bool friends) {
    std::string error;
    const bool started = server.start(error);
    // An EXPECT does not return, so the users are added after a failed start too.
    EXPECT_TRUE(started) << error;
    // The server may already be handling requests by now.
    std::lock_guard<std::mutex> lock(server.mutex());
    server.store().addUser("ann", "Ann", "ann-token");
    server.store().addUser("ben", "Ben", "ben-token");
    if (friends)
        server.store().addFriends("ann", "ben");
    return started;
}

std::string LocalServerFixture::requestLog(const std::string& dir) {
    std::ifstream in(logFile(dir));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
