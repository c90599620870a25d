/*
 * Exercises the settings store through its singleton: typed values, flushing, deletion, named
 * stores, crashes, damaged files and the fallback to memory. The fixture places the store in the
 * test's temporary directory and counts the errors it logs, so a test can tell a silent recovery
 * from a reported one. A typical damage test writes values, destroys the instance to close the
 * file, alters the file with SQLite or raw bytes, and then opens the store again to see what it
 * kept. Pointers to the store die with the instance, so they have to be fetched again after a
 * reopen.
 */
#include "engine/store/UserDefault.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes fails
// without an exception.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both numbers are 0 when their query yields no row, so callers check indexPage before they
// compute an offset from it.
struct SqliteLayout {
    long long pageSize = 0;
    long long indexPage = 0;  // 1-based page number of the key index's root
};

// Where the key index of a closed store file sits.
SqliteLayout layoutOf(const std::string& path) {
    SqliteLayout layout;
    sqlite3* db = nullptr;
    // Read-only, so that looking up the layout cannot alter the file being tested.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto number = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        // The value has to be read before finalize, which ends the life of the statement and its
        // row.
        const long long value =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
        sqlite3_finalize(statement);
        return value;
    };
    layout.pageSize = number("PRAGMA page_size");
    // sqlite_master records the root page of an index beside its table's name, so the index can be
    // found without knowing what it is called.
    layout.indexPage =
        number("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'entries'");
    sqlite3_close(db);
    return layout;
}

// Overwrites `bytes` at `offset` of the file.
void patchFile(const std::string& path, long long offset, const std::string& bytes) {
    // Opening for both input and output keeps the present contents; output alone would truncate
    // the file.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The store in the test's temporary directory; store errors are counted instead of printed.
class UserDefaultTest : public EngineTest {
protected:
    // The writable path has to be set before a test first asks for the store, because the store's
    // file lies under it.
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance()->setWritablePath(tempDir());
        // The sink captures this fixture, so TearDown has to replace it before the fixture goes
        // away.
        eng::Log::setSink([this](eng::LogLevel level, const std::string& module, const std::string&) {
            if (level == eng::LogLevel::Error && module == "store")
                ++errors_;
        });
    }
    void TearDown() override {
        // The store closes first, while the file utilities, the error sink and the temporary
        // directory are still there for whatever it writes on the way out.
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
        eng::Log::setSink({});
        EngineTest::TearDown();
    }

    static eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
    // Closes the store as a clean exit does and opens it again.
    static eng::UserDefault* reopen() {
        // Destroying the instance leaves earlier pointers dangling; callers take the returned one
        // instead.
        eng::UserDefault::destroyInstance();
        return eng::UserDefault::getInstance();
    }
    std::string storeFile() const { return tempDir() + "/UserDefault.sqlite"; }
    // Changes the closed store's key index entry `from` to `to` (same length), leaving the table.
    void renameInKeyIndex(const std::string& from, const std::string& to) const {
        const SqliteLayout layout = layoutOf(storeFile());
        // A failed ASSERT returns from this helper only, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. Page 1 holds SQLite's own header and schema, so a valid index
        // root is above 1.
        ASSERT_GT(layout.indexPage, 1);
        // Page numbers start at 1: with 4096-byte pages, page 3 starts at byte 2 * 4096 = 8192.
        const long long pageStart = (layout.indexPage - 1) * layout.pageSize;
        // The search begins at the index page, so a copy of the key in an earlier table page is
        // not the one found.
        const size_t at = readFile(storeFile()).find(from, static_cast<size_t>(pageStart));
        // Rejects a match in a later page, and also npos, which is larger than any offset.
        ASSERT_LT(at, static_cast<size_t>(pageStart + layout.pageSize));
        // Only `to` is written, so an equal length keeps the record's size fields and the bytes
        // behind it valid.
        patchFile(storeFile(), static_cast<long long>(at), to);
    }

    // Tests set this back to 0 before a step whose errors they want to count alone.
    int errors_ = 0;
};

TEST_F(UserDefaultTest, EveryTypeSurvivesReopen) {
    // The 13 bytes are "nul", one NUL, "inside " and a two-byte UTF-8 letter, so a value cut at
    // the NUL would not compare equal.
    const std::string binary("nul\0inside \xc3\xa9", 13);
    auto* s = store();
    s->setBoolForKey("bool.true", true);
    s->setBoolForKey("bool.false", false);
    s->setIntegerForKey("int.min", std::numeric_limits<int>::min());
    s->setIntegerForKey("int.max", std::numeric_limits<int>::max());
    s->setLargeIntegerForKey("int64.max", std::numeric_limits<int64_t>::max());
    s->setLargeIntegerForKey("int64.min", std::numeric_limits<int64_t>::min());
    s->setFloatForKey("float", 0.1f);
    // The smallest subnormal float, like 1.0 / 3.0 below, is compared exactly, so a stored form
    // with too few digits or a flush to zero would show.
    s->setFloatForKey("float.tiny", std::numeric_limits<float>::denorm_min());
    s->setDoubleForKey("double", 1.0 / 3.0);
    s->setDoubleForKey("double.big", -1.7976931348623157e308);
    s->setStringForKey("string", binary);
    s->setStringForKey("string.empty", "");
    // The key is 12 bytes long: "key", a NUL and "with nul". Cut at the NUL it would be stored as
    // "key", which the hasKey check below rules out.
    s->setStringForKey(std::string("key\0with nul", 12), "v");

    // The first pass reads from the instance that took the writes; the reopen at its end makes the
    // second pass read what came back from the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before the flush" : "after reopening");
        EXPECT_TRUE(s->getBoolForKey("bool.true", false));
        EXPECT_FALSE(s->getBoolForKey("bool.false", true));
        EXPECT_EQ(s->getIntegerForKey("int.min", 1), std::numeric_limits<int>::min());
        EXPECT_EQ(s->getIntegerForKey("int.max"), std::numeric_limits<int>::max());
        EXPECT_EQ(s->getLargeIntegerForKey("int64.max"), std::numeric_limits<int64_t>::max());
        EXPECT_EQ(s->getLargeIntegerForKey("int64.min"), std::numeric_limits<int64_t>::min());
        EXPECT_EQ(s->getFloatForKey("float"), 0.1f);
        EXPECT_EQ(s->getFloatForKey("float.tiny"), std::numeric_limits<float>::denorm_min());
        EXPECT_EQ(s->getDoubleForKey("double"), 1.0 / 3.0);
        EXPECT_EQ(s->getDoubleForKey("double.big"), -1.7976931348623157e308);
        EXPECT_EQ(s->getStringForKey("string"), binary);
        EXPECT_TRUE(s->hasKey("string.empty"));
        // A stored empty string is an answer of its own and must not be replaced by the caller's
        // default.
        EXPECT_EQ(s->getStringForKey("string.empty", "default"), "");
        EXPECT_EQ(s->getStringForKey(std::string("key\0with nul", 12)), "v");
        EXPECT_FALSE(s->hasKey("key"));
        s = reopen();
    }
}

TEST_F(UserDefaultTest, MissingOrMistypedKeysGiveTheCallersDefault) {
    auto* s = store();
    s->setStringForKey("word", "abc");
    // A number stored as a string is readable through the integer getter, as the check for 12
    // below shows.
    s->setStringForKey("number", "12");
    s->setDoubleForKey("fraction", 2.5);
    // 2^40 does not fit an int and its low 32 bits are all zero, so a truncating getter would
    // answer 0 instead of the default 3.
    s->setLargeIntegerForKey("huge", int64_t{1} << 40);
    // Text that is no number has to behave like an absent key in the numeric and bool getters.
    for (const char* key : {"missing", "word"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(s->getBoolForKey(key, true));
        EXPECT_FALSE(s->getBoolForKey(key));
        EXPECT_EQ(s->getIntegerForKey(key), 0);
        EXPECT_EQ(s->getIntegerForKey(key, -5), -5);
        EXPECT_EQ(s->getLargeIntegerForKey(key, 7), 7);
        EXPECT_EQ(s->getFloatForKey(key, 1.5f), 1.5f);
        EXPECT_EQ(s->getDoubleForKey(key), 0.0);
        EXPECT_EQ(s->getDoubleForKey(key, 2.25), 2.25);
    }
    EXPECT_EQ(s->getStringForKey("missing"), "");
    EXPECT_EQ(s->getStringForKey("missing", "fallback"), "fallback");
    EXPECT_EQ(s->getIntegerForKey("number", 3), 12);
    // 2.5 is not cut to 2: a value that is no whole number gives the default.
    EXPECT_EQ(s->getIntegerForKey("fraction", 3), 3);
    EXPECT_EQ(s->getIntegerForKey("huge", 3), 3);
    EXPECT_EQ(s->getLargeIntegerForKey("huge"), int64_t{1} << 40);
    // The store kept no default: the key is still missing.
    EXPECT_FALSE(s->hasKey("missing"));
}

TEST_F(UserDefaultTest, DeleteHidesAtOnceAndPersists) {
    auto* s = store();
    s->setIntegerForKey("flushed", 1);
    s->setIntegerForKey("pending", 2);
    s->flush();
    // "pending" now has 2 in the file and a newer 3 waiting. Deleting it has to hide both, since
    // dropping only the waiting write would bring the 2 back.
    s->setIntegerForKey("pending", 3);
    EXPECT_EQ(s->getIntegerForKey("pending"), 3);
    s->deleteValueForKey("flushed");
    s->deleteValueForKey("pending");
    // Deleting a key that was never set is no error and does not create it.
    s->deleteValueForKey("never-set");
    EXPECT_FALSE(s->hasKey("flushed"));
    EXPECT_FALSE(s->hasKey("pending"));
    EXPECT_EQ(s->getIntegerForKey("flushed", -1), -1);
    // Set, delete and set again without a flush between: the last operation decides, so 4 is what
    // must reach the file.
    s->setIntegerForKey("reset", 1);
    s->deleteValueForKey("reset");
    s->setIntegerForKey("reset", 4);

    s = reopen();
    EXPECT_FALSE(s->hasKey("flushed"));
    EXPECT_FALSE(s->hasKey("pending"));
    EXPECT_FALSE(s->hasKey("never-set"));
    EXPECT_EQ(s->getIntegerForKey("reset"), 4);
    EXPECT_EQ(errors_, 0);
}

TEST_F(UserDefaultTest, IntegersWithPrefixReadAsTheGettersDoPendingWritesIncluded) {
    auto* s = store();
    s->setIntegerForKey("older_1", 10);
    s->setIntegerForKey("older_2", 20);
    s->setIntegerForKey("older_3", 30);
    s->setStringForKey("older_4", "12abc");  // no int: the getter answers its default
    // Without the underscore this key lies outside the prefix "older_", though it shares the first
    // five letters.
    s->setIntegerForKey("olderX", 99);
    s->flush();
    // From here on the changes are unflushed: an overwrite, a deletion and a new key, which the
    // prefix read has to merge over the flushed rows.
    s->setIntegerForKey("older_2", 21);
    s->deleteValueForKey("older_3");
    s->setIntegerForKey("older_5", -5);

    // older_1 comes from the file, older_2 has its waiting 21 in place of 20, older_3 is deleted,
    // older_4 holds no int, and older_5 exists only as a waiting write.
    const std::map<std::string, int> expected{{"older_1", 10}, {"older_2", 21}, {"older_5", -5}};
    EXPECT_EQ(s->getIntegersWithPrefix("older_"), expected);
    for (const auto& [key, value] : expected) EXPECT_EQ(s->getIntegerForKey(key, -1), value);
    EXPECT_EQ(s->getIntegerForKey("older_4", -1), -1);
    EXPECT_TRUE(s->getIntegersWithPrefix("missing").empty());
    s = reopen();
    EXPECT_EQ(s->getIntegersWithPrefix("older_"), expected);
    EXPECT_EQ(errors_, 0);
}

TEST_F(UserDefaultTest, CrashBetweenFlushesKeepsExactlyTheLastFlush) {
    store()->setIntegerForKey("old", 1);
    store()->setStringForKey("doomed", "x");
    // The store is closed before the death test forks, because an SQLite connection must not be
    // carried into a child process.
    eng::UserDefault::destroyInstance();

    // The child ends with _exit, which runs no destructors or exit handlers, so nothing gets a
    // chance to flush the last three changes.
    EXPECT_EXIT(
        {
            auto* s = eng::UserDefault::getInstance();
            s->setIntegerForKey("kept", 2);
            s->deleteValueForKey("doomed");
            s->flush();
            s->setIntegerForKey("kept", 99);
            s->setIntegerForKey("lost", 3);
            s->deleteValueForKey("old");
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");

    auto* s = store();
    // The deletion of "old" and the 99 for "kept" came after the flush, so the file still has 1
    // and 2.
    EXPECT_EQ(s->getIntegerForKey("old"), 1);
    EXPECT_EQ(s->getIntegerForKey("kept"), 2);
    EXPECT_FALSE(s->hasKey("doomed"));
    EXPECT_FALSE(s->hasKey("lost"));
    EXPECT_EQ(errors_, 0);
}

// A process killed in the middle of a large commit leaves a hot journal; opening the store must
// roll it back, not take the file for damaged.
TEST_F(UserDefaultTest, CrashInsideACommitRollsBack) {
    store()->setIntegerForKey("old", 1);
    eng::UserDefault::destroyInstance();

    // A cache of one page makes SQLite spill changed pages into the database file before any
    // commit, so the child dies with the file half rewritten and the journal beside it. The exit
    // code is 1 if no journal exists, which keeps the test from passing without the state it is
    // about.
    EXPECT_EXIT(
        {
            sqlite3* db = nullptr;
            sqlite3_open(storeFile().c_str(), &db);
            sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "DELETE FROM entries", nullptr, nullptr, nullptr);
            for (int i = 0; i < 200; ++i) {
                // 200 blobs of 4096 bytes are about 800 KB, far more than the one-page cache can
                // hold back.
                const std::string sql =
                    "INSERT INTO entries VALUES('k" + std::to_string(i) + "', zeroblob(4096))";
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            }
            _exit(fs::exists(storeFile() + "-journal") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    auto* s = store();
    // The child had deleted this row inside its open transaction, so reading 1 shows that the
    // journal was played back.
    EXPECT_EQ(s->getIntegerForKey("old"), 1);
    EXPECT_FALSE(s->hasKey("k0"));
    EXPECT_FALSE(fs::exists(storeFile() + ".corrupt"));
    EXPECT_EQ(errors_, 0);
}

TEST_F(UserDefaultTest, SwitchStoreSeparatesUsers) {
    auto* s = store();
    s->setStringForKey("who", "default");
    ASSERT_TRUE(s->switchStore("alice_1-A"));
    EXPECT_EQ(s->getStoreName(), "alice_1-A");
    EXPECT_FALSE(s->hasKey("who"));
    s->setStringForKey("who", "alice");
    // Switching flushes the pending write to alice's file.
    ASSERT_TRUE(s->switchStore(""));
    EXPECT_EQ(s->getStoreName(), "");
    EXPECT_EQ(s->getStringForKey("who"), "default");
    // The store's name becomes part of its file name, which is why the names it accepts are
    // restricted.
    EXPECT_TRUE(fs::is_regular_file(tempDir() + "/UserDefault_alice_1-A.sqlite"));

    // The chosen name is not remembered: a new instance starts on the unnamed store.
    s = reopen();
    EXPECT_EQ(s->getStoreName(), "");
    EXPECT_EQ(s->getStringForKey("who"), "default");
    ASSERT_TRUE(s->switchStore("alice_1-A"));
    EXPECT_EQ(s->getStringForKey("who"), "alice");
    // Switching to the store that is already open succeeds and leaves its values readable.
    EXPECT_TRUE(s->switchStore("alice_1-A"));
    EXPECT_EQ(s->getStringForKey("who"), "alice");
}

TEST_F(UserDefaultTest, SwitchStoreRefusesBadNames) {
    auto* s = store();
    ASSERT_TRUE(s->switchStore("bob"));
    s->setStringForKey("who", "bob");
    // The number of directory entries is taken before the attempts, to show at the end that no
    // refused name created a file.
    const auto before = std::distance(fs::directory_iterator(tempDir()), fs::directory_iterator());
    // The last name has an explicit length of 3, so it contains a NUL; a check that stopped there
    // would see the valid name "a".
    const std::vector<std::string> badNames = {
        "a b", "../x", "a/b", "x.y", "caf\xc3\xa9", "semi;colon", std::string("a\0b", 3)};
    // A refused switch has to leave the current store open, with its name and its unflushed value
    // intact.
    for (const std::string& name : badNames) {
        EXPECT_FALSE(s->switchStore(name)) << name;
        EXPECT_EQ(s->getStoreName(), "bob");
        EXPECT_EQ(s->getStringForKey("who"), "bob");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(tempDir()), fs::directory_iterator()), before);
}

TEST_F(UserDefaultTest, DamagedFileIsSetAsideForAFreshStore) {
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(12288, '\0');
    for (char& byte : noise) byte = static_cast<char>(random() & 0xff);
    // Three kinds of damage: no SQLite header at all, the correct 16-byte header with rubbish
    // behind it, and random bytes throughout.
    const std::vector<std::string> damaged = {
        std::string(4096, 'x'),
        std::string("SQLite format 3\0", 16) + std::string(8192, '\x7f'),
        noise,
    };
    for (const std::string& bytes : damaged) {
        // The instance from the round before has to be closed before its file is removed and
        // replaced.
        eng::UserDefault::destroyInstance();
        fs::remove(storeFile());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the store opens it.
        std::ofstream(storeFile(), std::ios::binary) << bytes;
        errors_ = 0;
        auto* s = store();
        EXPECT_GT(errors_, 0);
        // The file is kept byte for byte, and from the second round on it takes the place of the
        // copy set aside before.
        EXPECT_EQ(readFile(storeFile() + ".corrupt"), bytes);
        s->setIntegerForKey("after", 5);
        s = reopen();
        EXPECT_EQ(s->getIntegerForKey("after"), 5);
    }
}

// One changed byte in the key index: SQLite's quick check passes such a file, yet a lookup no
// longer finds "coins" and a write would add a second row beside the stored one.
TEST_F(UserDefaultTest, DamagedKeyIndexIsSetAsideKeepingEveryValue) {
    // The keys on both sides of "coins" give the index neighbours, which must survive the salvage
    // too.
    store()->setStringForKey("a_first", "1");
    store()->setIntegerForKey("coins", 250);
    store()->setStringForKey("z_last", "3");
    eng::UserDefault::destroyInstance();

    ASSERT_NO_FATAL_FAILURE(renameInKeyIndex("coins", "coint"));  // still in order between its neighbours
    const std::string damaged = readFile(storeFile());

    auto* s = store();
    EXPECT_GT(errors_, 0);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files.
    EXPECT_TRUE(readFile(storeFile() + ".corrupt") == damaged);
    // A lookup through the damaged index would miss the row and return 30; 250 shows that the
    // value was recovered from the table.
    EXPECT_EQ(s->getIntegerForKey("coins", 30), 250);
    EXPECT_EQ(s->getStringForKey("a_first"), "1");
    EXPECT_EQ(s->getStringForKey("z_last"), "3");
    s->setIntegerForKey("coins", 260);

    // The salvaged file is sound: the next start sets nothing aside and reads the new value.
    const std::string setAside = readFile(storeFile() + ".corrupt");
    errors_ = 0;
    s = reopen();
    EXPECT_EQ(errors_, 0);
    // An unchanged copy, together with no logged error, shows that the reopen did not set the file
    // aside again.
    EXPECT_TRUE(readFile(storeFile() + ".corrupt") == setAside);
    EXPECT_EQ(s->getIntegerForKey("coins"), 260);
    EXPECT_EQ(s->getStringForKey("z_last"), "3");
}

// Where an earlier run wrote through the damaged index, the table holds the key twice: the later
// row is the value last written.
TEST_F(UserDefaultTest, ASecondRowBesideADamagedIndexEntryIsTheValueLastWritten) {
    store()->setIntegerForKey("coins", 250);
    store()->setIntegerForKey("lives", 5);
    eng::UserDefault::destroyInstance();
    // "coinr" still sorts before "lives", so the index stays in order and only the lookup of
    // "coins" goes wrong.
    ASSERT_NO_FATAL_FAILURE(renameInKeyIndex("coins", "coinr"));
    sqlite3* db = nullptr;
    sqlite3_open(storeFile().c_str(), &db);
    // The index no longer lists "coins", so REPLACE sees no conflict and adds a row: the table
    // then holds 250 and, after it, 300.
    sqlite3_exec(db, "INSERT OR REPLACE INTO entries VALUES('coins', '300')", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    auto* s = store();
    EXPECT_TRUE(fs::exists(storeFile() + ".corrupt"));
    EXPECT_EQ(s->getIntegerForKey("coins"), 300);
    EXPECT_EQ(s->getIntegerForKey("lives"), 5);
    // If the salvage had kept both rows, the deletion could leave one behind and the key would be
    // back after the reopen.
    s->deleteValueForKey("coins");
    s = reopen();
    EXPECT_FALSE(s->hasKey("coins"));
}

// Damage that appears while the store is open shows as an error of a later statement.
TEST_F(UserDefaultTest, DamageFoundWhileRunningIsSalvagedAtOnce) {
    store()->setIntegerForKey("coins", 250);
    store()->setStringForKey("name", "ann");
    // The rows have to be in the file before the damage, because the salvage can recover only what
    // was written there.
    store()->flush();

    const SqliteLayout layout = layoutOf(storeFile());
    ASSERT_GT(layout.indexPage, 1);
    // Fills the whole index page with 0xff while the table's own pages stay as they were, so the
    // values can still be recovered.
    patchFile(storeFile(), (layout.indexPage - 1) * layout.pageSize,
              std::string(static_cast<size_t>(layout.pageSize), '\xff'));
    // A new file change counter makes the open connection read the pages again.
    patchFile(storeFile(), 24, "\x7f\x00\x00\x01");

    auto* s = store();
    // The lookup that runs into the damage must itself return the recovered 250, not an error or
    // the default 30.
    EXPECT_EQ(s->getIntegerForKey("coins", 30), 250);
    EXPECT_GT(errors_, 0);
    EXPECT_TRUE(fs::exists(storeFile() + ".corrupt"));
    EXPECT_EQ(s->getStringForKey("name"), "ann");
    s->setIntegerForKey("coins", 7);
    // The running instance has to be writable again after the salvage, without a restart.
    EXPECT_TRUE(s->flush());
    s = reopen();
    EXPECT_EQ(s->getIntegerForKey("coins"), 7);
    EXPECT_EQ(s->getStringForKey("name"), "ann");
}

// Files the store cannot take for its own are set aside as damaged ones are, so the settings of
// later runs are saved again.
TEST_F(UserDefaultTest, ForeignFileOrFolderIsSetAside) {
    // `make` builds the obstacle at the path it is given, which is where the store expects its
    // file; `what` names the case in failure messages.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a foreign entries table",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             // This is a sound database with a table of the expected name but other columns, so a
             // check for damage alone would accept it.
             sqlite3_exec(db,
                          "CREATE TABLE entries(id INTEGER, name TEXT); INSERT INTO entries VALUES(1, 'x')",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a folder", [](const std::string& path) { fs::create_directories(path + "/inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::UserDefault::destroyInstance();
        // remove_all also clears a folder with contents, which either path may be, so the cases do
        // not depend on their order.
        fs::remove_all(storeFile());
        fs::remove_all(storeFile() + ".corrupt");
        c.make(storeFile());
        errors_ = 0;
        auto* s = store();
        EXPECT_GT(errors_, 0);
        EXPECT_TRUE(fs::exists(storeFile() + ".corrupt"));
        s->setIntegerForKey("session", 9);
        EXPECT_TRUE(s->flush());
        s = reopen();
        EXPECT_EQ(s->getIntegerForKey("session"), 9);
    }
}

TEST_F(UserDefaultTest, UnusableFileFallsBackToMemory) {
    // A link into a folder that does not exist: nothing can be created there, nothing set aside.
    fs::create_symlink(tempDir() + "/no/such/folder/store.sqlite", storeFile());
    auto* s = store();
    EXPECT_GT(errors_, 0);
    s->setIntegerForKey("session", 9);
    s->flush();
    // The value is held in memory for the rest of this instance's life.
    EXPECT_EQ(s->getIntegerForKey("session"), 9);
    // A new instance starts without the value, which shows that nothing was saved.
    s = reopen();
    EXPECT_FALSE(s->hasKey("session"));
    EXPECT_FALSE(fs::exists(storeFile() + ".corrupt"));
}

// A flush reports whether its commit held; a failing store is logged once, not at every flush.
TEST_F(UserDefaultTest, FlushReportsAFailedCommitOnce) {
    auto* s = store();
    s->setIntegerForKey("kept", 1);
    EXPECT_TRUE(s->flush());
    // A flush with nothing new to write also reports success.
    EXPECT_TRUE(s->flush());

    // Another connection holds the write lock: every commit of ours fails while it does.
    sqlite3* other = nullptr;
    sqlite3_open(storeFile().c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    // Counts only the errors logged while the lock is held.
    errors_ = 0;
    s->setIntegerForKey("kept", 2);
    EXPECT_FALSE(s->flush());
    const int firstFailure = errors_;
    EXPECT_GT(firstFailure, 0);
    EXPECT_FALSE(s->flush());
    EXPECT_FALSE(s->flush());
    // Two more failed flushes add no log lines; only their return values tell the caller.
    EXPECT_EQ(errors_, firstFailure);
    // A failed commit must not drop the waiting write: it stays readable and is tried again at the
    // next flush.
    EXPECT_EQ(s->getIntegerForKey("kept"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock released, the same waiting write goes through without being set again, and the
    // reopen below confirms that 2 reached the file.
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("kept"), 2);
}

TEST_F(UserDefaultTest, LongValuesRoundTrip) {
    // 65539 bytes, just past 64 KiB, so a length kept in 16 bits would wrap around to 3.
    std::string value(64 * 1024 + 3, '\0');
    // 31 is odd, so the pattern runs through all 256 byte values before repeating; it includes
    // NUL, at which a careless copy would stop.
    for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<char>(i * 31 % 256);
    store()->setStringForKey("long", value);
    EXPECT_EQ(reopen()->getStringForKey("long"), value);
}

TEST_F(UserDefaultTest, StoreFileExistsAnswersForTheWholeRun) {
    // Asked before the store is first opened here, when there is no file yet.
    EXPECT_FALSE(eng::UserDefault::storeFileExists());
    store()->setBoolForKey("seen", true);
    reopen();
    EXPECT_TRUE(fs::exists(storeFile()));
    // The answer describes the state before this run first opened the store, so it stays false
    // although the file now exists and has been reopened.
    EXPECT_FALSE(eng::UserDefault::storeFileExists());

    // Another writable path whose store was there before this run opened it.
    const std::string other = tempDir() + "/returning";
    fs::create_directories(other);
    // The reopen above committed "seen", so the copied file is complete.
    fs::copy_file(storeFile(), other + "/UserDefault.sqlite");
    // The instance is closed before the path changes, so the next one opens its file in the new
    // directory.
    eng::UserDefault::destroyInstance();
    eng::FileUtils::getInstance()->setWritablePath(other);
    // Another path gets an answer of its own, here true because the file was there before the
    // store was opened on it.
    EXPECT_TRUE(eng::UserDefault::storeFileExists());
    EXPECT_TRUE(store()->getBoolForKey("seen"));
    EXPECT_TRUE(eng::UserDefault::storeFileExists());
}

}  // namespace
