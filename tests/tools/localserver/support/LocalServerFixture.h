#pragma once

#include <memory>
#include <string>

#include "LocalServer.h"

// The local server as the tests run it in process: on a free port, its request log in a test's
// temporary folder, seeded with the two players the tests play.
class LocalServerFixture {
public:
    // A server made with `options` on a free port (port 0), logging its requests to
    // `<dir>/requests.log`; not started. The caller owns it and stops it.
    static std::unique_ptr<localserver::LocalServer> make(const std::string& dir,
                                                          localserver::LocalServer::Options options = {});
    // Starts `server` and adds Ann and Ben, tokens "ann-token" and "ben-token", friends of each
    // other when `friends`, under the server's lock. Whether it started; a failed expectation with
    // the server's error when not.
    static bool startSeeded(localserver::LocalServer& server, bool friends);
    // The request log of a server made by make(`dir`): its whole text, empty when missing.
    static std::string requestLog(const std::string& dir);
};
