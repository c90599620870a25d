/*
 * Lets tests exercise the client's graph and friends requests over real HTTP with replies of their
 * own choosing. SetUp() adds the routes, starts the server and logs Ann in; a test then sets
 * replies by path, makes a request through a helper that steps frames until its callback has run,
 * and checks what was recorded. The handlers and the test share the replies and records, so both
 * sides go through mutex_.
 */
#pragma once

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ServerApi.h"
#include "online/ZintrelClient.h"
#include "online/support/OnlineTest.h"

// The Graph on canned answers: every request under "/graph/" or "/gaming-graph/" is recorded and answered
// with the reply set for its path (empty when none).
class GraphTest : public OnlineTest {
protected:
    struct Seen {
        std::string method;
        std::string target;  // path and query
        std::string body;
    };

    void SetUp() override {
        OnlineTest::SetUp();
        httplib::Server& http = prepareServer().http();
        const auto canned = [this](const httplib::Request& in, httplib::Response& out) {
            std::lock_guard<std::mutex> lock(mutex_);
            std::string target = in.path;
            std::string query;
            // The query is rebuilt from the parsed parameters, so it is in decoded form and need
            // not match the order or escaping of the URL that was sent.
            for (const auto& [key, value] : in.params)
                query += (query.empty() ? "?" : "&") + key + "=" + value;
            seen_.push_back({in.method, target + query, in.body});
            // Looked up without the query, so requests that differ only in their parameters share
            // one reply.
            const auto reply = replies_.find(in.path);
            out.set_content(reply == replies_.end() ? std::string() : reply->second, "text/plain");
        };
        http.Get(R"(/graph/.*)", canned);
        http.Get(R"(/gaming-graph/.*)", canned);
        http.Post(R"(/graph/.*)", canned);
        http.Delete(R"(/graph/.*)", canned);
        // The game server's friends requests: their decoded bodies are recorded.
        const auto friendsRequest = [this](const httplib::Request& in, httplib::Response& out) {
            std::string error;
            std::lock_guard<std::mutex> lock(mutex_);
            // A body that cannot be decoded is recorded as the decoder's error text, so a failed
            // comparison shows the reason.
            gameBodies_.push_back(
                localserver::ServerApi::decodeBody(in.body, 1 << 20, error).value_or(error));
            out.set_content(gameReply_, "application/json");
        };
        http.Post(R"(/1.1/\d+/getListCurrentLevel)", friendsRequest);
        http.Post(R"(/1.1/\d+/getListHighScores)", friendsRequest);
        // Comes after the routes, which belong to the prepared server.
        startServer();
        // The space, slash and plus need escaping in a URL, so a token inserted raw would show up
        // damaged in the recorded target.
        logIn("ann", "ann token/+");
    }
    // The reply to `path` below the classic Graph host.
    void reply(const std::string& path, const std::string& body) { replyAt("/graph/" + path, body); }
    // The reply to a whole path.
    void replyAt(const std::string& fullPath, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[fullPath] = body;
    }
    // Returns a copy taken under the lock, which stays valid while further requests are recorded.
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    // A profile request, stepped until answered.
    std::pair<fbSBasicUserInfo, fbEErrorCode> profile(const std::string& id) {
        std::optional<std::pair<fbSBasicUserInfo, fbEErrorCode>> got;
        ZintrelClient::getInstance()->fbGetBasicUserInfo(
            id, [&got](const fbSBasicUserInfo& info, const fbEErrorCode& code) {
                got = {info, code};
            });
        EXPECT_TRUE(stepUntil([&] { return got.has_value(); }));
        return got.value_or(std::pair<fbSBasicUserInfo, fbEErrorCode>{});
    }
    // Runs any request that reports only a code. A timeout fails the test, and the code returned
    // then is merely a filler.
    fbEErrorCode code(const std::function<void(const ZintrelClient::CodeCallback&)>& request) {
        std::optional<fbEErrorCode> got;
        request([&got](const fbEErrorCode& c) { got = c; });
        EXPECT_TRUE(stepUntil([&] { return got.has_value(); }));
        return got.value_or(FB_ERROR_NOTHING_CHANGED);
    }

    std::vector<std::string> gameBodies() {
        std::lock_guard<std::mutex> lock(mutex_);
        return gameBodies_;
    }
    // Both friends routes give this same reply, which is empty until set.
    void gameReply(const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        gameReply_ = body;
    }
    std::vector<ziSFriendsScoreForLevel> highScores(int level) {
        std::optional<std::vector<ziSFriendsScoreForLevel>> got;
        ZintrelClient::getInstance()->ziGetFriendsHighScores(
            level, [&got](const std::vector<ziSFriendsScoreForLevel>& scores) { got = scores; }, "/");
        EXPECT_TRUE(stepUntil([&] { return got.has_value(); }));
        return got.value_or(std::vector<ziSFriendsScoreForLevel>{});
    }

    std::mutex mutex_;
    std::map<std::string, std::string> replies_;
    std::vector<Seen> seen_;
    std::vector<std::string> gameBodies_;
    std::string gameReply_;
};
