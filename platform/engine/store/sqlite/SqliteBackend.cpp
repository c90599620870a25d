#include "engine/store/sqlite/SqliteBackend.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)";

bool isCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int checkRow(void* verdict, int columns, char** values, char**) {
    if (columns > 0 && values[0])
        *static_cast<std::string*>(verdict) = values[0];
    return 0;
}

// A column's bytes as stored, NUL bytes included.
std::string columnBytes(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int length = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(bytes, static_cast<size_t>(length)) : std::string();
}

// Moves `from` to `to` when it exists, replacing an older `to`; false when it could not be moved.
bool moveIfPresent(const std::string& from, const std::string& to) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, error)))
        return true;
    std::filesystem::rename(from, to, error);
    if (error)
        ENG_LOGE("store", "cannot move %s aside: %s", from.c_str(), error.message().c_str());
    return !error;
}

}  // namespace

void SqliteBackend::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteBackend::SqliteBackend() = default;

SqliteBackend::~SqliteBackend() {
    close();
}

void SqliteBackend::close() {
    get_.reset();
    getRange_.reset();
    put_.reset();
    remove_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteBackend::open(const std::string& path) {
    close();
    path_ = path;
    recovered_ = false;
    failing_ = false;
    OpenResult result = tryOpen();
    if (result == OpenResult::Damaged || result == OpenResult::Foreign)
        result = replaceDamaged(result == OpenResult::Damaged) ? OpenResult::Ok : OpenResult::Failed;
    if (result != OpenResult::Ok) {
        close();
        ENG_LOGE("store", "cannot use store file %s", path.c_str());
        return false;
    }
    return true;
}

SqliteBackend::OpenResult SqliteBackend::openFailure(int code, const char* what) {
    ENG_LOGE("store", "%s failed on %s: %s", what, path_.c_str(),
             db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    return isCorruption(code) ? OpenResult::Damaged : OpenResult::Failed;
}

SqliteBackend::OpenResult SqliteBackend::tryOpen() {
    std::error_code error;
    if (std::filesystem::is_directory(path_, error)) {
        ENG_LOGE("store", "store path %s is a folder", path_.c_str());
        return OpenResult::Foreign;
    }
    int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK)
        return openFailure(code, "open");
    sqlite3_extended_result_codes(db_, 1);

    // Reading the schema is the first access to the file: a non-database fails here. The full
    // check (not the quick one) also compares each index with its table, so a key index that
    // lost an entry counts as damage. The file is small; the check reads it once.
    std::string verdict;
    code = sqlite3_exec(db_, "PRAGMA integrity_check(1)", checkRow, &verdict, nullptr);
    if (code != SQLITE_OK)
        return openFailure(code, "integrity check");
    if (verdict != "ok") {
        ENG_LOGE("store", "integrity check of %s: %s", path_.c_str(), verdict.c_str());
        return OpenResult::Damaged;
    }
    const OpenResult schema = checkSchema();
    if (schema != OpenResult::Ok)
        return schema;
    code = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return openFailure(code, "create table");

    // Keys from the prefix up to (not including) the first key past every key that starts with it:
    // a range of the primary key's index.
    const bool prepared =
        prepare("SELECT value FROM entries WHERE key = ?1", get_) &&
        prepare("SELECT key, value FROM entries WHERE key >= ?1 AND key < ?2 ORDER BY key", getRange_) &&
        prepare("INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)", put_) &&
        prepare("DELETE FROM entries WHERE key = ?1", remove_) && prepare("BEGIN", begin_) &&
        prepare("COMMIT", commit_) && prepare("ROLLBACK", rollback_);
    return prepared ? OpenResult::Ok : OpenResult::Failed;
}

SqliteBackend::OpenResult SqliteBackend::checkSchema() {
    Statement columns;
    if (!prepare("SELECT name, type, pk FROM pragma_table_info('entries') ORDER BY cid", columns))
        return OpenResult::Failed;
    std::string shape;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        shape += columnBytes(columns.get(), 0) + " " + columnBytes(columns.get(), 1) + " " +
                 std::to_string(sqlite3_column_int(columns.get(), 2)) + ";";
    }
    if (code != SQLITE_DONE)
        return openFailure(code, "schema check");
    if (!shape.empty() && shape != "key TEXT 1;value BLOB 0;") {
        ENG_LOGE("store", "%s holds an \"entries\" table of another program (%s)", path_.c_str(),
                 shape.c_str());
        return OpenResult::Foreign;
    }
    return OpenResult::Ok;
}

SqliteBackend::Entries SqliteBackend::salvage() {
    Entries entries;
    // A scan of the table itself, never of the key index that may be the damaged part. Rows come
    // in insertion order, so of two rows with one key the later write wins.
    Statement scan;
    if (!db_ || !prepare("SELECT key, value FROM entries NOT INDEXED ORDER BY rowid", scan))
        return entries;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(scan.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(scan.get(), 0) == SQLITE_NULL ||
            sqlite3_column_type(scan.get(), 1) == SQLITE_NULL)
            continue;
        entries.insert_or_assign(columnBytes(scan.get(), 0), columnBytes(scan.get(), 1));
    }
    if (code != SQLITE_DONE)
        ENG_LOGE("store", "salvage of %s stopped early: %s", path_.c_str(), sqlite3_errmsg(db_));
    return entries;
}

bool SqliteBackend::replaceDamaged(bool keepEntries) {
    const Entries entries = keepEntries ? salvage() : Entries();
    close();
    const std::string aside = path_ + ".corrupt";
    if (!moveIfPresent(path_, aside) || !moveIfPresent(path_ + "-journal", path_ + ".corrupt-journal"))
        return false;
    ENG_LOGE("store", "store file %s set aside as %s; a fresh store takes over %zu settings", path_.c_str(),
             aside.c_str(), entries.size());
    if (tryOpen() != OpenResult::Ok)
        return false;
    if (entries.empty())
        return true;
    bool written = begin();
    for (auto it = entries.begin(); written && it != entries.end(); ++it)
        written = put(it->first, it->second);
    if (written && commit())
        return true;
    rollback();
    ENG_LOGE("store", "the salvaged settings could not be written to %s", path_.c_str());
    return false;
}

bool SqliteBackend::recover(int code) {
    if (!isCorruption(code) || recovered_ || !db_)
        return false;
    recovered_ = true;
    ENG_LOGE("store", "store file %s is damaged: %s", path_.c_str(), sqlite3_errmsg(db_));
    // The salvage reads the last commit; what this transaction wrote is still the caller's to redo.
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (replaceDamaged(true))
        return true;
    close();
    ENG_LOGE("store", "cannot use store file %s", path_.c_str());
    return false;
}

bool SqliteBackend::prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
    statement.reset(raw);
    if (code != SQLITE_OK)
        ENG_LOGE("store", "cannot prepare \"%s\": %s", sql, sqlite3_errmsg(db_));
    return code == SQLITE_OK;
}

void SqliteBackend::reportFailure(const char* what) {
    if (failing_)
        return;
    failing_ = true;
    ENG_LOGE("store", "%s failed on %s: %s", what, path_.c_str(), db_ ? sqlite3_errmsg(db_) : "store closed");
}

bool SqliteBackend::run(sqlite3_stmt* statement, const char* what) {
    if (!statement)
        return false;
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE)
        return true;
    // A recovered store has new statements; this one's transaction is gone with the old file.
    if (!recover(code))
        reportFailure(what);
    return false;
}

int SqliteBackend::read(const std::string& key, std::optional<std::string>& value) {
    sqlite3_stmt* statement = get_.get();
    if (!statement)
        return SQLITE_MISUSE;
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW)
        value.emplace(columnBytes(statement, 0));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

std::optional<std::string> SqliteBackend::get(const std::string& key) {
    std::optional<std::string> value;
    int code = read(key, value);
    if (code != SQLITE_ROW && code != SQLITE_DONE && recover(code))
        code = read(key, value);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        reportFailure("read");
    return value;
}

std::vector<std::pair<std::string, std::string>> SqliteBackend::getWithPrefix(const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> found;
    sqlite3_stmt* statement = getRange_.get();
    if (!statement)
        return found;
    // The least text above every key that starts with the prefix: the prefix with its last byte
    // raised (trailing 0xFF bytes dropped first). With none (an empty prefix, or all 0xFF) the
    // bound is a blob, which sorts after every text key.
    std::string end = prefix;
    while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
    sqlite3_bind_text64(statement, 1, prefix.data(), prefix.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (end.empty()) {
        sqlite3_bind_blob64(statement, 2, "", 0, SQLITE_STATIC);
    } else {
        end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
        sqlite3_bind_text64(statement, 2, end.data(), end.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        found.emplace_back(columnBytes(statement, 0), columnBytes(statement, 1));
    }
    if (code != SQLITE_DONE) {
        ENG_LOGE("store", "read failed on %s: %s", path_.c_str(), sqlite3_errmsg(db_));
        found.clear();
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return found;
}

bool SqliteBackend::begin() {
    return run(begin_.get(), "begin");
}

bool SqliteBackend::put(const std::string& key, const std::string& value) {
    sqlite3_stmt* statement = put_.get();
    if (!statement)
        return false;
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_blob64(statement, 2, value.data(), value.size(), SQLITE_STATIC);
    return run(statement, "write");
}

bool SqliteBackend::remove(const std::string& key) {
    sqlite3_stmt* statement = remove_.get();
    if (!statement)
        return false;
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return run(statement, "delete");
}

bool SqliteBackend::commit() {
    if (!run(commit_.get(), "commit"))
        return false;
    failing_ = false;
    return true;
}

void SqliteBackend::rollback() {
    // Without an open transaction (it may have ended with the failed statement) there is nothing to undo.
    if (db_ && !sqlite3_get_autocommit(db_))
        run(rollback_.get(), "rollback");
}

}  // namespace eng
