/*
 * Runs the client's friends, scores, pictures, app requests and feed calls against a local server,
 * so that requests and answers are checked together. The fixture starts the server and stores
 * ann's progress, and a test logs in as ann or ben. The answers come back through callbacks while
 * the test steps, so two helpers turn a request into a plain return value. The server's store is
 * touched directly under its mutex.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/SharedMembers.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "online/ZintrelClient.h"
#include "online/support/OnlineTest.h"

// The social side of the client against the local server's Graph and game server: what one side
// sends the other reads.
namespace {

class SocialOnServerTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        startServer();
        // The server is already running when its store is filled, so the writes are made under its
        // mutex, which is held to the end of `SetUp`.
        std::lock_guard<std::mutex> lock(server_->mutex());
        server_->store().applyUpdate("ann", 0);
        server_->store().keepBest("ann", 0, 3, 900);
        server_->store().keepBest("ann", 4, 1, 50);
    }
    ZintrelClient* client() { return ZintrelClient::getInstance(); }

    // Starts the request with a callback that copies the answer, then steps until it has arrived.
    // `T` cannot be deduced and has to be named by the caller. On a timeout the test is marked as
    // failed and an empty `T` is returned, so the caller's size checks must come before it indexes
    // the result.
    template <typename T, typename Request>
    T await(Request request) {
        std::optional<T> got;
        request([&got](const T& value) { got = value; });
        EXPECT_TRUE(stepUntil([&] { return got.has_value(); }));
        return got.value_or(T{});
    }
    // Does the same for requests that answer with a code alone. The fallback after a timeout is a
    // code that no test here expects, so it cannot pass for a success or a failure.
    fbEErrorCode code(const std::function<void(const ZintrelClient::CodeCallback&)>& request) {
        std::optional<fbEErrorCode> got;
        request([&got](const fbEErrorCode& c) { got = c; });
        EXPECT_TRUE(stepUntil([&] { return got.has_value(); }));
        return got.value_or(FB_ERROR_NOTHING_CHANGED);
    }
};

TEST_F(SocialOnServerTest, BensFriendsLevelsScoresAndProfile) {
    logIn("ben", "ben-token");
    const auto levels =
        await<std::vector<ziSFriendsLevels>>([&](auto done) { client()->ziGetFriendsLevels(done, ""); });
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].id, "ann");
    // The highest level stored for ann is index 4, and it is read back as 5. Her two stored
    // records would give 2 if they were merely counted.
    EXPECT_EQ(levels[0].level, 5);

    const auto scores = await<std::vector<ziSFriendsScoreForLevel>>(
        [&](auto done) { client()->ziGetFriendsHighScores(0, done, ""); });
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].id, "ann");
    EXPECT_EQ(scores[0].name, "Ann");
    EXPECT_EQ(scores[0].score, 900);
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->playerName, "Ben") << "the own profile names the player";

    const std::vector<std::string> paths = requestPaths();
    // Joins the paths with a space after each one. The search for `/graph/me ` then matches a path
    // that ends there, and not a longer one such as `/graph/me/picture`.
    const std::string all = [&] {
        std::string text;
        for (const std::string& path : paths) text += path + " ";
        return text;
    }();
    EXPECT_NE(all.find("/graph//v2.2/me/friends"), std::string::npos) << all;
    EXPECT_NE(all.find("/graph/me "), std::string::npos) << all;
}

TEST_F(SocialOnServerTest, PicturesDecodeAndAnExpiredTokenGivesItsCode) {
    logIn("ann", "ann-token");
    for (const std::string id : {"ben", "me"}) {
        SCOPED_TRACE(id);
        // A flag of its own marks the answer, because the sprite may be null. In that case the
        // width becomes -1 and the test fails on the size instead of waiting for a timeout.
        bool answered = false;
        int width = 0;
        client()->fbGetFriendProfileImage(id, fbEProfileImageType(2), [&](eng::Sprite* sprite) {
            answered = true;
            width = sprite ? sprite->getTexture()->getPixelsWide() : -1;
        });
        ASSERT_TRUE(stepUntil([&] { return answered; }));
        EXPECT_EQ(width, 100) << "normal";
    }
    {
        // The inner block releases the mutex before the next request, so the test does not hold it
        // while waiting for the server. The store knows tokens by their hash, hence the
        // `hashToken` call.
        std::lock_guard<std::mutex> lock(server_->mutex());
        server_->store().expire(localserver::ServerStore::hashToken("ann-token"), 458);
    }
    std::optional<fbEErrorCode> got;
    client()->fbGetBasicUserInfo("ben", [&](const fbSBasicUserInfo&, const fbEErrorCode& c) { got = c; });
    ASSERT_TRUE(stepUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, FB_ERROR_SUBCODE_458);
}

TEST_F(SocialOnServerTest, AppRequestsFeedAndDeletesAnswerSuccess) {
    std::string first, second;
    {
        std::lock_guard<std::mutex> lock(server_->mutex());
        // The returned ids are kept for the deletions below. The kind passed last is what the
        // client reads back: `send` becomes action type 1 and `askfor` becomes 2.
        first = server_->store().addAppRequest("ben", "ann", "a heart", "send");
        second = server_->store().addAppRequest("ben", "ann", "", "askfor");
    }
    logIn("ann", "ann-token");
    std::optional<std::vector<fbSRequest>> requests;
    client()->fbGetRequests([&](const std::vector<fbSRequest>& got, const fbEErrorCode& c) {
        EXPECT_EQ(c, FB_ERROR_SUCCESS);
        requests = got;
    });
    ASSERT_TRUE(stepUntil([&] { return requests.has_value(); }));
    ASSERT_EQ(requests->size(), 2u);
    EXPECT_EQ((*requests)[0].fromId, "ben");
    EXPECT_EQ((*requests)[0].fromFirstName, "Ben");
    EXPECT_EQ((*requests)[0].action_type, 1);
    EXPECT_EQ((*requests)[1].action_type, 2);

    EXPECT_EQ(code([&](auto done) { client()->fbDeleteRequest(first, done); }), FB_ERROR_SUCCESS);
    // Repeating the deletion shows that the first one really removed the request on the server.
    // The batch form is checked in the same way with the second id.
    EXPECT_EQ(code([&](auto done) { client()->fbDeleteRequest(first, done); }), FB_ERROR_FAILURE) << "gone";
    EXPECT_EQ(code([&](auto done) { client()->fbDeleteBatchRequest({second}, done); }), FB_ERROR_SUCCESS);
    EXPECT_EQ(code([&](auto done) { client()->fbDeleteBatchRequest({second}, done); }), FB_ERROR_FAILURE);
    EXPECT_EQ(code([&](auto done) {
                  // The address and the message contain `?`, `=` and `&`, which have a meaning of
                  // their own in a query, and one field is empty. The post has to succeed with
                  // them.
                  client()->fbUploadFeed({"https://x.test/a?b=c&d", "", "n", "c", "d", "hello & bye"}, done);
              }),
              FB_ERROR_SUCCESS);
}

}  // namespace
