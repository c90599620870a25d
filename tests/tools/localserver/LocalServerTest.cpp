/*
 * Starts the local server inside the test process and talks to it over HTTP, then checks its
 * command line and clock parsing without a server. Game requests are packed the way the game packs
 * them, and many answers are compared as whole strings, so the order of JSON keys counts. Tests
 * also reach into the server's store to prepare data, and read its request log to see that tokens
 * stay out of it. The Graph tests build on the same fixture with a gender and a friendship added.
 * The command tests pass string streams to runCommand and keep their state in one database file.
 */
#include "LocalServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "GraphApi.h"
#include "ServerCommand.h"
#include "engine/base/JsonDocument.h"
#include "engine/codec/Base64.h"
#include "engine/codec/ZipUtils.h"
#include "engine/textures/Image.h"
#include "online/ZintrelClient.h"
#include "support/EngineTest.h"
#include "tools/localserver/support/LocalServerFixture.h"

namespace {

// Base64 of the zlib stream of `text`, as the game sends it.
std::string packed(const std::string& text) {
    return ZintrelClient::ZipData(text);
}

// Gives each test its own started server and a client aimed at it. The tests count on the seeded
// users ann and ben, known by the tokens "ann-token" and "ben-token".
class LocalServerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        localserver::LocalServer::Options options;
        options.settings.appId = "77";
        server_ = LocalServerFixture::make(tempDir(), options);
        // Fatal and before the client is made, because the client needs the port of a server that
        // is running.
        ASSERT_TRUE(LocalServerFixture::startSeeded(*server_, false));
        http_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }
    void TearDown() override {
        server_->stop();
        EngineTest::TearDown();
    }
    // The answer to a game-server request with a raw (already encoded) body.
    std::string post(const std::string& request, const std::string& body) {
        // The body goes out untouched, which lets tests send text that is no valid Base64; callers
        // with a proper request wrap it in packed() first.
        httplib::Headers headers{{"Content-Encoding", "deflate"}};
        const auto answer = http_->Post("/1.1/77/" + request, headers, body, "text/plain");
        // A failed connection yields an empty result. The placeholder turns that into a readable
        // mismatch instead of a dereference of nothing.
        return answer ? answer->body : "<no answer>";
    }
    // Splices scores between the brackets as ready JSON objects parted by commas, so an empty
    // string means an empty list. The difference is sent as a quoted string, which is how a value
    // such as "1.5" can be tried.
    std::string update(const std::string& token, const std::string& scores, const std::string& diff) {
        return post("updateUser", packed(R"({"token":")" + ZintrelClient::Encrypt(token) + R"(","scores":[)" +
                                         scores + R"(],"r":"0","c_diff":")" + diff + R"("})"));
    }
    std::string log() const { return LocalServerFixture::requestLog(tempDir()); }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    std::unique_ptr<localserver::LocalServer> server_;
    std::unique_ptr<httplib::Client> http_;
};

TEST_F(LocalServerTest, BadBodiesAndTokensGetAnErrorAndALogLine) {
    // 2 << 20 is 2,097,152 spaces. They compress to very little, so this case is large only once
    // it is inflated.
    const std::string big(2 << 20, ' ');
    // The bodies fail at different stages: decoding the Base64, inflating, parsing cut-off JSON,
    // an array where an object is needed, and sheer size.
    for (const std::string& body :
         {std::string("not base64!"), eng::Base64::encode(reinterpret_cast<const uint8_t*>("plain"), 5),
          packed("{\"fbid\":"), packed("[1]"), packed("{" + big + "}")}) {
        EXPECT_NE(post("getListLevelStars", body).find("{\"error\":"), std::string::npos)
            << body.substr(0, 40);
    }
    EXPECT_EQ(update("wrong-token", "", "1"), R"({"error":"bad token"})");
    EXPECT_EQ(post("updateUser", packed(R"({"token":"AAAAAAAAAAA=","scores":[],"r":"0","c_diff":"1"})")),
              R"({"error":"bad token"})");
    // Numbers outside an int (or not whole) are refused, not converted.
    for (const char* entry :
         {R"({"l":"1","t":1,"c":1})", R"({"l":1e300,"t":1,"c":1})", R"({"l":1,"t":-1e20,"c":1})",
          R"({"l":1,"t":1,"c":2147483648})", R"({"l":1.5,"t":1,"c":1})"})
        EXPECT_EQ(update("ann-token", entry, "1"), R"({"error":"bad score entry"})") << entry;
    EXPECT_NE(post("getListHighScores", packed(R"({"level":1e300,"from":0,"to":20,"friends":[]})"))
                  .find("{\"error\":"),
              std::string::npos);
    EXPECT_EQ(update("ann-token", "", "1.5"), R"({"error":"bad c_diff or scores"})");
    EXPECT_EQ(post("getListLevelStars", packed(R"({"fbid":"nobody"})")), R"({"error":"unknown user"})");

    const std::string lines = log();
    // The user is logged as "-" because the token matched nobody.
    EXPECT_NE(lines.find("POST /1.1/77/updateUser user=- status=400 {\"error\":\"bad token\"}"),
              std::string::npos);
    // This is how a token field would look if a request body had been copied into the log; the
    // next check covers the encrypted value itself.
    EXPECT_EQ(lines.find("token\":"), std::string::npos);
    EXPECT_EQ(lines.find(ZintrelClient::Encrypt("ann-token")), std::string::npos);
}

TEST_F(LocalServerTest, UserUpdatesKeepTheBestAndTheBalanceNeverBelowZero) {
    // A first balance of 0 with -5 applied stays at 0. The is_new field marks this first update
    // and is absent from the next answer.
    EXPECT_EQ(update("ann-token", R"({"c":900,"t":2,"l":0},{"c":50,"t":1,"l":3})", "-5"),
              R"({"fbid":"ann","coins":0,"is_new":true,"legal":true})");
    EXPECT_EQ(update("ann-token", R"({"c":800,"t":3,"l":0})", "12"),
              R"({"fbid":"ann","coins":12,"legal":true})");
    // Points and stars are kept at their best separately: level 0 got 900 points with 2 stars,
    // then 800 with 3, and ends as 900 with 3.
    EXPECT_EQ(post("getListLevelStars", packed(R"({"fbid":"ann"})")),
              R"({"data":{"r":0,"coin":12,"score":[{"l":0,"t":3,"c":900},{"l":3,"t":1,"c":50}]}})");
    // The level is one past the highest stored one, 3 + 1 = 4. Here ben has no results yet and zed
    // is unknown; both are left out rather than reported as errors.
    EXPECT_EQ(post("getListCurrentLevel", packed(R"({"fbid":["ann","ben","zed"]})")),
              R"({"data":[{"fbid":"ann","level":4}]})");

    // The balance stops at the int range, which it is read back in.
    for (int i = 0; i < 3; ++i) update("ben-token", "", "999999999");
    // Three times 999,999,999 is 2,999,999,997, more than an int holds, so the sum stops at
    // 2,147,483,647. A difference of 0 reads the balance without changing it.
    EXPECT_EQ(update("ben-token", "", "0"), R"({"fbid":"ben","coins":2147483647,"legal":true})");
}

TEST_F(LocalServerTest, WhatCannotBeStoredIsAnError) {
    localserver::LocalServer::Options options;
    options.settings.appId = "77";
    // A file with a known path, because a second connection must open the same database to lock
    // it.
    options.db = tempDir() + "/server.db";
    server_->stop();
    server_ = LocalServerFixture::make(tempDir(), options);
    ASSERT_TRUE(LocalServerFixture::startSeeded(*server_, false));
    http_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());

    // Another connection holds the file's write lock, as a localserver command writing would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(options.db.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. The server can
    // still look up ann's token, so the requests get as far as storing and fail there.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The message shows which write failed: with a score it is the results, and without one, as in
    // the next request, the balance.
    EXPECT_EQ(update("ann-token", R"({"c":900,"t":2,"l":0})", "7"),
              R"({"error":"the results could not be stored"})");
    EXPECT_EQ(update("ann-token", "", "7"), R"({"error":"the balance could not be stored"})");
    EXPECT_EQ(http_->Post("/b1.0/tickets", R"({"id":""})", "application/json")->body,
              R"({"error":"no customer id could be stored"})");
    EXPECT_NE(http_->Post("/graph/me/feed?access_token=ann-token", "message=hi", "text/plain")
                  ->body.find("\"error\""),
              std::string::npos);
    // Gives up the lock, without which the update below would be refused as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(update("ann-token", "", "0"), R"({"fbid":"ann","coins":0,"is_new":true,"legal":true})")
        << "nothing of the refused updates was kept";
    // Held because the store is read from the test's thread while the server is still running. The
    // list is empty since the refused ticket request left no customer behind.
    const std::lock_guard<std::mutex> lock(server_->mutex());
    EXPECT_TRUE(server_->store().customers().empty());
}

TEST_F(LocalServerTest, HighScoresBestFirstInTheAskedRange) {
    update("ann-token", R"({"c":500,"t":1,"l":2})", "0");
    // The lower score is stored first, so the answer shows real sorting. The 900 belongs to level
    // 1 and must not appear among the results of level 2.
    update("ben-token", R"({"c":700,"t":1,"l":2},{"c":900,"t":1,"l":1})", "0");
    // Used as a printf format, so apart from the two %d it must hold no percent sign. The filled
    // text is about 50 characters and fits the buffer of 128.
    const std::string body = R"({"level":2,"from":%d,"to":%d,"friends":["ann","ben"]})";
    auto ask = [&](int from, int to) {
        char text[128];
        std::snprintf(text, sizeof text, body.c_str(), from, to);
        return post("getListHighScores", packed(text));
    };
    EXPECT_EQ(
        ask(0, 20),
        R"({"data":[{"fbid":"ben","name":"Ben","score":700},{"fbid":"ann","name":"Ann","score":500}]})");
    // Positions count from 0: starting at 1 skips ben, the best. The earlier range up to 20 shows
    // that asking past the end returns just what exists.
    EXPECT_EQ(ask(1, 2), R"({"data":[{"fbid":"ann","name":"Ann","score":500}]})");
}

TEST_F(LocalServerTest, TimeAndLocationNeedTheAuthValue) {
    const std::string auth = OnlineSettings::defaults().authValue;
    // A missing header and a wrong value get the same answer, so the caller does not learn which
    // it was.
    EXPECT_EQ(http_->Get("/")->body, "auth header missing");
    EXPECT_EQ(http_->Get("/geo", {{"HTTPS-QUORVIX-AUTH", "wrong"}})->body, "auth header missing");
    EXPECT_EQ(http_->Get("/geo", {{"HTTPS-QUORVIX-AUTH", auth}})->body, "[US],[CA],[]");
    EXPECT_EQ(http_->Get("/country", {{"HTTPS-QUORVIX-AUTH", auth}})->body, "US");
    // The clock is not fixed here, so the test looks at the form of the time and not at its value.
    const std::string now = http_->Get("/", {{"HTTPS-QUORVIX-AUTH", auth}})->body;
    EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos) << now;
    EXPECT_EQ(log().find(auth), std::string::npos);
}

TEST_F(LocalServerTest, TicketsForNewAndKnownCustomers) {
    // An empty id asks for a new customer, and the answer carries the id that the following
    // requests use.
    const std::string first = http_->Post("/b1.0/tickets", R"({"id":""})", "application/json")->body;
    std::string error;
    const eng::JsonDocument id = eng::parseJsonObject(first, error);
    ASSERT_TRUE(id) << first;
    const std::string customer = cJSON_GetObjectItem(id.get(), "id")->valuestring;
    // Added straight to the store, which returns the ticket's id; the requests below then list it,
    // mark it as served and find the list empty.
    const std::string ticket = server_->store().addTicket(customer, "add_coins", "50");
    EXPECT_EQ(http_->Post("/b1.0/tickets", R"({"id":")" + customer + R"("})", "application/json")->body,
              R"({"tickets":[{"_id":")" + ticket + R"(","key":"add_coins","value":"50"}]})");
    EXPECT_EQ(http_->Post("/b1.0/served", R"({"tickets":[")" + ticket + R"("]})", "application/json")->body,
              R"({"served":1})");
    EXPECT_EQ(http_->Post("/b1.0/tickets", R"({"id":")" + customer + R"("})", "application/json")->body,
              R"({"tickets":[]})");
    // An unknown id is refused, not turned into a new customer; only the empty id does that.
    EXPECT_EQ(http_->Post("/b1.0/tickets", R"({"id":"nobody"})", "application/json")->body,
              R"({"error":"unknown customer"})");
    // The store reports an unknown customer by returning an empty ticket id.
    EXPECT_TRUE(server_->store().addTicket("nobody", "k", "v").empty());
}

// The Graph under both bases of the default settings.
class GraphRoutesTest : public LocalServerTest {
protected:
    // Only ann gets a gender, so profiles with and without that field can be compared. The
    // friendship is added once, from ann to ben, yet ben's list has to show ann too.
    void SetUp() override {
        LocalServerTest::SetUp();
        server_->store().setGender("ann", "female");
        server_->store().addFriends("ann", "ben");
    }
    std::string get(const std::string& target) {
        const auto answer = http_->Get(target);
        return answer ? answer->body : "<no answer>";
    }
};

// The answer for a token that is unknown or missing. An expired token differs from it by an
// additional error_subcode.
constexpr const char* kUnknownToken = R"({"error":{"type":"OAuthException","code":190}})";

TEST_F(GraphRoutesTest, ProfilesUnderBothBasesAndTokenErrors) {
    for (const char* base : {"/graph/", "/gaming-graph/"}) {
        SCOPED_TRACE(base);
        EXPECT_EQ(get(std::string(base) + "me?access_token=ann-token"),
                  R"({"id":"ann","first_name":"Ann","last_name":"","locale":"en_US","name":"Ann",)"
                  R"("username":"ann","gender":"female"})");
        EXPECT_EQ(
            get(std::string(base) + "ben?access_token=ann-token"),
            R"({"id":"ben","first_name":"Ben","last_name":"","locale":"en_US","name":"Ben","username":"ben"})");
        EXPECT_EQ(get(std::string(base) + "me?access_token=nobody"), kUnknownToken);
        EXPECT_EQ(get(std::string(base) + "me"), kUnknownToken);
        // An unknown profile asked for with a good token is code 100, distinct from the token
        // error 190.
        EXPECT_NE(get(std::string(base) + "zed?access_token=ann-token").find(R"("code":100)"),
                  std::string::npos);
    }
    // The store is addressed by the token's hash, not by its text. The number given here comes
    // back as error_subcode in the answers below.
    ASSERT_TRUE(server_->store().expire(localserver::ServerStore::hashToken("ann-token"), 463));
    EXPECT_EQ(get("/graph/me?access_token=ann-token"),
              R"({"error":{"type":"OAuthException","code":190,"error_subcode":463}})");
    EXPECT_EQ(get("/graph//v2.2/me/friends?access_token=ann-token"),
              R"({"error":{"type":"OAuthException","code":190,"error_subcode":463}})");
    EXPECT_NE(get("/graph/ann?access_token=ben-token").find(R"("id":"ann")"), std::string::npos)
        << "only that token expired";
}

TEST_F(GraphRoutesTest, FriendsAtTheSeamPathsAndNoInvitableOnes) {
    // The double slash is what a base ending in a slash makes with a path starting with one; the
    // routes have to accept it as it stands.
    for (const char* path : {"/graph//v2.2/me/friends", "/gaming-graph//v10.0/me/friends"})
        EXPECT_EQ(get(std::string(path) + "?access_token=ben-token"),
                  R"({"data":[{"id":"ann","name":"Ann"}]})")
            << path;
    EXPECT_EQ(get("/graph//v2.0/me/invitable_friends?access_token=ann-token"), R"({"data":[]})");
    EXPECT_EQ(get("/gaming-graph//v10.0/me/friends?access_token=x"), kUnknownToken);
}

TEST_F(GraphRoutesTest, PicturesAreDiscsOfTheirTypesSize) {
    // Covers each accepted type and the side it stands for; an empty type counts as the 50 pixel
    // one. A picture by user id needs no token, while "me" cannot be resolved without one.
    const struct {
        const char* target;
        int side;
    } cases[] = {
        {"/graph/ben/picture?type=square", 50},
        {"/graph/ben/picture?type=small", 50},
        {"/graph/ben/picture?type=normal", 100},
        {"/gaming-graph/ben/picture?type=large&access_token=ann-token", 200},
        {"/graph/me/picture?type=square&access_token=ann-token", 50},
        {"/graph/ann/picture?type=", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string png = get(c.target);
        eng::Image* image = new eng::Image();
        // The PNG is binary and may hold zero bytes, so its length is passed along instead of
        // relying on a terminator.
        ASSERT_TRUE(image->initWithImageData(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
        EXPECT_EQ(image->getWidth(), c.side);
        EXPECT_EQ(image->getHeight(), c.side);
        // Four bytes per pixel, with alpha last. For side 50 the centre starts at (25 * 50 + 25) *
        // 4 = 5100. It lies inside the disc and is opaque, while the first pixel, a corner, lies
        // outside and is clear.
        const uint8_t* centre = image->getData().data() + (c.side / 2 * c.side + c.side / 2) * 4;
        const uint8_t* corner = image->getData().data();
        EXPECT_EQ(centre[3], 255);
        EXPECT_EQ(corner[3], 0);
        image->release();
    }
    EXPECT_NE(get("/graph/ann/picture?type=square"), get("/graph/ben/picture?type=square")) << "own colours";
    EXPECT_EQ(get("/graph/me/picture?type=square"), kUnknownToken);
    // A token that is sent has to be valid even where none is needed.
    EXPECT_EQ(get("/graph/ben/picture?type=square&access_token=bad"), kUnknownToken);
    EXPECT_NE(get("/graph/ben/picture?type=huge").find("\"error\""), std::string::npos);
    EXPECT_NE(get("/graph/zed/picture?type=square").find("\"error\""), std::string::npos);
}

TEST_F(GraphRoutesTest, AppRequestsAreListedAndDeletedOnlyByTheirRecipient) {
    const std::string first = server_->store().addAppRequest("ben", "ann", "a heart", "send");
    // Empty data still appears in the listing as "", whereas an empty action type leaves its field
    // out.
    const std::string second = server_->store().addAppRequest("ben", "ann", "", "");
    EXPECT_EQ(first.find_first_not_of("0123456789"), std::string::npos) << first;
    EXPECT_EQ(
        get("/graph/me/apprequests?fields=id,to,data,from,action_type,object.id&access_token=ann-token"),
        R"({"data":[{"id":")" + first +
            R"(","from":{"id":"ben","name":"Ben"},"to":{"id":"ann","name":"Ann"},"data":"a heart",)"
            R"("action_type":"send"},{"id":")" +
            second + R"(","from":{"id":"ben","name":"Ben"},"to":{"id":"ann","name":"Ann"},"data":""}]})");
    EXPECT_EQ(get("/graph/me/apprequests?access_token=ben-token"), R"({"data":[]})");

    // The sender may not delete the request. The delete by ann that follows succeeds, which shows
    // that the refusal left it in place.
    EXPECT_NE(http_->Delete("/graph/" + first + "?access_token=ben-token")->body.find("\"error\""),
              std::string::npos);
    EXPECT_EQ(http_->Delete("/graph/" + first + "?access_token=ann-token")->body, "true");
    EXPECT_NE(http_->Delete("/graph/" + first + "?access_token=ann-token")->body, "true") << "gone";
    EXPECT_EQ(http_->Delete("/graph/" + second + "?access_token=nobody")->body, kUnknownToken);
}

TEST_F(GraphRoutesTest, BatchesDeleteEachItemAndFeedPostsGetAnId) {
    const std::string a = server_->store().addAppRequest("ben", "ann", "", "");
    const std::string b = server_->store().addAppRequest("ben", "ann", "", "");
    // Both values are URL-encoded because the batch is JSON with characters such as "&", "=" and
    // "?" that would otherwise split or alter the form.
    const auto form = [](const std::string& token, const std::string& batch) {
        return "access_token=" + ZintrelClient::urlEncode(token) +
               "&batch=" + ZintrelClient::urlEncode(batch);
    };
    const std::string items = R"([{"method":"DELETE","relative_url":")" + a +
                              R"(?access_token=ann-token"},{"method":"DELETE","relative_url":")" + b +
                              R"(?access_token=ann-token"}])";
    // One result per item, in which the body is the string "true" and not a JSON boolean.
    EXPECT_EQ(http_->Post("/graph/", form("ann-token", items), "application/x-www-form-urlencoded")->body,
              R"([{"code":200,"body":"true"},{"code":200,"body":"true"}])");
    EXPECT_EQ(http_->Post("/graph/", form("ann-token", "[]"), "application/x-www-form-urlencoded")->body,
              "[]");
    // The outer token is checked even when the batch has nothing to do.
    EXPECT_EQ(http_->Post("/graph/", form("nobody", "[]"), "application/x-www-form-urlencoded")->body,
              kUnknownToken);
    EXPECT_NE(http_->Post("/graph/", form("ann-token", "{"), "application/x-www-form-urlencoded")
                  ->body.find("error"),
              std::string::npos);
    EXPECT_EQ(http_->Post("/graph/me/feed?access_token=ann-token", "caption=c&message=hi+there", "text/plain")
                  ->body,
              R"({"id":"ann_1"})");
    // "%2B" decodes to a plus and "+" to a space. The pair with the broken escape "%zz" and the
    // one without a name are dropped, while "d" without "=" is kept with an empty value.
    EXPECT_EQ(localserver::GraphApi::formFields("a=1%2B2&b=x+y&c=%zz&=v&d"),
              (std::map<std::string, std::string>{{"a", "1+2"}, {"b", "x y"}, {"d", ""}}));

    const std::string lines = log();
    EXPECT_EQ(lines.find("ann-token"), std::string::npos);
    // The token was sent in the form body, and the log names the user it belongs to instead.
    EXPECT_NE(lines.find("POST /graph/ user=ann status=200"), std::string::npos);
}

// Runs commands directly, with strings in place of the standard streams. The same database file is
// appended to each call of run(), so one command finds what an earlier one stored, and the output
// is emptied first so that it belongs to the latest command alone.
class ServerCommandTest : public EngineTest {
protected:
    int run(std::vector<std::string> args, const std::string& input = "") {
        args.push_back("--db");
        args.push_back(tempDir() + "/s.db");
        std::istringstream in(input);
        out.str("");
        err.str("");
        return localserver::runCommand(args, in, out, err);
    }
    std::ostringstream out, err;
};

// Three exit codes are told apart: 0 for done, 1 for a well-formed command that the data or input
// does not allow, and 2 for wrong usage.
TEST_F(ServerCommandTest, SeedsShowsAndRefuses) {
    // The new user's token arrives through the input stream and not as an argument; with empty
    // input the command is refused.
    EXPECT_EQ(run({"user", "add", "ann", "Ann"}, "ann-token\n"), 0);
    EXPECT_EQ(run({"user", "add", "bad id", "X"}, "t\n"), 1);
    EXPECT_EQ(run({"user", "add", "cy", "Cy"}, ""), 1) << "a token is needed";
    EXPECT_EQ(run({"show", "users"}), 0);
    EXPECT_NE(out.str().find("\"Ann\""), std::string::npos);
    EXPECT_EQ(out.str().find("token"), std::string::npos);
    EXPECT_EQ(run({"ticket", "add", "nobody", "add_coins", "5"}), 1);
    EXPECT_EQ(run({"expire", "ann-token", "463"}), 0);
    EXPECT_EQ(run({"expire", "nobody-token", "458"}), 1);
    // 463 and 458 pass the argument check, the latter failing only for its unknown token. 999 is
    // no accepted code, so this counts as wrong usage.
    EXPECT_EQ(run({"expire", "ann-token", "999"}), 2);
    EXPECT_EQ(run({"show", "everything"}), 2);
    EXPECT_EQ(run({"frobnicate"}), 2);
    EXPECT_NE(err.str().find("usage"), std::string::npos);

    // Reads the raw bytes of the database, where a token stored as plain text would be found
    // whatever table it was in.
    std::ifstream db(tempDir() + "/s.db", std::ios::binary);
    std::stringstream bytes;
    bytes << db.rdbuf();
    EXPECT_EQ(bytes.str().find("ann-token"), std::string::npos) << "only the hash is kept";
}

TEST_F(ServerCommandTest, SettingsFileIsTheOwnersOnly) {
    const std::string path = tempDir() + "/services.json";
    std::vector<std::string> args{"settings", "--port", "9123", "--out", path};
    std::istringstream in;
    // Called directly because run() would add a --db option to the arguments.
    ASSERT_EQ(localserver::runCommand(args, in, out, err), 0) << err.str();
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: 0600 lets the owner read and
    // write and gives nobody else access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // Reads the written file back with the settings parser itself, so the two have to agree on the
    // format; port 9123 must turn up in the server's origin.
    const auto settings = OnlineSettings::parse(text.str(), path);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->gameServerOrigin, "http://127.0.0.1:9123");
    EXPECT_EQ(localserver::runCommand({"settings", "--port", "0"}, in, out, err), 2);
}

TEST(ServerClockTest, ReadsTheRunnersClockForms) {
    // Both accepted forms, UTC date and plain seconds, name the same instant and must give the
    // same number.
    EXPECT_EQ(localserver::ServerClock::parseSeconds("2026-01-14T12:00:00Z"), 1768392000);
    EXPECT_EQ(localserver::ServerClock::parseSeconds("1768392000"), 1768392000);
    // In turn: no closing Z, a month 13, letters after digits, nothing at all, and a space where
    // the T belongs.
    for (const char* bad :
         {"2026-01-14T12:00:00", "2026-13-01T00:00:00Z", "12ab", "", "2026-01-14 12:00:00Z"})
        EXPECT_FALSE(localserver::ServerClock::parseSeconds(bad)) << bad;
}

}  // namespace
