/*
 * Checks against a local server that the time handed out is the server's clock in milliseconds
 * plus the client's zone offset, and that a failed request reports 0.
 */
#include "map/ServerTimeManager.h"

#include <gtest/gtest.h>

#include "engine/network/HttpClient.h"
#include "online/ZintrelClient.h"
#include "online/support/OnlineTest.h"

namespace {

class ServerTimeManagerTest : public OnlineTest {
protected:
    void TearDown() override {
        ServerTimeManager::destroyInstance();
        OnlineTest::TearDown();
    }
    // Steps frames until the callback has answered. A timeout also returns 0, but it fails the
    // expectation first, so it can be told from a failed request's 0.
    unsigned long long request() {
        std::optional<unsigned long long> got;
        ServerTimeManager::getInstance()->RequestServerTime([&](unsigned long long time) { got = time; });
        EXPECT_TRUE(stepUntil([&] { return got.has_value(); }));
        return got.value_or(0);
    }
};

TEST_F(ServerTimeManagerTest, ServerClockPlusTheZoneOffset) {
    localserver::LocalServer::Options options;
    options.clockSeconds = 1768392000;  // 2026-01-14T12:00:00Z
    prepareServer(options);
    startServer();
    ZintrelClient::getInstance()->setTimeZone(7200000);
    const unsigned long long local = request();
    EXPECT_GE(local, 1768392000000ULL + 7200000);
    // The minute of slack allows for time passing between the server's start and its answer.
    EXPECT_LT(local, 1768392000000ULL + 7200000 + 60000);
    EXPECT_EQ(ServerTimeManager::getInstance()->GetServerTime(), local);

    eng::HttpClient::getInstance()->setTransport(nullptr);  // no network
    EXPECT_EQ(request(), 0u);
    EXPECT_EQ(ServerTimeManager::getInstance()->GetServerTime(), local)
        << "a failed request keeps the last time";
}

}  // namespace
