#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/KeyValueBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Keeps the entries in one SQLite file, table `entries(key TEXT PRIMARY KEY, value BLOB)`, in the
// default rollback-journal mode: a process that dies mid-transaction leaves a journal that the next
// open rolls back, so the file always holds the last commit. Keys and values reach SQLite only as
// bound parameters.
//
// Damage: a file that is not a database or fails SQLite's integrity check at open, or whose
// statements later fail as corrupt, is set aside as "<path>.corrupt" (its journal, if any, as
// "<path>.corrupt-journal") and replaced by a fresh store holding every entry a full scan of the
// damaged table still yields (a damaged key index loses nothing). A folder, or a database whose
// `entries` table has another shape, is set aside the same way with nothing taken over. Damage
// found while running is handled once per open; after that the failing calls just fail.
//
// Failing statements are logged at the first failure of a run of them (until a commit holds).
// Owns the connection; closed on destruction. Game thread.
class SqliteBackend : public KeyValueBackend {
public:
    SqliteBackend();
    ~SqliteBackend() override;

    bool open(const std::string& path) override;
    std::optional<std::string> get(const std::string& key) override;
    std::vector<std::pair<std::string, std::string>> getWithPrefix(const std::string& prefix) override;
    bool begin() override;
    bool put(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;
    bool commit() override;
    void rollback() override;

private:
    enum class OpenResult { Ok, Damaged, Foreign, Failed };
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    using Entries = std::map<std::string, std::string>;

    OpenResult tryOpen();
    // Classifies a failed SQLite call made while opening, logging it.
    OpenResult openFailure(int code, const char* what);
    // Foreign when `entries` exists with columns other than ours.
    OpenResult checkSchema();
    // Every entry the open file's table still yields; of two rows with one key the later wins.
    Entries salvage();
    // Salvages (when `keepEntries`), sets the file aside and opens a fresh one holding the salvage.
    bool replaceDamaged(bool keepEntries);
    // After a statement failed with `code`: true when that was damage and a fresh store replaced it.
    bool recover(int code);
    bool prepare(const char* sql, Statement& statement);
    // Steps the read of `key` into `value` and resets it; the SQLite result code.
    int read(const std::string& key, std::optional<std::string>& value);
    // Steps a statement that returns no rows, then resets it; false (logged) on failure.
    bool run(sqlite3_stmt* statement, const char* what);
    // Logs a failed statement unless a failure is already logged and no commit has held since.
    void reportFailure(const char* what);
    void close();

    std::string path_;
    sqlite3* db_ = nullptr;
    bool recovered_ = false;  // damage found while running was handled since open()
    bool failing_ = false;    // a failure was logged and no commit has held since
    Statement get_;
    Statement getRange_;
    Statement put_;
    Statement remove_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
};

}  // namespace eng
