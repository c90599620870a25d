/*
 * Exercises the ZintrelClient singleton against a server running in the test process, covering
 * request bodies, coin synchronisation, level merging, tickets and time. A typical test starts the
 * server, logs a user in, issues a request and steps frames until its callback has run, then
 * compares the client, the wallet and the server's store. Coins that cannot be sent wait in the
 * client as a difference, which moves into the next request and returns when that request fails.
 * Canned routes must be added between prepareServer() and startServer(), and the server's store is
 * read under its mutex because handlers share it.
 */
#include "online/ZintrelClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ServerApi.h"
#include "app/LogManager.h"
#include "board/FBUserDefault.h"
#include "board/SharedMembers.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/network/HttpClient.h"
#include "engine/store/UserDefault.h"
#include "engine/values/String.h"
#include "host/substitute/SubstituteHost.h"
#include "online/OnlineSettings.h"
#include "online/RequestWrapper.h"
#include "online/support/OnlineTest.h"

namespace {

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}
ZintrelClient* client() {
    return ZintrelClient::getInstance();
}
// An integer of the device's store, which keeps the client's keys whichever user's store is open.
int deviceInteger(const std::string& key) {
    const std::string active = store()->getStoreName();
    // The empty name selects the device's store. The store that was open is put back before
    // returning, so later reads in the test are not redirected.
    store()->switchStore("");
    const int value = store()->getIntegerForKey(key, 0);
    store()->switchStore(active);
    return value;
}
puzzle::SharedMembers* members() {
    return puzzle::SharedMembers::getInstance();
}

class ZintrelClientTest : public OnlineTest {
protected:
    // Looks at the server's store directly instead of asking over HTTP. The user must exist, since
    // the lookup is dereferenced unchecked, and the caller must not already hold the server's
    // mutex, which is not recursive.
    int serverCoins(const std::string& id) {
        std::lock_guard<std::mutex> lock(server_->mutex());
        return server_->store().user(id)->coins;
    }
    // The app id comes from the settings in force, so call this after startServer() has installed
    // the server's own id.
    std::string game(const std::string& request) {
        return "/1.1/" + OnlineSettings::get().appId + "/" + request;
    }
    // Marks Ann's server record as made, so no new-user coins are granted.
    void annKnown() {
        std::lock_guard<std::mutex> lock(server_->mutex());
        // A change of zero makes the record without moving the balance. The client keeps its own
        // new-user flag, so both sides have to be told.
        server_->store().applyUpdate("ann", 0);
        client()->SetIsNewUserOnServer(false);
    }
};

TEST_F(ZintrelClientTest, BodiesAreTheServersBytes) {
    // Compared as encoded text, so a change of compression or JSON spacing fails even when the
    // body would decode to the same content.
    EXPECT_EQ(ZintrelClient::ZipData(ZintrelClient::levelStarsBody("123")),
              "eJyrVkpLykxRslIyNDJWqgUAH6cD5g==");
    // Level data is given as level, stars, score and written score first: {1, 2, 300} becomes c
    // 300, t 2, l 1. The two trailing numbers travel as JSON strings, unlike those inside scores.
    EXPECT_EQ(
        ZintrelClient::updateUserBody("tok", {{1, 2, 300}, {4, -1, 6}}, 0, -4),
        R"({"token":"tok","scores":[{"c":300,"t":2,"l":1},{"c":6,"t":-1,"l":4}],"r":"0","c_diff":"-4"})");
    EXPECT_EQ(ZintrelClient::updateUserBody("a\"b", {}, 0, 6),
              R"({"token":"a\"b","scores":[],"r":"0","c_diff":"6"})")
        << "whatever the text holds, the body stays JSON";
    EXPECT_EQ(ZintrelClient::currentLevelBody({"ben", "cy"}), R"({"fbid":["ben","cy"]})");
    EXPECT_EQ(ZintrelClient::highScoresBody(4, 0, 20, {"ann"}),
              R"({"level":4,"from":0,"to":20,"friends":["ann"]})");

    std::string error;
    const std::string body =
        ZintrelClient::ZipData(ZintrelClient::updateUserBody(ZintrelClient::Encrypt("ann-token"), {}, 0, 2));
    // Reads the client's body back with the server's own decoder, which ties both ends of the
    // format together. The assertion has to stop the test on failure because the result is
    // dereferenced next.
    const auto text = localserver::ServerApi::decodeBody(body, 1 << 20, error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(*text, R"({"token":")" + ZintrelClient::Encrypt("ann-token") +
                         R"(","scores":[],"r":"0","c_diff":"2"})");
}

TEST_F(ZintrelClientTest, FreshInstallAndRestart) {
    // Stored before client() first creates the instance, as data left by an earlier install would
    // be.
    store()->setStringForKey("last_access_token", "old-secret");
    EXPECT_EQ(client()->getTimeZone(), -1);
    EXPECT_EQ(client()->GetServerDiffCoins(), 0);
    EXPECT_EQ(client()->GetLastLoggedUser(), "");
    EXPECT_TRUE(client()->GetIsNewUserOnServer());
    EXPECT_FALSE(ZintrelClient::ziHasInternetConnection());
    EXPECT_FALSE(store()->hasKey("last_access_token")) << "an older install's token is erased";

    client()->SetServerDiffCoins(-3);
    client()->SetLastLoggedUser("ann");
    client()->SetIsNewUserOnServer(false);
    client()->setTimeZone(3600000);
    client()->SetLastAccessToken("run-only");
    store()->flush();
    // Dropping the instance after the flush leaves the next client() nothing but the store to read
    // from, so the values below prove persistence and not memory.
    ZintrelClient::destroyInstance();
    EXPECT_EQ(client()->GetServerDiffCoins(), -3);
    EXPECT_EQ(client()->GetLastLoggedUser(), "ann");
    EXPECT_FALSE(client()->GetIsNewUserOnServer());
    EXPECT_EQ(client()->getTimeZone(), 3600000);
    EXPECT_EQ(client()->GetLastAccessToken(), "") << "the token lives for the run";
}

TEST_F(ZintrelClientTest, NoUserFailsBeforeReturnWithNothingSent) {
    startServer();
    std::optional<fbEErrorCode> code;
    // Nobody is logged in, so the callback runs inside the call. That is why the code is checked
    // before any frame is stepped.
    client()->ziGetServersData([&](const ziSMyLevelsData&, const fbEErrorCode& got) { code = got; }, "/");
    EXPECT_EQ(code, FB_ERROR_FAILURE);
    settle();
    EXPECT_EQ(requestPaths(), std::vector<std::string>{"/geo"}) << "only the marker request";
}

TEST_F(ZintrelClientTest, OfflineCoinsReachANewServerUserOnceWithTheNewUserGrant) {
    installLevels(emptyLevels(3));
    startServer();
    logIn("ann", "ann-token");
    // Has to follow logIn(), which switches the connection on. While it is off, wallet changes add
    // up in the difference: +10 for the find, then minus the price.
    ZintrelClient::SetHasInternetConnection(false);
    Wallet::getInstance()->FoundCoins(10, "test");
    int price = Wallet::getInstance()->GetProductPrice(0);
    Wallet::getInstance()->BuyProduct(0, nullptr);
    EXPECT_EQ(client()->GetServerDiffCoins(), 10 - price);
    EXPECT_EQ(deviceInteger("server_diff_coins"), 10 - price);

    ZintrelClient::SetHasInternetConnection(true);
    client()->updateCoinsOnServer(0);
    EXPECT_EQ(client()->GetServerDiffCoins(), 0) << "moved into the request";
    settle();
    // One settle() waits only for requests sent before it. The second covers those sent while the
    // first answers were being handled.
    settle();
    EXPECT_EQ(serverCoins("ann"), 10 - price + ZintrelClient::kNewUserCoins);
    // The wallet ends on the server's total, grant included, not on the sum the device had worked
    // out itself.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), serverCoins("ann"));
    EXPECT_FALSE(client()->GetIsNewUserOnServer());
    EXPECT_EQ(client()->GetLastLoggedUser(), "ann");

    client()->updateCoinsOnServer(0);
    settle();
    EXPECT_EQ(serverCoins("ann"), 10 - price + ZintrelClient::kNewUserCoins) << "the grant comes once";

    // Flushed first so that the scan sees what the store would leave on disk. Files are then read
    // as raw bytes, whatever their format.
    store()->flush();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tempDir())) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("ann-token"), std::string::npos) << entry.path() << " holds the token";
    }
}

// The client's keys stay in the device's store when the first answer opens the user's store: the
// next launch, which reads them before it opens that store, knows the user and the new player's
// bonus (deferred until the user was known) goes to the server once.
TEST_F(ZintrelClientTest, ItsKeysStayOnTheDeviceAcrossTheUsersStore) {
    installLevels(emptyLevels(3));
    startServer();
    // Scripts the token without logIn(), so a token exists while no user is known. The user's id
    // has to come from the server's answer.
    host().script("plinvaro/zirir/outsource/Facebook", "GetAccessToken", "ann-token");
    ZintrelClient::SetHasInternetConnection(true);
    client()->updateCoinsOnServer(5);
    settle();
    ASSERT_EQ(FBUserDefault::getInstance()->getUserId(), "ann");
    EXPECT_NE(store()->getStoreName(), "") << "the user's store is open";
    // Only the 5 of the call arrives. The new player's bonus is still in the difference, which is
    // checked next.
    EXPECT_EQ(serverCoins("ann"), 5);
    EXPECT_EQ(client()->GetServerDiffCoins(), ZintrelClient::kNewUserCoins) << "the bonus waits for the user";

    // Imitates a new launch, and the order matters: the device's store is opened first, so the new
    // client instance reads its keys there, and only then is the last logged user set from what it
    // read.
    const auto relaunch = [] {
        store()->switchStore("");
        ZintrelClient::destroyInstance();
        FBUserDefault::destroyInstance();
        FBUserDefault::getInstance()->setUser(client()->GetLastLoggedUser());
    };
    relaunch();
    EXPECT_EQ(client()->GetLastLoggedUser(), "ann");
    EXPECT_FALSE(client()->GetIsNewUserOnServer());
    client()->updateCoinsOnServer(0);
    settle();
    EXPECT_EQ(serverCoins("ann"), 5 + ZintrelClient::kNewUserCoins);
    // Another launch shows that the emptied difference was written to the device as well.
    // Otherwise the bonus would be read back and sent again.
    relaunch();
    EXPECT_EQ(client()->GetServerDiffCoins(), 0);
    client()->updateCoinsOnServer(0);
    settle();
    EXPECT_EQ(serverCoins("ann"), 5 + ZintrelClient::kNewUserCoins) << "sent once";
}

TEST_F(ZintrelClientTest, UpdatesInFlightCarryTheDifferenceOnceAndAnErrorRestoresIt) {
    startServer();
    logIn("ann", "ann-token");
    // Without this the new-user grant would be mixed into the totals below.
    annKnown();
    client()->SetServerDiffCoins(6);
    client()->updateCoinsOnServer(0);
    // The first call has already taken the stored 6 and left 0, so this one carries only its own
    // 1: 6 + 0 + 1 = 7. Both are sent before either is answered.
    client()->updateCoinsOnServer(1);
    settle();
    EXPECT_EQ(serverCoins("ann"), 7);
    EXPECT_EQ(client()->GetServerDiffCoins(), 0);

    client()->SetServerDiffCoins(5);
    // The server does not know this token, so both of the following requests are refused.
    host().script("plinvaro/zirir/outsource/Facebook", "GetAccessToken", std::string("stolen"));
    std::optional<fbEErrorCode> code;
    client()->ziUpdateServerData(
        {}, 0, 2, [&](const ziUpdateData&, const fbEErrorCode& got) { code = got; }, 0);
    // The request before took 5 + 2 = 7 and left 0, and this one takes -1. Each failure gives back
    // just what its request carried, 7 - 1 = 6, however the answers are ordered.
    client()->updateCoinsOnServer(-1);
    settle();
    EXPECT_EQ(code, FB_ERROR_FAILURE);
    EXPECT_EQ(client()->GetServerDiffCoins(), 6) << "both failed: 5 + 2 - 1 comes back, once";
    // The refusal also drops the remembered token.
    EXPECT_EQ(client()->GetLastAccessToken(), "");
    EXPECT_EQ(serverCoins("ann"), 7);
}

TEST_F(ZintrelClientTest, QaLinesNameThePathsAndNeverTheToken) {
    startServer();
    LogManager::getInstance()->SetLogActive(true);
    logIn("ann", "ann-token");
    // Drops the calls recorded during login, so that index 0 below is the first line of
    // PrintServerPathForQa().
    host().clearCalls();
    client()->PrintServerPathForQa();
    client()->updateCoinsOnServer(3);
    settle();
    std::vector<std::string> lines;
    // Joins the first two arguments of each log call as "tag|text". std::get throws if an argument
    // is not a string.
    for (const host::HostCall& call : host().callsTo("com/quorvix/global_module/Logger", "logmsgJni"))
        lines.push_back(std::get<std::string>(call.arguments.at(0)) + "|" +
                        std::get<std::string>(call.arguments.at(1)));
    // Must stop the test when lines are missing, since the fixed indexes below would read past the
    // end.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "qa_serverpath|" + OnlineSettings::get().ticketsBase + "/b1.0/");
    EXPECT_EQ(lines[1], "facebook GetFBAddress  addr  =|" + OnlineSettings::get().graphBase);
    EXPECT_EQ(lines[2], "qa_serverpath|" + OnlineSettings::get().graphBase);
    EXPECT_EQ(lines[3],
              "zumek qa_server_coins|coins_diff 3 + GetServerDiffCoins 0 =  coins_diff_offline = 3");
    // Searches for the plain and the encrypted form, because either one would give the token away
    // in the log.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("ann-token"), std::string::npos) << line;
        EXPECT_EQ(line.find(ZintrelClient::Encrypt("ann-token")), std::string::npos) << line;
    }
}

TEST_F(ZintrelClientTest, DeferredWithoutNetworkUserOrToken) {
    startServer();
    struct Case {
        const char* name;
        bool online;
        const char* user;
        bool isNew;
        const char* token;
    };
    // Each case takes away one condition for sending: the connection, the user or the token.
    for (const Case& c :
         {Case{"offline", false, "ann", true, "ann-token"}, Case{"no user", true, "", false, "ann-token"},
          Case{"no token", true, "ann", true, ""}}) {
        // Cleared for every case, so the 4 found afterwards comes from this call alone and not
        // from the case before.
        client()->SetServerDiffCoins(0);
        client()->SetIsNewUserOnServer(c.isNew);
        logIn(c.user, c.token);
        // Comes after logIn(), which would otherwise turn the connection back on and undo the
        // offline case.
        ZintrelClient::SetHasInternetConnection(c.online);
        std::optional<fbEErrorCode> code;
        client()->ziUpdateServerData(
            {}, 0, 4, [&](const ziUpdateData&, const fbEErrorCode& got) { code = got; }, 0);
        EXPECT_EQ(code, FB_ERROR_FAILURE) << c.name;
        EXPECT_EQ(client()->GetServerDiffCoins(), 4) << c.name;
    }
    settle();
    // Only the marker of settle() reached the server, so none of the three deferred updates was
    // sent.
    EXPECT_EQ(requestPaths(), std::vector<std::string>{"/geo"});
}

TEST_F(ZintrelClientTest, AnAnswerWithoutCoinsOrAValidUserKeepsTheWalletAndUser) {
    int answers = 0;
    std::vector<std::string> headers;
    // The route goes in before startServer() and answers updateUser itself: first without coins,
    // then with negative coins and "../x" as the user.
    prepareServer().http().Post(R"(/1.1/\d+/updateUser)", [&](const httplib::Request& in,
                                                              httplib::Response& out) {
        // The server keeps the encoding label under another name; curl labels the body a form.
        for (const char* name : {"X-Original-Content-Encoding", "Content-Type", "HTTPS-QUORVIX-AUTH"})
            headers.push_back(in.get_header_value(name));
        out.set_content(++answers == 1 ? R"({"fbid":"ann","legal":true})" : R"({"fbid":"../x","coins":-5})",
                        "application/json");
    });
    startServer();
    logIn("ann", "ann-token");
    client()->SetIsNewUserOnServer(false);
    Wallet::getInstance()->SetCoinsCount(44);
    for (int i = 0; i < 2; ++i) {
        std::optional<fbEErrorCode> code;
        client()->ziUpdateServerData(
            {}, 0, 0, [&](const ziUpdateData&, const fbEErrorCode& got) { code = got; }, 0);
        // Waiting for each answer keeps the requests one after the other, so the handler's counter
        // and list are used by one request at a time and the rounds meet the two answers in order.
        ASSERT_TRUE(stepUntil([&] { return code.has_value(); }));
        // Both answers count as successes even though nothing in them changes the wallet's 44.
        EXPECT_EQ(code, FB_ERROR_SUCCESS);
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 44);
    }
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "ann");
    EXPECT_EQ(client()->GetLastLoggedUser(), "ann");
    // Two requests with three header names each; entries 0 to 2 belong to the first request.
    ASSERT_EQ(headers.size(), 6u);
    EXPECT_EQ(headers[0], "deflate");
    EXPECT_EQ(headers[1], "application/x-www-form-urlencoded") << "no JSON label";
    EXPECT_EQ(headers[2], "") << "no auth header";
}

TEST_F(ZintrelClientTest, FinishedLevelsGoToTheServerAndAFailureRunsAFullComparisonNext) {
    installLevels(emptyLevels(5));
    startServer();
    logIn("ann", "ann-token");
    annKnown();
    // The arguments are mode, level, stars and score, so this uploads level 0 with 2 stars and 900
    // points.
    client()->updateSpecificLevelOnServer(0, 0, 2, 900);
    settle();
    EXPECT_FALSE(client()->GetFullComparisonPending());

    ZintrelClient::SetHasInternetConnection(false);
    // This result is never sent by itself. The pending flag makes the next upload compare all
    // levels instead.
    client()->updateSpecificLevelOnServer(0, 1, 1, 100);
    EXPECT_TRUE(client()->GetFullComparisonPending()) << "deferred: still pending";
    ZintrelClient::SetHasInternetConnection(true);
    // The comparison reads the device's records and not the arguments of the failed call, so level
    // 1 has to be stored there to be found.
    members()->SetLevelsStars(1, 1);
    members()->SetLevelsScores(1, 100);
    members()->SetUserGreatestLevel(3);
    client()->updateSpecificLevelOnServer(0, 1, 1, 100);
    settle();
    // Two rounds are needed: the first brings the server's level list, the second answers the
    // upload which that list gives rise to.
    settle();
    const std::vector<std::string> paths = requestPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), game("getListLevelStars")), 1);
    EXPECT_FALSE(client()->GetFullComparisonPending()) << "the upload of the comparison carried results";
    // Held to the end of the test, so nothing below may wait for a server answer: a handler
    // needing the mutex could not finish.
    std::lock_guard<std::mutex> lock(server_->mutex());
    const auto results = server_->store().results("ann");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].score, 900);
    EXPECT_EQ(results[1].level, 1);
    EXPECT_EQ(results[1].stars, 1);

    client()->updateSpecificLevelOnServer(3, 1, 1, 1);
    EXPECT_FALSE(client()->GetFullComparisonPending()) << "event modes are not synchronised";
}

TEST_F(ZintrelClientTest, FullComparisonReportsItsOutcome) {
    installLevels(emptyLevels(5));
    startServer();
    std::optional<fbEErrorCode> code;
    // With no user the outcome is reported inside the call, so no stepping is needed.
    client()->compareAndUpdateAllLevels(0, [&](const fbEErrorCode& got) { code = got; });
    EXPECT_EQ(code, FB_ERROR_FETCH_FAILED) << "no user";

    logIn("ann", "ann-token");
    {
        std::lock_guard<std::mutex> lock(server_->mutex());
        // Gives the server a result for level 2, 3 stars and 800 points, which the device lacks.
        server_->store().keepBest("ann", 2, 3, 800);
    }
    // The first run copies level 2 to the device and reports success. The second finds both sides
    // equal and reports that nothing changed.
    for (const fbEErrorCode expected : {FB_ERROR_SUCCESS, FB_ERROR_NOTHING_CHANGED}) {
        // Cleared so that stepUntil() waits for this run's code instead of ending at once on the
        // previous one.
        code.reset();
        client()->compareAndUpdateAllLevels(0, [&](const fbEErrorCode& got) { code = got; });
        ASSERT_TRUE(stepUntil([&] { return code.has_value(); }));
        EXPECT_EQ(code, expected);
    }
    EXPECT_EQ(members()->GetLevelsStars(2), 3);
}

// Calls the merge directly with a made-up server list. No server is started, so the upload list it
// returns is inspected and not sent.
class MergeTest : public ZintrelClientTest {
protected:
    void SetUp() override {
        // Must come first: the base set-up destroys SharedMembers, and with it any progress set
        // earlier.
        ZintrelClientTest::SetUp();
        installLevels(emptyLevels(6));
        members()->SetUserGreatestLevel(4);
    }
    // Merges in mode 0, the mode in which levels are synchronised.
    std::vector<ziSLevelData> merge(std::vector<ziSLevelData> server) {
        return client()->getLevelsToUpdateOnServer(0, ziSMyLevelsData{std::move(server), 0, 0});
    }
    // The recorded results, one "level_<number>_<stars>_<score>/" entry after another:
    // "level_1_2_900/" is level 1 with 2 stars and 900 points.
    static std::string results() { return FBUserDefault::getInstance()->getFirstLoadLevelStarsAndScores(); }
};

TEST_F(MergeTest, EachSideTakesTheOthersBetterCounts) {
    FBUserDefault::getInstance()->setFirstLoadLevelStarsAndScores("level_1_2_900/");
    members()->SetLevelsStars(1, 2);
    members()->SetLevelsScores(1, 900);
    // Level 2 gets stars but no score, which shows up as -1 in the upload.
    members()->SetLevelsStars(2, 1);
    members()->SetLevelsStars(3, 3);
    members()->SetLevelsScores(3, 50);

    // Level 1 is 2 stars and 900 here against 3 and 800 there, so stars and score are merged
    // separately to 3 and 900. Level 3 is better here in both, 3 and 50 against 1 and 40, so it is
    // uploaded. The server has no level 2 at all.
    const auto upload = merge({{1, 3, 800}, {3, 1, 40}});
    EXPECT_EQ(members()->GetLevelsStars(1), 3);
    EXPECT_EQ(members()->GetLevelsScores(1), 900);
    EXPECT_EQ(results(), "level_1_2_900/level_1_3_800/") << "appended to what was there";
    EXPECT_TRUE(client()->GetLocalLevelsChanged());
    EXPECT_EQ(upload, (std::vector<ziSLevelData>{{2, 1, -1}, {3, 3, 50}}))
        << "the unknown level first, then the server's worse one; level 1's better score waits";
}

TEST_F(MergeTest, ServerStarsAboveThreeAndZeroScoresNeverWin) {
    members()->SetLevelsStars(0, 1);
    members()->SetLevelsScores(0, 10);
    // A star count of 9 is out of range and the score is 0, so neither replaces the device's 1
    // star and 10 points, and no result is recorded.
    const auto upload = merge({{0, 9, 0}});
    EXPECT_EQ(members()->GetLevelsStars(0), 1);
    EXPECT_EQ(results(), "");
    EXPECT_FALSE(client()->GetLocalLevelsChanged());
    EXPECT_EQ(upload, (std::vector<ziSLevelData>{{0, 1, 10}}))
        << "9 stars never win; the device's score is better";
    EXPECT_TRUE(client()->getLevelsToUpdateOnServer(1, ziSMyLevelsData{{{0, 3, 99}}, 0, 0}).empty());
    EXPECT_EQ(members()->GetLevelsStars(0), 1) << "arcade merges nothing";
}

class TicketsTest : public ZintrelClientTest {
protected:
    // Serves `answers` in turn for "/b1.0/tickets" and records the bodies sent to "/b1.0/served".
    void canned(std::vector<std::string> answers) {
        httplib::Server& http = prepareServer().http();
        // The list is copied into the handler, which outlives this call. Requests beyond the last
        // answer get that answer again, so with two answers the third request also takes index 1.
        // The list must not be empty.
        http.Post("/b1.0/tickets", [this, answers](const httplib::Request&, httplib::Response& out) {
            out.set_content(answers.at(std::min(asked++, answers.size() - 1)), "application/json");
        });
        http.Post("/b1.0/served", [this](const httplib::Request& in, httplib::Response& out) {
            std::lock_guard<std::mutex> lock(mutex);
            acks.push_back(in.body);
            out.set_content("{}", "application/json");
        });
        startServer();
    }
    // Fetches once and returns the tickets offered to `accept`, as "id:key=value". The second
    // settle() lets the acknowledgement, sent only after the tickets have arrived, reach the
    // server too.
    std::vector<std::string> run(const std::function<bool(const csTicket&)>& accept) {
        std::vector<std::string> seen;
        client()->csGetTickets([&](const csTicket& ticket) {
            seen.push_back(ticket._id + ":" + ticket.key + "=" + ticket.value);
            return accept(ticket);
        });
        settle();
        settle();
        return seen;
    }
    // Shared with the server's handlers, which is why the counter is atomic and the list has a
    // mutex. The base tear-down stops the server before these members go away.
    std::atomic<size_t> asked{0};
    std::mutex mutex;
    std::vector<std::string> acks;
};

TEST_F(TicketsTest, AppliedOnceAcknowledgedEveryTime) {
    const std::string two =
        R"({"tickets":[{"_id":"t1","key":"add_coins","value":"50"},{"_id":"t2","key":"odd","value":"1"}]})";
    canned({two, two});
    store()->setStringForKey("customer_id", "c1");
    EXPECT_EQ(run([](const csTicket& t) { return t.key == "add_coins"; }),
              (std::vector<std::string>{"t1:add_coins=50", "t2:odd=1"}));
    // The same two tickets are served again. t1 was accepted, so it is acknowledged again without
    // being offered; t2 was refused, so it is offered again and never acknowledged.
    EXPECT_EQ(run([](const csTicket& t) { return t.key == "add_coins"; }),
              std::vector<std::string>{"t2:odd=1"})
        << "the applied ticket whose ack was lost is not applied again";
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(acks, (std::vector<std::string>{R"({"tickets":["t1"]})", R"({"tickets":["t1"]})"}));
}

TEST_F(TicketsTest, NoAcknowledgementWhenNoneIsAccepted) {
    // t2 has no value and is not even offered. t1 is offered and refused, which leaves nothing to
    // acknowledge.
    canned({R"({"tickets":[{"_id":"t1","key":"k","value":"1"},{"_id":"t2","key":"k"}]})"});
    EXPECT_EQ(run([](const csTicket&) { return false; }), std::vector<std::string>{"t1:k=1"});
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(acks.empty());
}

TEST_F(TicketsTest, TheServiceAssignsAnIdThenServesItsTickets) {
    startServer();
    // No customer id is stored yet, so this run only obtains one. The ticket below can be added
    // only once that id is known.
    EXPECT_TRUE(run([](const csTicket&) { return true; }).empty());
    const std::string customer = client()->getCustomerIdentifier();
    ASSERT_FALSE(customer.empty());
    {
        std::lock_guard<std::mutex> lock(server_->mutex());
        server_->store().addTicket(customer, "add_coins", "50");
    }
    int paid = 0;
    for (int run_ = 0; run_ < 2; ++run_) {
        run([&](const csTicket& ticket) {
            paid += std::stoi(ticket.value);
            return true;
        });
    }
    // The second run pays nothing more; paying the ticket twice would give 100.
    EXPECT_EQ(paid, 50);
    std::lock_guard<std::mutex> lock(server_->mutex());
    EXPECT_TRUE(server_->store().allTickets().at(0).served);
}

class TimeTest : public ZintrelClientTest {
protected:
    void TearDown() override {
        if (oldTz_)
            setenv("TZ", oldTz_->c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library take up the changed TZ.
        tzset();
        ZintrelClientTest::TearDown();
    }
    void zone(const char* tz) {
        // A flag of its own is needed because an unset TZ leaves oldTz_ empty even after saving.
        // Without it a second zone() would record the test's own zone as the old one.
        if (!saved_) {
            saved_ = true;
            if (const char* old = std::getenv("TZ"))
                oldTz_ = old;
        }
        setenv("TZ", tz, 1);
        tzset();
    }
    // Turns a callback request into a plain return value. The caller names T and the request type
    // is deduced; a request that is not answered in time fails the test and yields T's default.
    template <typename T, typename Ask>
    T ask(Ask ask) {
        std::optional<T> got;
        ask([&](T value) { got = value; });
        EXPECT_TRUE(stepUntil([&] { return got.has_value(); }));
        return got.value_or(T{});
    }
    unsigned long long serviceTime() {
        return ask<unsigned long long>([](auto cb) { client()->ziGetServerTimeNoEncryption(cb); });
    }
    std::string geo() {
        return ask<std::string>([](auto cb) { client()->ziGetServerGeoLocation(cb); });
    }
    std::string country() {
        return ask<std::string>([](auto cb) {
            // The explicit function type picks the overload that delivers an eng::String. Its text
            // is read within the callback.
            client()->ziGetServerGeoLocation(
                std::function<void(eng::String*)>([cb](eng::String* s) { cb(s->getString()); }));
        });
    }
    bool saved_ = false;
    std::optional<std::string> oldTz_;
};

TEST_F(TimeTest, AnswersOfTheServiceAndTheGameServer) {
    localserver::LocalServer::Options options;
    options.clockSeconds = 1767603600;
    prepareServer(options);
    startServer();
    const unsigned long long now = serviceTime();
    // The clock is set in seconds and answered in milliseconds, hence the three extra zeros. The
    // window is 60 seconds wide because the clock may move on before the request.
    EXPECT_GE(now, 1767603600000ULL);
    EXPECT_LT(now, 1767603660000ULL);
    const unsigned long long game = ask<unsigned long long>([](auto cb) { client()->ziGetServerTime(cb); });
    EXPECT_GE(game, now);
    EXPECT_EQ(geo(), "[US],[CA],[]");
    // The first bracketed entry of "[US],[CA],[]".
    EXPECT_EQ(country(), "US");
}

TEST_F(TimeTest, EveryFailureHasItsDefault) {
    localserver::LocalServer::Options options;
    options.settings.authValue = std::string(27, 'z');
    options.geo = "an error";
    prepareServer(options);
    startServer();
    // The client's auth value differs from the server's now.
    OnlineSettings settings = OnlineSettings::get();
    settings.authValue = std::string(27, 'y');
    // The unnamed stream is closed at the end of this statement, so the file is complete when
    // useFile() reads it. This has to follow startServer(), which installs settings that match the
    // server.
    std::ofstream(tempDir() + "/other.json") << settings.toJson();
    ASSERT_TRUE(OnlineSettings::useFile(tempDir() + "/other.json"));
    EXPECT_EQ(serviceTime(), 0u) << "auth header missing";
    EXPECT_EQ(geo(), "Error");
    // The two forms of the geo request report the same failure with different texts.
    EXPECT_EQ(country(), "error_null");

    eng::HttpClient::getInstance()->setTransport(nullptr);
    EXPECT_EQ(serviceTime(), 0u) << "empty";
    EXPECT_EQ(ask<unsigned long long>([](auto cb) { client()->ziGetServerTime(cb); }), 0u);
}

TEST_F(TimeTest, ZoneOffsetIncludesSummerTimeAndIsKept) {
    // POSIX zone names count westwards, so UTC-2 lies two hours ahead of UTC: 2 * 3600 * 1000 =
    // 7200000 ms.
    zone("UTC-2");
    EXPECT_EQ(client()->getTimeZoneDiff(), 7200000);
    EXPECT_EQ(store()->getIntegerForKey("time_zone"), 7200000);
    zone("UTC+5");
    EXPECT_EQ(client()->getTimeZoneDiff(), 7200000) << "computed once";

    // One hour ahead of UTC in winter and two in summer, from the last Sunday of March to the last
    // Sunday of October.
    zone("CET-1CEST,M3.5.0,M10.5.0/3");
    eng::Clock::set(1783000000000LL);  // July 2026
    // -1 means not computed yet. Without it the offset kept from before would be returned whatever
    // the clock says.
    client()->setTimeZone(-1);
    EXPECT_EQ(client()->getTimeZoneDiff(), 7200000);
    eng::Clock::set(kStartMillis);  // January
    client()->setTimeZone(-1);
    EXPECT_EQ(client()->getTimeZoneDiff(), 3600000);
}

}  // namespace
