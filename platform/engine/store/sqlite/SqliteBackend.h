#pragma once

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
// bound parameters. A file that is not a database or fails SQLite's quick check is renamed to
// "<path>.corrupt" (its journal, if any, to "<path>.corrupt-journal") and a fresh store is created
// in its place. Owns the connection; closed on destruction. Game thread.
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
    enum class OpenResult { Ok, Corrupt, Failed };
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    OpenResult tryOpen(const std::string& path);
    // Classifies a failed SQLite call made while opening, logging it.
    OpenResult openFailure(int code, const char* what);
    bool prepare(const char* sql, Statement& statement);
    // Steps a statement that returns no rows, then resets it; false (logged) on failure.
    bool run(sqlite3_stmt* statement, const char* what);
    void close();

    std::string path_;
    sqlite3* db_ = nullptr;
    Statement get_;
    Statement getRange_;
    Statement put_;
    Statement remove_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
};

}  // namespace eng
