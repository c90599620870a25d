/*
 * Sends real HTTP requests through RequestWrapper to a local server and checks the error flag, the
 * reply cache, the headers and the logged URL. One route serves canned replies and counts hits,
 * the other records the headers it received. The handlers run on server threads while the test
 * steps the engine until the callback arrives, so the counter is atomic and the header list is
 * guarded by a mutex. The reply cache is static and keyed by URL, so its content is not tied to
 * one wrapper call.
 */
#include "online/RequestWrapper.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/values/Dictionary.h"
#include "online/OnlineSettings.h"
#include "online/support/OnlineTest.h"

namespace {

using Type = eng::HttpRequest::Type;

class RequestWrapperTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Routes are registered before startServer, so no request can arrive ahead of its handler.
        httplib::Server& server = prepareServer().http();
        server.Get(R"(/canned/(.*))", [this](const httplib::Request& in, httplib::Response& out) {
            ++hits;
            // A name without an entry gets an empty body, which is how /canned/empty works. The
            // map is read here without a lock, so tests must not change it once the server runs.
            const auto reply = replies.find(in.matches[1].str());
            out.set_content(reply == replies.end() ? std::string() : reply->second, "text/plain");
        });
        const auto echo = [this](const httplib::Request& in, httplib::Response& out) {
            std::lock_guard<std::mutex> lock(seenMutex);
            // Clearing first means the list describes the latest request only.
            seen.clear();
            // The server keeps the encoding label under another name (see LocalServer); curl labels
            // every other body as a form.
            for (const auto& [name, value] : in.headers) {
                if (name == "X-Original-Content-Encoding")
                    seen.push_back("Content-Encoding: " + value);
                if ((name == "Content-Type" && value == "application/json") || name.rfind("HTTPS-", 0) == 0)
                    seen.push_back(name + ": " + value);
            }
            // Sorting makes the result independent of header order; expected lists in the tests
            // must be in the same alphabetical order.
            std::sort(seen.begin(), seen.end());
            out.set_content("ok", "text/plain");
        };
        server.Get("/echo", echo);
        server.Post("/echo", echo);
        startServer();
    }
    std::string url(const std::string& path) { return server_->origin() + path; }

    // The reply and error flag of one text request, stepping until it is answered.
    std::pair<std::string, bool> fetch(const std::string& path, bool cache = false) {
        std::optional<std::pair<std::string, bool>> got;
        RequestWrapper::sendRequest(
            url(path),
            [&](const std::string& reply, bool error) {
                got = {reply, error};
            },
            cache, Type::GET, "", false, false, false);
        EXPECT_TRUE(stepUntil([&] { return got.has_value(); }));
        // If the wait ran out, got is still empty; the fallback lets the test fail on its
        // expectations instead of reading an empty optional.
        return got.value_or(std::pair<std::string, bool>{});
    }

    // "object" has the word as a value and "failed" has it as a key. That difference separates the
    // plain text rule, which searches the whole reply, from the JSON rule, which looks at the key.
    std::map<std::string, std::string> replies{
        {"short", "erro"},  {"word", "an error here"},         {"fine", "fine"},
        {"array", "[1,2]"}, {"object", R"({"note":"error"})"}, {"failed", R"({"error":"no"})"}};
    std::atomic<int> hits{0};
    std::mutex seenMutex;
    std::vector<std::string> seen;
};

TEST_F(RequestWrapperTest, TextErrorIsTheWordErrorAnywhere) {
    EXPECT_EQ(fetch("/canned/short"), std::make_pair(std::string("erro"), false))
        << "four characters never hold it";
    EXPECT_EQ(fetch("/canned/word"), std::make_pair(std::string("an error here"), true));
    EXPECT_EQ(fetch("/canned/fine"), std::make_pair(std::string("fine"), false));
    EXPECT_EQ(fetch("/canned/empty"), std::make_pair(std::string(), false))
        << "callers test for empty themselves";
}

TEST_F(RequestWrapperTest, CachedRepliesAnswerBeforeReturnEvenEmptyOrError) {
    std::vector<std::string> lines;
    // The log level is global, so the previous one is kept and put back at the end.
    const eng::LogLevel level = eng::Log::level();
    eng::Log::setLevel(eng::LogLevel::Debug);
    eng::Log::setSink(
        [&](eng::LogLevel, const std::string&, const std::string& text) { lines.push_back(text); });
    for (const char* path : {"/canned/word", "/canned/empty"}) {
        const auto first = fetch(path, true);
        // The hit count is taken after the first fetch has filled the cache, so an unchanged count
        // means the second request was answered from there.
        const int before = hits;
        lines.clear();
        std::optional<std::pair<std::string, bool>> again;
        RequestWrapper::sendRequest(
            url(path),
            [&](const std::string& reply, bool error) {
                again = {reply, error};
            },
            true, Type::GET, "", false, false, false);
        ASSERT_TRUE(again) << path << " answered before sendRequest returned";
        // The error flag comes back with a cached reply too: "an error here" is reported as an
        // error both times.
        EXPECT_EQ(*again, first);
        EXPECT_EQ(hits, before) << "nothing sent";
        // The "Send Http" line is logged even when the cache answers, so it does not prove that
        // anything went over the network.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Send Http: " + url(path)), lines.end());
    }
    EXPECT_EQ(fetch("/canned/word").first, "an error here") << "without the cache flag the network is asked";
    eng::Log::setSink({});
    eng::Log::setLevel(level);
}

TEST_F(RequestWrapperTest, FullCacheKeepsItsEntriesAndStoresNoMore) {
    // Numbering starts at the current size, so the loop adds just enough distinct keys to reach
    // the limit. The later lookup of entry 7 needs the cache to hold at most seven replies at this
    // point.
    for (size_t i = RequestWrapper::cached.size(); i < RequestWrapper::kCacheLimit; ++i)
        RequestWrapper::cached.emplace("http://filler/" + std::to_string(i), "old");
    // The reply is still delivered when the cache is full; it is just not stored, and no older
    // entry is removed to make room.
    fetch("/canned/fine", true);
    EXPECT_EQ(RequestWrapper::cached.size(), RequestWrapper::kCacheLimit);
    EXPECT_FALSE(RequestWrapper::cached.count(url("/canned/fine")));
    bool hit = false;
    RequestWrapper::sendRequest(
        "http://filler/7", [&](const std::string& reply, bool) { hit = reply == "old"; }, true, Type::GET, "",
        false, false, false);
    EXPECT_TRUE(hit);
}

TEST_F(RequestWrapperTest, JsonEntryFailsOnNonObjectsAndOnAnErrorKeyOnly) {
    struct Case {
        const char* path;
        bool dictionary;
        bool error;
    };
    // An error does not imply a null dictionary: {"error":"no"} gives both a dictionary and the
    // error flag, so callers can read the details. {"note":"error"} passes here although the text
    // rule would flag it. An array or an empty reply gives null and an error.
    for (const Case& c : {Case{"/canned/array", false, true}, Case{"/canned/empty", false, true},
                          Case{"/canned/object", true, false}, Case{"/canned/failed", true, true}}) {
        std::optional<std::pair<bool, bool>> got;
        RequestWrapper::sendRequestHandleJson(
            url(c.path),
            [&](eng::Dictionary* dictionary, bool error) {
                got = {dictionary != nullptr, error};
            },
            false, Type::GET, "", false, false);
        ASSERT_TRUE(stepUntil([&] { return got.has_value(); })) << c.path;
        EXPECT_EQ(*got, std::make_pair(c.dictionary, c.error)) << c.path;
    }
}

TEST_F(RequestWrapperTest, HeadersFollowTheBody) {
    struct Case {
        std::string body;
        bool deflate, json, auth;
        std::vector<std::string> seen;
    };
    const std::string auth = "HTTPS-QUORVIX-AUTH: " + OnlineSettings::get().authValue;
    // The flags are deflate, json and auth, in that order. With an empty body the first two have
    // no effect and auth adds its header; with a body it is the reverse, so "{}" with json and
    // auth set sends the content type but no auth header.
    for (const Case& c :
         {Case{"", true, true, true, {auth}}, Case{"", false, false, false, {}},
          Case{"{}", false, true, true, {"Content-Type: application/json"}},
          Case{"x", true, false, true, {"Content-Encoding: deflate"}},
          Case{"x", true, true, false, {"Content-Encoding: deflate", "Content-Type: application/json"}}}) {
        bool done = false;
        RequestWrapper::sendRequest(
            url("/echo"), [&](const std::string&, bool) { done = true; }, false,
            c.body.empty() ? Type::GET : Type::POST, c.body, c.deflate, c.json, c.auth);
        ASSERT_TRUE(stepUntil([&] { return done; }));
        std::lock_guard<std::mutex> lock(seenMutex);
        EXPECT_EQ(seen, c.seen) << "body \"" << c.body << "\"";
    }
}

TEST_F(RequestWrapperTest, AccessTokensAreHiddenInLogLines) {
    // The hidden part ends at the next & or #, so the rest of the URL stays readable. The
    // parameter name has to match as a whole, which is why my_access_token is left alone.
    EXPECT_EQ(RequestWrapper::loggableUrl("https://g/me?fields=id&access_token=SECRET&x=1"),
              "https://g/me?fields=id&access_token=<hidden>&x=1");
    EXPECT_EQ(RequestWrapper::loggableUrl("https://g/p?access_token=A#f"),
              "https://g/p?access_token=<hidden>#f");
    EXPECT_EQ(RequestWrapper::loggableUrl("https://g/p?my_access_token=A"), "https://g/p?my_access_token=A");
}

}  // namespace
