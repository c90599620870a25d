/*
 * Checks how JSON answers from the game server are turned into plain structures. The readers take
 * a parsed dictionary and tolerate a wrong shape: a field of the wrong type falls back to a
 * default or causes its entry to be skipped. Some take a cap, which counts the elements read and
 * not those kept.
 */
#include "online/ZintrelAnswers.h"

#include <gtest/gtest.h>

#include "app/JsonConverter.h"
#include "engine/values/Dictionary.h"
#include "support/EngineTest.h"

namespace {

class ZintrelAnswersTest : public EngineTest {
protected:
    static eng::Dictionary* json(const std::string& text) { return JsonConverter::dictionaryFrom(text); }
};

TEST_F(ZintrelAnswersTest, LevelStarsKeepsWholeEntriesInTheLoadedSet) {
    // Of the seven elements, l 0 and l 3 survive. The last one, l 4, is well formed and is missing
    // only because the cap of 6 counts the skipped elements too.
    const auto read = ZintrelAnswers::levelStars(
        json(R"({"data":{"r":4,"coin":55.9,"score":[{"l":0,"t":3,"c":900},{"l":1,"t":2},{"l":7,"t":1,"c":5},
            {"l":-1,"t":1,"c":5},{"l":2,"t":"3","c":1},{"l":3,"t":1,"c":10},{"l":4,"t":1,"c":1}]}})"),
        6);
    EXPECT_EQ(read.r, 4);
    EXPECT_EQ(read.coin, 55) << "numbers are truncated";
    ASSERT_EQ(read.scores.size(), 2u) << "no \"c\", outside the set, a wrong type: skipped; 6 elements read";
    EXPECT_EQ(read.scores[0].l, 0);
    EXPECT_EQ(read.scores[0].c, 900);
    EXPECT_EQ(read.scores[1].l, 3);

    EXPECT_TRUE(
        ZintrelAnswers::levelStars(json(R"({"data":{"score":[{"l":0,"t":1,"c":1}]}})"), 0).scores.empty())
        << "a cap of 0 reads none";
    // The value `r` is looked for inside `data`. Here `data` is an array and the `r` beside it is
    // not used, so the result keeps its 0.
    const auto wrong = ZintrelAnswers::levelStars(json(R"({"data":[1],"r":1})"), 5);
    EXPECT_EQ(wrong.r, 0);
    EXPECT_TRUE(wrong.scores.empty());
    EXPECT_TRUE(ZintrelAnswers::levelStars(nullptr, 5).scores.empty());
}

TEST_F(ZintrelAnswersTest, UserUpdateReadsTypedFieldsOnly) {
    const ziUpdateData full =
        ZintrelAnswers::userUpdate(json(R"({"fbid":"ann","coins":12,"is_new":true,"legal":true})"));
    EXPECT_EQ(full.fbid, "ann");
    EXPECT_EQ(full.coins, 12);
    EXPECT_TRUE(full.hasCoins);
    EXPECT_TRUE(full.is_new);
    EXPECT_TRUE(full.legal);

    // Neither the text "12" nor the number 1 is converted. `hasCoins` lets the caller tell a
    // missing amount from a real one of 0.
    const ziUpdateData wrong = ZintrelAnswers::userUpdate(json(R"({"fbid":5,"coins":"12","is_new":1})"));
    EXPECT_EQ(wrong.fbid, "");
    EXPECT_FALSE(wrong.hasCoins);
    EXPECT_FALSE(wrong.is_new);
}

TEST_F(ZintrelAnswersTest, FriendsLevelsAndHighScores) {
    // The cap of 3 covers ben and the two incomplete entries, so cy is not reached although the
    // entry is valid.
    const auto friends = ZintrelAnswers::friendsLevels(
        json(
            R"({"data":[{"fbid":"ben","level":4},{"fbid":"x"},{"fbid":3,"level":1},{"fbid":"cy","level":2}]})"),
        3);
    ASSERT_EQ(friends.size(), 1u) << "at most the cap read, incomplete ones skipped";
    EXPECT_EQ(friends[0].id, "ben");
    EXPECT_EQ(friends[0].level, 4);

    std::string log;
    // This reader is more lenient: a field of the wrong type gets a substitute, while a missing
    // one drops the entry. The log follows the reading and not the result, so cy appears in it
    // without a score and is not returned. The empty object leaves no trace in it.
    const auto scores = ZintrelAnswers::highScores(
        json(R"({"data":[{"fbid":"ann","name":"Ann","score":"high"},{"fbid":"ben","name":7,"score":40},{},
            {"fbid":1,"name":"N","score":3},{"fbid":"cy","name":"Cy"}]})"),
        10, &log);
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores[0].score, 7535) << "a string score";
    EXPECT_EQ(scores[1].name, "Name") << "a number name";
    EXPECT_EQ(scores[2].id, "") << "a number id";
    EXPECT_EQ(log,
              " ID = ann Name = Ann Score = 7535 ID = ben Name = Name Score = 40 ID =  Name = N Score = 3 ID "
              "= cy Name = Cy");
    // The log pointer may be null when no text is wanted.
    EXPECT_TRUE(
        ZintrelAnswers::highScores(json(R"({"data":[{"fbid":"a","name":"A","score":1}]})"), 0, nullptr)
            .empty());
}

TEST_F(ZintrelAnswersTest, TicketsIdWinsAndTooManyGiveNone) {
    const auto withId =
        ZintrelAnswers::tickets(json(R"({"id":"c1","tickets":[{"_id":"1","key":"k","value":"v"}]})"));
    EXPECT_EQ(withId.customerId, "c1");
    EXPECT_TRUE(withId.tickets.empty());

    // The second ticket has no value and the third has a number for one. Both are dropped, so the
    // fourth ends up at index 1.
    const auto mixed = ZintrelAnswers::tickets(
        json(R"({"tickets":[{"_id":"1","key":"add_coins","value":"5"},{"_id":"2","key":"add_coins"},
            {"_id":"3","key":"k","value":4},{"_id":"4","key":"set_coins","value":"9"}]})"));
    ASSERT_EQ(mixed.tickets.size(), 2u);
    EXPECT_EQ(mixed.tickets[1]._id, "4");

    // Builds an answer with `n` valid tickets, with a comma before each one but the first.
    auto list = [](int n) {
        std::string text = R"({"tickets":[)";
        for (int i = 0; i < n; ++i)
            text += (i ? "," : "") + std::string(R"({"_id":")") + std::to_string(i) +
                    R"(","key":"k","value":"1"})";
        return text + "]}";
    };
    EXPECT_EQ(ZintrelAnswers::tickets(json(list(10))).tickets.size(), 10u);
    // One ticket too many empties the whole list; it is not cut down to the first ten.
    EXPECT_TRUE(ZintrelAnswers::tickets(json(list(11))).tickets.empty());
}

TEST_F(ZintrelAnswersTest, ServerTimeIsTheTimeText) {
    EXPECT_EQ(ZintrelAnswers::serverTime(json(R"({"time":"1767603600000"})")), "1767603600000");
    // The time has to be sent as text. The same digits as a JSON number give an empty string.
    EXPECT_EQ(ZintrelAnswers::serverTime(json(R"({"time":1767603600000})")), "");
}

}  // namespace
