/*
 * Holds an SQLite backend and an in-memory backend to one set of rules for transactions and prefix
 * reads. The test parameter is a factory; SetUp calls it for a backend of the test's own and opens
 * it on a path in the temporary directory. The tests then write between begin and commit or
 * rollback, and read back after the transaction has ended.
 */
#include "engine/store/KeyValueBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/null/MemoryBackend.h"
#include "engine/store/sqlite/SqliteBackend.h"
#include "support/EngineTest.h"

namespace {

using Factory = std::function<std::unique_ptr<eng::KeyValueBackend>()>;

// What every backend must do, run on each of them.
class KeyValueBackendTest : public EngineTest, public ::testing::WithParamInterface<Factory> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        backend_ = GetParam()();
        ASSERT_TRUE(backend_->open(tempDir() + "/store.sqlite"));
    }

    std::unique_ptr<eng::KeyValueBackend> backend_;
};

TEST_P(KeyValueBackendTest, CommitsAndRollsBackWholeTransactions) {
    // The explicit length keeps the leading NUL; without it the string would end before its first
    // byte.
    const std::string bytes("\0\x01\xff", 3);
    ASSERT_TRUE(backend_->begin());
    ASSERT_TRUE(backend_->put("a", bytes));
    // An empty value counts as stored: "b" reads back as "", while the unset "c" gives nullopt.
    ASSERT_TRUE(backend_->put("b", ""));
    ASSERT_TRUE(backend_->commit());
    EXPECT_EQ(backend_->get("a"), bytes);
    EXPECT_EQ(backend_->get("b"), "");
    EXPECT_EQ(backend_->get("c"), std::nullopt);

    ASSERT_TRUE(backend_->begin());
    ASSERT_TRUE(backend_->put("a", "changed"));
    ASSERT_TRUE(backend_->remove("b"));
    ASSERT_TRUE(backend_->put("c", "new"));
    // One rollback has to undo an overwrite, a removal and an insertion together.
    backend_->rollback();
    EXPECT_EQ(backend_->get("a"), bytes);
    EXPECT_EQ(backend_->get("b"), "");
    EXPECT_EQ(backend_->get("c"), std::nullopt);

    ASSERT_TRUE(backend_->begin());
    ASSERT_TRUE(backend_->remove("a"));
    // Removing an absent key succeeds and leaves the transaction usable.
    ASSERT_TRUE(backend_->remove("missing"));
    ASSERT_TRUE(backend_->commit());
    EXPECT_EQ(backend_->get("a"), std::nullopt);
}

TEST_P(KeyValueBackendTest, PrefixReadListsExactlyTheKeysThatStartWithIt) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    ASSERT_TRUE(backend_->begin());
    // The backtick is the byte right after the underscore, so "score_level`" is the first string
    // past the range of "score_level_" and catches an upper bound that is included by mistake.
    for (const char* key : {"score_level_2", "score_level_10", "score_level", "score_levelX", "score_level`",
                            "scorf", "a", "\xff\xff"})
        ASSERT_TRUE(backend_->put(key, std::string("v") + key));
    ASSERT_TRUE(backend_->commit());

    // Results come in byte order, not numeric order: "10" sorts before "2" because '1' is less
    // than '2'.
    EXPECT_EQ(backend_->getWithPrefix("score_level_"),
              (Entries{{"score_level_10", "vscore_level_10"}, {"score_level_2", "vscore_level_2"}}));
    EXPECT_EQ(backend_->getWithPrefix("nothing"), Entries{});
    EXPECT_EQ(backend_->getWithPrefix("\xff").size(), 1u);  // no text sorts above the bound
    // The empty prefix matches all eight keys.
    EXPECT_EQ(backend_->getWithPrefix("").size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueBackendTest,
                         ::testing::Values(Factory([] { return std::make_unique<eng::SqliteBackend>(); }),
                                           Factory([] { return std::make_unique<eng::MemoryBackend>(); })),
                         [](const ::testing::TestParamInfo<Factory>& info) {
                             // The index follows the order of the factories above, so reordering
                             // them without changing this swaps the names.
                             return info.index == 0 ? std::string("Sqlite") : std::string("Memory");
                         });

}  // namespace
