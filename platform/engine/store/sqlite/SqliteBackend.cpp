#include "engine/store/sqlite/SqliteBackend.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {
namespace {

bool isCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int quickCheckRow(void* verdict, int columns, char** values, char**) {
    if (columns > 0 && values[0])
        *static_cast<std::string*>(verdict) = values[0];
    return 0;
}

// Moves `from` to `to` when it exists, replacing an older `to`; false when it could not be moved.
bool moveIfPresent(const std::string& from, const std::string& to) {
    std::error_code error;
    if (!std::filesystem::exists(from, error))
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
    OpenResult result = tryOpen(path);
    if (result == OpenResult::Corrupt) {
        close();
        ENG_LOGE("store", "store file %s is damaged; moving it to %s.corrupt for a fresh store",
                 path.c_str(), path.c_str());
        if (moveIfPresent(path, path + ".corrupt") &&
            moveIfPresent(path + "-journal", path + ".corrupt-journal")) {
            result = tryOpen(path);
        }
    }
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
    return isCorruption(code) ? OpenResult::Corrupt : OpenResult::Failed;
}

SqliteBackend::OpenResult SqliteBackend::tryOpen(const std::string& path) {
    int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK)
        return openFailure(code, "open");
    sqlite3_extended_result_codes(db_, 1);

    // Reading the schema is the first access to the file: a non-database fails here, a damaged one
    // at the latest in the check.
    std::string verdict;
    code = sqlite3_exec(db_, "PRAGMA quick_check", quickCheckRow, &verdict, nullptr);
    if (code != SQLITE_OK)
        return openFailure(code, "integrity check");
    if (verdict != "ok") {
        ENG_LOGE("store", "integrity check of %s: %s", path.c_str(), verdict.c_str());
        return OpenResult::Corrupt;
    }
    code = sqlite3_exec(
        db_, "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)",
        nullptr, nullptr, nullptr);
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

bool SqliteBackend::prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
    statement.reset(raw);
    if (code != SQLITE_OK)
        ENG_LOGE("store", "cannot prepare \"%s\": %s", sql, sqlite3_errmsg(db_));
    return code == SQLITE_OK;
}

bool SqliteBackend::run(sqlite3_stmt* statement, const char* what) {
    if (!statement)
        return false;
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE)
        ENG_LOGE("store", "%s failed on %s: %s", what, path_.c_str(), sqlite3_errmsg(db_));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

std::optional<std::string> SqliteBackend::get(const std::string& key) {
    sqlite3_stmt* statement = get_.get();
    if (!statement)
        return std::nullopt;
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    std::optional<std::string> value;
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        const int length = sqlite3_column_bytes(statement, 0);
        value.emplace(bytes ? std::string(bytes, static_cast<size_t>(length)) : std::string());
    } else if (code != SQLITE_DONE) {
        ENG_LOGE("store", "read failed on %s: %s", path_.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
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
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int keyLength = sqlite3_column_bytes(statement, 0);
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 1));
        const int length = sqlite3_column_bytes(statement, 1);
        found.emplace_back(key ? std::string(key, static_cast<size_t>(keyLength)) : std::string(),
                           bytes ? std::string(bytes, static_cast<size_t>(length)) : std::string());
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
    return run(commit_.get(), "commit");
}

void SqliteBackend::rollback() {
    // Without an open transaction (it may have ended with the failed statement) there is nothing to undo.
    if (db_ && !sqlite3_get_autocommit(db_))
        run(rollback_.get(), "rollback");
}

}  // namespace eng
