/*
 * Exercises ZintrelClient's social calls with scripted replies from a local server that plays both
 * the graph service and the game server. A test sets replies by path, starts a call through
 * helpers such as profile, code or highScores, and then checks the result and the requests the
 * server saw. Profile replies go through RequestWrapper's cache, so a test that changes a profile
 * it has already fetched must clear the cache first. Parsing rules are also checked directly on
 * ZintrelAnswers, and the request dialog goes through the substitute host.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ServerApi.h"
#include "app/JsonConverter.h"
#include "board/SharedMembers.h"
#include "engine/values/Dictionary.h"
#include "host/substitute/SubstituteHost.h"
#include "online/OnlineSettings.h"
#include "online/RequestWrapper.h"
#include "online/ZintrelAnswers.h"
#include "online/ZintrelClient.h"
#include "online/support/GraphTest.h"

namespace {

using SocialGraphTest = GraphTest;

const char* const kFacebook = "plinvaro/zirir/outsource/Facebook";

ZintrelClient* client() {
    return ZintrelClient::getInstance();
}

eng::Dictionary* json(const std::string& text) {
    return JsonConverter::dictionaryFrom(text);
}

TEST_F(SocialGraphTest, ProfileErrorsGiveTheirCodesAndAnEmptyProfile) {
    // The subcode alone picks the result: the second and third cases carry no type or code and
    // still map to their own values. An unlisted number such as 999, or 463 written as text, falls
    // back to the general failure.
    const struct {
        const char* reply;
        fbEErrorCode code;
    } cases[] = {
        {R"({"error":{"type":"OAuthException","code":190,"error_subcode":463}})", FB_ERROR_SUBCODE_463},
        {R"({"error":{"error_subcode":458}})", FB_ERROR_SUBCODE_458},
        {R"({"error":{"error_subcode":467}})", FB_ERROR_SUBCODE_467},
        {R"({"error":{"error_subcode":999}})", FB_ERROR_FAILURE},
        {R"({"error":{"error_subcode":"463"}})", FB_ERROR_FAILURE},
        {"", FB_ERROR_FAILURE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The cases share one URL and error replies are cached as well, so without this the first
        // reply would answer the later cases.
        RequestWrapper::cached.clear();
        reply("me", c.reply);
        const auto [info, result] = profile("me");
        EXPECT_EQ(result, c.code);
        EXPECT_EQ(info.id, "");
    }
}

TEST_F(SocialGraphTest, ProfileReadsItsFieldsAndOnlyTheOwnNamesThePlayer) {
    // Matching is exact and case-sensitive: "male" gives 0 and "female" 1, while "Male", a number
    // or a missing field gives 2.
    const struct {
        const char* gender;
        int expected;
    } genders[] = {{R"("male")", 0}, {R"("female")", 1}, {R"("Male")", 2}, {"3", 2}};
    for (const auto& g : genders) {
        SCOPED_TRACE(g.gender);
        const fbSBasicUserInfo info =
            ZintrelAnswers::graphProfile(json(std::string(R"({"id":"7","gender":)") + g.gender + "}"));
        EXPECT_EQ(info.gender, g.expected);
    }
    EXPECT_EQ(ZintrelAnswers::graphProfile(json(R"({"id":"7"})")).gender, 2) << "no gender";

    reply("ben", R"({"id":"ben","name":"Ben Brown","first_name":"Ben"})");
    EXPECT_EQ(profile("ben").first.first_name, "Ben");
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->playerName, "Me") << "a friend's profile";
    // This reply has no first_name, so the player's name is the first word of name: "Ann Lee"
    // gives "Ann". The friend's profile above did have a first_name and still left playerName
    // unchanged.
    reply("me", R"({"id":"ann","name":"Ann Lee","locale":"en_GB","username":"annl","last_name":"Lee"})");
    const auto [me, result] = profile("me");
    EXPECT_EQ(result, FB_ERROR_SUCCESS);
    EXPECT_EQ(me.id, "ann");
    EXPECT_EQ(me.locale, "en_GB");
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->playerName, "Ann");
}

TEST_F(SocialGraphTest, OneRequestForTwoProfileCallsAndTheTokenIsEncoded) {
    reply("me", R"({"id":"ann"})");
    profile("me");
    profile("me");
    const auto requests = seen();
    ASSERT_EQ(requests.size(), 1u);
    // The token holds a space, a slash and a plus. A plus sent raw in a query would be decoded as
    // a space, so seeing it intact shows that it was encoded.
    EXPECT_EQ(requests[0].target, "/graph/me?access_token=ann token/+") << "decoded by the server as sent";
}

TEST_F(SocialGraphTest, IdsFailingTheRuleNeverReachAUrl) {
    // Ids become part of the URL path, so a slash, a space or a question mark could point the
    // request at something else. Such ids fail locally through the normal callback.
    for (const std::string id : {"me/permissions", "../x", "1 2", "", "a?b=c"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(profile(id).second, FB_ERROR_FAILURE);
        EXPECT_EQ(code([&](auto done) { client()->fbDeleteRequest(id, done); }), FB_ERROR_FAILURE);
        // Assigning the sprite pointer converts it to bool: false means the callback ran with
        // null, while an empty optional would mean it did not run.
        std::optional<bool> picture;
        client()->fbGetFriendProfileImage(id, FB_IMAGE_SQUARE, [&picture](eng::Sprite* s) { picture = s; });
        EXPECT_EQ(picture, false) << "called back at once";
    }
    // One bad id refuses the whole batch, "12" included. The batch rule is also narrower than the
    // profile rule, since a name-like id such as "ben" is accepted for a profile.
    EXPECT_EQ(code([&](auto done) {
                  client()->fbDeleteBatchRequest({"12", "ann"}, done);
              }),
              FB_ERROR_FAILURE);
    // Gives a request that was sent by mistake time to arrive before the list is checked.
    settle();
    EXPECT_TRUE(seen().empty());
}

TEST_F(SocialGraphTest, PlayingFriendsAreTheFirstHundredFromTheSeamPath) {
    std::string data;
    // The 150 friends are numbered f0 to f149, so a list cut at 100 has to end with f99.
    for (int i = 0; i < 150; ++i)
        data += (i ? "," : "") + std::string(R"({"id":"f)") + std::to_string(i) + R"("})";
    reply("/v2.2/me/friends", R"({"data":[)" + data + "]}");
    std::optional<std::vector<fbSFriendsList>> friends;
    client()->fbGetPlayingFriends([&friends](const std::vector<fbSFriendsList>& list) { friends = list; });
    ASSERT_TRUE(stepUntil([&] { return friends.has_value(); }));
    ASSERT_EQ(friends->size(), 100u);
    EXPECT_EQ(friends->back().id, "f99");
    EXPECT_EQ(friends->front().name, "");
    ASSERT_EQ(seen().size(), 1u);
    // The friends path starts with its own slash and is appended to the graph base as it stands,
    // which gives the double slash. The reply above is registered under the same path, slash
    // included.
    EXPECT_TRUE(seen()[0].target.starts_with("/graph//v2.2/me/friends?access_token=")) << seen()[0].target;
}

TEST_F(SocialGraphTest, RequestsKeepOnlyWholeElements) {
    // Elements 1, 4 and 5 survive. A missing "object" is allowed, as in 4 and 5, but one that is
    // present needs an "id", so 3 is dropped. A missing "to" just leaves its fields empty.
    const auto requests = ZintrelAnswers::graphRequests(json(R"({"data":[
        {"id":"1","from":{"id":"ben","name":"Bartholomewxxxxx Brown"},"to":{"id":"ann","name":"Ann"},
         "data":"d","action_type":"askfor","object":{"id":"o1"}},
        {"id":"2","to":{"id":"ann"}},
        {"id":"","from":{"id":"fa","name":"Fa"}},
        {"id":"3","from":{"id":"cy"},"object":{"title":"no id"}},
        {"id":"4","from":{"id":"di","name":"Di"}},
        {"id":"5","from":{"id":"ed","name":"Ed"},"action_type":"gift"}]})"));
    ASSERT_EQ(requests.size(), 3u) << "no \"from\", an empty id, an \"object\" without \"id\": skipped";
    // The first word of the name is taken and then cut: "Bartholomewxxxxx" becomes the ten letters
    // "Bartholome".
    EXPECT_EQ(requests[0].fromFirstName, "Bartholome") << "at most 10 letters";
    EXPECT_EQ(requests[0].toName, "Ann");
    EXPECT_EQ(requests[0].objectId, "o1");
    // "askfor" maps to 2; a missing action type and the unlisted text "gift" both end up as 3.
    EXPECT_EQ(requests[0].action_type, 2);
    EXPECT_EQ(requests[1].fromFirstName, "Di");
    EXPECT_EQ(requests[1].toId, "");
    EXPECT_EQ(requests[1].action_type, 3) << "no action_type";
    EXPECT_EQ(requests[2].action_type, 3) << "another text";
}

TEST_F(SocialGraphTest, DeletesAndPostsCountOnlyARealAnswer) {
    // A single delete succeeds only on the exact text "true". The batch delete and the feed post
    // share a looser rule, a reply that is not empty and has no "error" key, so "True" is a
    // failure for the first and a success for the other two. An empty error object still counts as
    // an error.
    const struct {
        const char* answer;
        fbEErrorCode remove;
        fbEErrorCode post;
    } cases[] = {
        {"true", FB_ERROR_SUCCESS, FB_ERROR_SUCCESS},
        {"True", FB_ERROR_FAILURE, FB_ERROR_SUCCESS},
        {"", FB_ERROR_FAILURE, FB_ERROR_FAILURE},
        {R"({"error":{}})", FB_ERROR_FAILURE, FB_ERROR_FAILURE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        reply("123_456", c.answer);
        reply("", c.answer);
        reply("me/feed", c.answer);
        EXPECT_EQ(code([](auto done) { client()->fbDeleteRequest("123_456", done); }), c.remove);
        EXPECT_EQ(code([](auto done) { client()->fbDeleteBatchRequest({"1"}, done); }), c.post);
        EXPECT_EQ(code([](auto done) {
                      client()->fbUploadFeed({"l", "p", "n&x=1", "c", "d", "m"}, done);
                  }),
                  c.post);
    }
    const std::vector<Seen> requests = seen();
    // Each case sends a delete, a batch and a feed post in that order, so indexes 0 and 2 are the
    // delete and the feed post of the first case.
    EXPECT_EQ(requests[0].method, "DELETE");
    EXPECT_EQ(requests[0].target, "/graph/123_456?access_token=ann token/+");
    // The fields go out in a different order from the arguments, which are link, picture, name,
    // caption, description and message. Encoding turns "n&x=1" into "n%26x%3D1", so it stays one
    // value.
    EXPECT_EQ(requests[2].body, "caption=c&message=m&description=d&name=n%26x%3D1&picture=p&link=l")
        << "a value cannot add a field";
}

TEST_F(SocialGraphTest, TheBatchListsOneDeleteItemPerId) {
    reply("", "[]");
    code([](auto done) { client()->fbDeleteBatchRequest({"11", "22"}, done); });
    // An empty id list is not treated as an error: a batch is still posted, with [] as its
    // content.
    code([](auto done) { client()->fbDeleteBatchRequest({}, done); });
    const std::vector<Seen> requests = seen();
    ASSERT_EQ(requests.size(), 2u);
    const std::string token = ZintrelClient::urlEncode("ann token/+");
    // The token is encoded twice inside the batch, once for each relative_url and again with the
    // JSON text around it, so a % from the first pass becomes %25. The server undoes one layer on
    // reading the form, and the other belongs to the inner URL.
    EXPECT_EQ(requests[0].body,
              "access_token=" + token + "&batch=" +
                  ZintrelClient::urlEncode(R"([{"method":"DELETE","relative_url":"11?access_token=)" + token +
                                           R"("},{"method":"DELETE","relative_url":"22?access_token=)" +
                                           token + R"("}])"));
    EXPECT_EQ(requests[1].body, "access_token=" + token + "&batch=" + ZintrelClient::urlEncode("[]"));
}

TEST_F(SocialGraphTest, TheRequestDialogGetsListTextsAndTimesOut) {
    std::optional<fbEErrorCode> result;
    client()->fbSendRequestToFriends("t", "m", "d", FB_REQUEST_SEND, "o", FB_FILTER_APP_USERS, {},
                                     {"ben", "cy"},
                                     [&result](const fbSSendRequest&, const fbEErrorCode& c) { result = c; });
    const auto calls = host().callsTo(kFacebook, "SendRequest");
    ASSERT_EQ(calls.size(), 1u);
    std::vector<std::string> texts;
    for (const host::HostValue& value : calls[0].arguments) texts.push_back(std::get<std::string>(value));
    // The host takes text only, so the enum values become words and the lists become bracketed
    // text without quotes: {"ben", "cy"} turns into "[ben,cy]" and an empty list into "[]".
    EXPECT_EQ(texts, (std::vector<std::string>{"t", "m", "d", "send", "o", "app_users", "[]", "[ben,cy]"}));
    EXPECT_TRUE(client()->isRunningSceneBlocked());
    // 60 * 15 + 2 is 902 steps without an answer from the host, enough for the wait to end and the
    // scene block to be lifted.
    step(60 * 15 + 2);
    EXPECT_EQ(result, FB_ERROR_FAILURE) << "no answer: a time-out, not a blocked game";
    EXPECT_FALSE(client()->isRunningSceneBlocked());

    fbSSendRequest sent;
    client()->fbSendRequestToFriends("t", "m", "d", FB_REQUEST_TURN, "o", FB_FILTER_NONE, {"ben"}, {},
                                     [&](const fbSSendRequest& r, const fbEErrorCode& c) {
                                         result = c;
                                         sent = r;
                                     });
    // Plays the host's answer to the second dialog. The callback's result is read after one more
    // step, and the request id and recipients are passed through as received.
    client()->OnFBRequestResult(true, {{"ben"}, "req1"});
    step();
    EXPECT_EQ(result, FB_ERROR_SUCCESS);
    EXPECT_EQ(sent.requestId, "req1");
    EXPECT_EQ(sent.recipients, std::vector<std::string>{"ben"});
}

TEST_F(SocialGraphTest, NoPlayingFriendsSendNothingToTheGameServer) {
    // With nobody to ask about, the callback must still come, with an empty list, or the caller
    // would wait forever.
    reply("/v2.2/me/friends", R"({"data":[]})");
    std::optional<size_t> levels;
    client()->ziGetFriendsLevels(
        [&levels](const std::vector<ziSFriendsLevels>& list) { levels = list.size(); }, "/");
    ASSERT_TRUE(stepUntil([&] { return levels.has_value(); }));
    EXPECT_EQ(levels, 0u);

    // The profile request itself succeeds here, but its id is empty, so there is neither an own id
    // nor a friend to put into a score request.
    reply("me", R"({"id":""})");
    EXPECT_TRUE(highScores(3).empty()) << "no own id and no friends: nothing to ask";
    settle();
    EXPECT_TRUE(gameBodies().empty());
}

TEST_F(SocialGraphTest, FriendsLevelsAndScoresAskForTheFriendsIds) {
    // The friend in the middle has an empty id, to show how the two game server requests below
    // treat it.
    reply("/v2.2/me/friends", R"({"data":[{"id":"ben","name":"Ben"},{"id":""},{"id":"cy"}]})");
    gameReply(R"({"data":[{"fbid":"ben","level":4}]})");
    std::optional<std::vector<ziSFriendsLevels>> levels;
    client()->ziGetFriendsLevels([&levels](const std::vector<ziSFriendsLevels>& list) { levels = list; },
                                 "/");
    ASSERT_TRUE(stepUntil([&] { return levels.has_value(); }));
    ASSERT_EQ(levels->size(), 1u);
    EXPECT_EQ(levels->at(0).level, 4);

    reply("me", R"({"id":""})");
    gameReply(R"({"data":[{"fbid":"ben","name":"Ben","score":70}]})");
    const auto scores = highScores(0);
    ASSERT_EQ(scores.size(), 1u);
    // The log text is built from the score table the client kept from the highScores call just
    // made, so it depends on that order.
    EXPECT_EQ(client()->GetScoresLogText(), " ID = ben Name = Ben Score = 70");
    const std::vector<std::string> bodies = gameBodies();
    ASSERT_EQ(bodies.size(), 2u);
    // The levels request passes the friends' ids on as they came, the empty one included. The
    // score request filters them, so "ben", "", "cy" is sent as "ben", "cy".
    EXPECT_EQ(bodies[0], R"({"fbid":["ben","","cy"]})");
    EXPECT_EQ(bodies[1], R"({"level":0,"from":0,"to":20,"friends":["ben","cy"]})") << "no empty own id";

    reply("me", R"({"error":{}})");
    // The earlier own profile is still cached and would hide the error reply. With it gone the
    // lookup fails, and the body count staying at 2 shows that no score request follows.
    RequestWrapper::cached.clear();
    EXPECT_TRUE(highScores(0).empty()) << "no own profile";
    EXPECT_EQ(gameBodies().size(), 2u);
}

TEST_F(SocialGraphTest, ScoreTablesPutThePlayerBeforeEqualScoresAndDropRepeats) {
    using Table = std::vector<ziSFriendsScoreForLevel>;
    const auto ids = [](const Table& table) {
        std::string text;
        for (const auto& row : table) text += row.id + " ";
        return text;
    };
    // The player's row moves ahead of rows with the same score but not past a higher one: 70, 50,
    // 50 with ann last becomes a, ann, b. The third table has no id "ann", so its row is
    // recognised by the name "Me".
    const struct {
        Table table;
        const char* expected;
    } cases[] = {
        {{{"a", "A", 50}, {"b", "B", 50}, {"ann", "Ann", 50}}, "ann a b "},
        {{{"a", "A", 70}, {"ann", "Ann", 50}}, "a ann "},
        {{{"a", "A", 50}, {"x", "Me", 50}}, "x a "},
        {{{"a", "A", 70}, {"b", "B", 50}, {"ann", "Ann", 50}}, "a ann b "},
        {{}, ""},
    };
    // Taken by value because the table is reordered in place and the cases are const.
    for (auto c : cases) {
        ZintrelClient::ReOrderMeBeforeFriendIfWeHaveTheSameScore(c.table, "ann");
        EXPECT_EQ(ids(c.table), c.expected);
    }
    // The first row for an id stays and later ones go, without changing the order. As the scores
    // here fall from 5 to 1, a keeps 5 and loses 3, so a list sorted by score keeps the best
    // entry.
    Table repeats{{"a", "", 5}, {"b", "", 4}, {"a", "", 3}, {"c", "", 2}, {"b", "", 1}};
    ZintrelClient::RemoveFbFriendsDuplicates(repeats);
    EXPECT_EQ(ids(repeats), "a b c ");
    EXPECT_TRUE(ZintrelClient::FindIFUserExistBetweenFreinds(repeats, "c"));
    EXPECT_FALSE(ZintrelClient::FindIFUserExistBetweenFreinds({}, ""));
}

}  // namespace
