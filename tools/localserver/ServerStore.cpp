/*
 * Keeps the local server's data in SQLite through one connection that every method shares. A
 * method builds a short-lived prepared statement, binds its values, steps it, and turns the rows
 * into plain structs or the outcome into a bool, an id or a count. open() has to succeed before
 * the other methods are used, because it creates the tables their SQL names. Tokens are hashed on
 * the way in, and later lookups go by that hash. Rules such as one row per user and level rest on
 * the primary keys, while checks that a user or customer exists are made in code before the
 * insert.
 */
#include "ServerStore.h"

#include <openssl/evp.h>

#include <cstdio>
#include <random>

namespace localserver {
namespace {

// One prepared statement, bound by position and stepped row by row.
class Statement {
public:
    // When the SQL does not compile, stmt_ stays null instead of raising an error; row() and run()
    // then answer false, and finalizing null does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would share stmt_ and finalize it a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before the
    // statement is stepped. Returning *this lets calls be chained in the order of the
    // placeholders.
    Statement& bind(const std::string& text) {
        sqlite3_bind_text(stmt_, ++bound_, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int value) {
        sqlite3_bind_int(stmt_, ++bound_, value);
        return *this;
    }
    // True while a row is there.
    bool row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    // Runs to the end; whether it succeeded.
    bool run() {
        if (!stmt_)
            return false;
        // Rows are stepped over and dropped. Only SQLITE_DONE counts as success, so a busy or
        // locked database gives false, as does a broken constraint.
        int code = SQLITE_ROW;
        while (code == SQLITE_ROW) code = sqlite3_step(stmt_);
        return code == SQLITE_DONE;
    }
    std::string text(int column) const {
        // SQLite owns this pointer and may free it at the next step, so the text is copied out at
        // once. A NULL column gives a null pointer, which becomes an empty string.
        const unsigned char* value = sqlite3_column_text(stmt_, column);
        return value ? reinterpret_cast<const char*>(value) : "";
    }
    int integer(int column) const { return sqlite3_column_int(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    // Placeholders count from 1, so bind() increments before use; the columns read by text() and
    // integer() count from 0.
    int bound_ = 0;
};

// IF NOT EXISTS leaves an existing table as it is, so a column added here would not reach older
// files. That is why gender is missing from users and is added by open(). The primary keys are
// what the ON CONFLICT and OR IGNORE clauses further down act on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL,"
    " coins INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS friends (a TEXT NOT NULL, b TEXT NOT NULL, PRIMARY KEY (a, b));"
    "CREATE TABLE IF NOT EXISTS results (user TEXT NOT NULL, level INTEGER NOT NULL, stars INTEGER NOT NULL,"
    " score INTEGER NOT NULL, PRIMARY KEY (user, level));"
    "CREATE TABLE IF NOT EXISTS customers (id TEXT PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS tickets (id TEXT PRIMARY KEY, customer TEXT NOT NULL, key TEXT NOT NULL,"
    " value TEXT NOT NULL, served INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS app_requests (id INTEGER PRIMARY KEY AUTOINCREMENT, sender TEXT NOT NULL,"
    " recipient TEXT NOT NULL, data TEXT NOT NULL, action_type TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS feed_posts (id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT NOT NULL,"
    " message TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS expired (token_hash TEXT PRIMARY KEY, subcode INTEGER NOT NULL);";

// Request ids start high, so they look like the social network's and never like a small number.
constexpr const char* kFirstRequestId =
    "INSERT OR IGNORE INTO sqlite_sequence (name, seq) SELECT 'app_requests', 100000"
    " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'app_requests');";
// The order is fixed: userFrom() reads these columns by index, 0 to 4, and fills the fields of
// User in the same order.
constexpr const char* kUserColumns = "id, name, coins, created, gender";

std::string randomHex(size_t digits) {
    static std::random_device device;
    static const char* kHex = "0123456789abcdef";
    std::string text;
    // The range of unsigned int is a multiple of 16, so the remainder favours no digit.
    for (size_t i = 0; i < digits; ++i) text += kHex[device() % 16];
    return text;
}

ServerStore::User userFrom(Statement& row) {
    return {row.text(0), row.text(1), row.integer(2), row.integer(3) != 0, row.text(4)};
}

// Expects a statement that is bound but not yet stepped, since the first row() call fetches the
// first row.
std::vector<ServerStore::User> usersFrom(Statement& statement) {
    std::vector<ServerStore::User> all;
    while (statement.row()) all.push_back(userFrom(statement));
    return all;
}

// `rest` is pasted in as SQL, so callers pass fixed text and bind the values separately.
std::string userQuery(const char* rest) {
    return std::string("SELECT ") + kUserColumns + " FROM users " + rest;
}

std::vector<ServerStore::Result> resultsFrom(Statement& statement) {
    std::vector<ServerStore::Result> results;
    while (statement.row())
        results.push_back(
            {statement.text(0), statement.integer(1), statement.integer(2), statement.integer(3)});
    return results;
}

std::vector<ServerStore::Ticket> ticketsFrom(Statement& statement) {
    std::vector<ServerStore::Ticket> tickets;
    while (statement.row())
        tickets.push_back({statement.text(0), statement.text(1), statement.text(2), statement.text(3),
                           statement.integer(4) != 0});
    return tickets;
}

}  // namespace

ServerStore::~ServerStore() {
    // Closing needs every statement finalized first, which holds because each Statement lives only
    // inside one method. A null db_, from a store never opened, is accepted.
    sqlite3_close(db_);
}

bool ServerStore::open(const std::string& path, std::string& error) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It carries the message and
        // stays in db_ for the destructor to close; it is null only when memory ran out.
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    if (!exec(kSchema)) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    // Users get a gender column once, also in a file from before profiles had one.
    const bool hasGender = Statement(db_, "SELECT gender FROM users LIMIT 0").run();
    // The query above fails to compile when the column is missing, so run() gives false and the
    // column is added, in new files too. Existing users get an empty gender. The first request id
    // is set after the schema because sqlite_sequence exists only once an AUTOINCREMENT table has
    // been created.
    if ((!hasGender && !exec("ALTER TABLE users ADD COLUMN gender TEXT NOT NULL DEFAULT ''")) ||
        !exec(kFirstRequestId)) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool ServerStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string ServerStore::hashToken(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    // Two hex digits and the terminating zero. The padding in "%02x" keeps small bytes at two
    // digits, 10 becoming "0a", so a SHA-256 is always 64 characters.
    char byte[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

// The upsert changes only the name and the hash. INSERT OR REPLACE would delete the old row and
// with it the coins, the created mark and the gender. After a token change the old token no longer
// finds the user.
bool ServerStore::addUser(const std::string& id, const std::string& name, const std::string& token) {
    return Statement(db_,
                     "INSERT INTO users (id, name, token_hash) VALUES (?, ?, ?) ON CONFLICT(id) DO UPDATE SET"
                     " name = excluded.name, token_hash = excluded.token_hash")
        .bind(id)
        .bind(name)
        .bind(hashToken(token))
        .run();
}

bool ServerStore::addFriends(const std::string& a, const std::string& b) {
    // Friendship is stored once in each direction, so friendsOf() needs to search only column a.
    // Pairs already present are skipped and still count as success.
    return Statement(db_, "INSERT OR IGNORE INTO friends (a, b) VALUES (?, ?), (?, ?)")
        .bind(a)
        .bind(b)
        .bind(b)
        .bind(a)
        .run();
}

bool ServerStore::setGender(const std::string& id, const std::string& gender) {
    Statement statement(db_, "UPDATE users SET gender = ? WHERE id = ?");
    // The change count is read only after a successful run, since a failed statement would leave
    // the count of an earlier one. Zero changes means the id is unknown; setting the same gender
    // again still counts as one.
    return statement.bind(gender).bind(id).run() && sqlite3_changes(db_) == 1;
}

std::vector<ServerStore::User> ServerStore::friendsOf(const std::string& id) {
    // The query string is a temporary, which is enough because SQLite has compiled it by the time
    // the constructor returns.
    Statement statement(db_,
                        userQuery("WHERE id IN (SELECT b FROM friends WHERE a = ?) ORDER BY id").c_str());
    statement.bind(id);
    return usersFrom(statement);
}

std::optional<ServerStore::User> ServerStore::user(const std::string& id) {
    Statement statement(db_, userQuery("WHERE id = ?").c_str());
    statement.bind(id);
    if (!statement.row())
        return std::nullopt;
    return userFrom(statement);
}

std::optional<ServerStore::User> ServerStore::userByTokenHash(const std::string& tokenHash) {
    Statement statement(db_, userQuery("WHERE token_hash = ?").c_str());
    statement.bind(tokenHash);
    if (!statement.row())
        return std::nullopt;
    return userFrom(statement);
}

std::vector<ServerStore::User> ServerStore::users() {
    Statement statement(db_, userQuery("ORDER BY id").c_str());
    return usersFrom(statement);
}

std::optional<bool> ServerStore::applyUpdate(const std::string& id, int diff) {
    // Read before the update, which sets created to 1 and would hide whether this call was the
    // first.
    const std::optional<User> before = user(id);
    if (!before)
        return std::nullopt;
    // SQLite adds in 64 bits, so the sum cannot wrap before it is clamped. A balance of 30 with a
    // diff of -50 becomes 0, and 2147483647 with a diff of 10 stays where it is. A diff of 0 still
    // marks the user created.
    if (!Statement(db_,
                   "UPDATE users SET coins = MIN(2147483647, MAX(0, coins + ?)), created = 1 WHERE id = ?")
             .bind(diff)
             .bind(id)
             .run())
        return std::nullopt;
    return !before->created;
}

// Stars and score are kept independently, so the stored pair may come from two different plays: 3
// stars with 500, followed by 2 stars with 900, leaves 3 stars with 900.
bool ServerStore::keepBest(const std::string& user, int level, int stars, int score) {
    return Statement(
               db_,
               "INSERT INTO results (user, level, stars, score) VALUES (?, ?, ?, ?) ON CONFLICT(user, level) "
               "DO UPDATE"
               " SET stars = MAX(stars, excluded.stars), score = MAX(score, excluded.score)")
        .bind(user)
        .bind(level)
        .bind(stars)
        .bind(score)
        .run();
}

std::vector<ServerStore::Result> ServerStore::results(const std::string& user) {
    Statement statement(db_, "SELECT user, level, stars, score FROM results WHERE user = ? ORDER BY level");
    statement.bind(user);
    return resultsFrom(statement);
}

std::vector<ServerStore::Result> ServerStore::allResults() {
    Statement statement(db_, "SELECT user, level, stars, score FROM results ORDER BY user, level");
    return resultsFrom(statement);
}

std::string ServerStore::newCustomer() {
    const std::string id = randomHex(24);
    // An id that already exists breaks the primary key, so it comes back as empty rather than
    // being shared by two customers.
    return Statement(db_, "INSERT INTO customers (id) VALUES (?)").bind(id).run() ? id : std::string();
}

bool ServerStore::hasCustomer(const std::string& id) {
    Statement statement(db_, "SELECT 1 FROM customers WHERE id = ?");
    statement.bind(id);
    return statement.row();
}

std::vector<std::string> ServerStore::customers() {
    // The ids are random, so sorting by them would say nothing about age; rowid follows the order
    // of insertion.
    Statement statement(db_, "SELECT id FROM customers ORDER BY rowid");
    std::vector<std::string> ids;
    while (statement.row()) ids.push_back(statement.text(0));
    return ids;
}

std::string ServerStore::addTicket(const std::string& customer, const std::string& key,
                                   const std::string& value) {
    // The tickets table has no foreign key, so this check is what ties a ticket to a known
    // customer.
    if (!hasCustomer(customer))
        return "";
    const std::string id = randomHex(24);
    Statement(db_, "INSERT INTO tickets (id, customer, key, value) VALUES (?, ?, ?, ?)")
        .bind(id)
        .bind(customer)
        .bind(key)
        .bind(value)
        .run();
    return id;
}

std::vector<ServerStore::Ticket> ServerStore::unservedTickets(const std::string& customer) {
    Statement statement(
        db_,
        "SELECT id, customer, key, value, served FROM tickets WHERE customer = ? AND served = 0"
        " ORDER BY rowid");
    statement.bind(customer);
    return ticketsFrom(statement);
}

std::vector<ServerStore::Ticket> ServerStore::allTickets() {
    Statement statement(db_, "SELECT id, customer, key, value, served FROM tickets ORDER BY rowid");
    return ticketsFrom(statement);
}

int ServerStore::markServed(const std::vector<std::string>& ids) {
    int count = 0;
    for (const std::string& id : ids) {
        // The served = 0 condition makes a repeated or already served id change no row. With ids
        // a, a, b and b served earlier, the count is 1.
        Statement(db_, "UPDATE tickets SET served = 1 WHERE id = ? AND served = 0").bind(id).run();
        count += sqlite3_changes(db_);
    }
    return count;
}

std::string ServerStore::addAppRequest(const std::string& from, const std::string& to,
                                       const std::string& data, const std::string& actionType) {
    if (!user(from) || !user(to))
        return "";
    if (!Statement(db_, "INSERT INTO app_requests (sender, recipient, data, action_type) VALUES (?, ?, ?, ?)")
             .bind(from)
             .bind(to)
             .bind(data)
             .bind(actionType)
             .run())
        return "";
    // The id column is an INTEGER PRIMARY KEY and so is the rowid itself. The first request in a
    // new file gets "100001", one above the seeded sequence.
    return std::to_string(sqlite3_last_insert_rowid(db_));
}

std::vector<ServerStore::AppRequest> ServerStore::appRequestsTo(const std::string& user) {
    Statement statement(
        db_,
        "SELECT id, sender, recipient, data, action_type FROM app_requests WHERE recipient = ? ORDER BY id");
    statement.bind(user);
    std::vector<AppRequest> requests;
    while (statement.row())
        requests.push_back(
            {statement.text(0), statement.text(1), statement.text(2), statement.text(3), statement.text(4)});
    return requests;
}

bool ServerStore::deleteAppRequest(const std::string& id, const std::string& user) {
    // Comparing as text demands the exact digits. Against the integer column, "0100001" would be
    // converted and match request 100001.
    Statement statement(db_, "DELETE FROM app_requests WHERE CAST(id AS TEXT) = ? AND recipient = ?");
    return statement.bind(id).bind(user).run() && sqlite3_changes(db_) == 1;
}

int ServerStore::addFeedPost(const std::string& user, const std::string& message) {
    if (!Statement(db_, "INSERT INTO feed_posts (user, message) VALUES (?, ?)")
             .bind(user)
             .bind(message)
             .run())
        return 0;
    // Post numbers start at 1, which leaves 0 free to mean failure.
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

bool ServerStore::expire(const std::string& tokenHash, int subcode) {
    // Only a hash that belongs to a current user can be expired. Expiring it again replaces the
    // subcode. The entry belongs to the hash, not the user, so a new token set through addUser()
    // is not affected.
    if (!userByTokenHash(tokenHash))
        return false;
    return Statement(db_, "INSERT OR REPLACE INTO expired (token_hash, subcode) VALUES (?, ?)")
        .bind(tokenHash)
        .bind(subcode)
        .run();
}

// No value means the token has not been expired.
std::optional<int> ServerStore::expiredSubcode(const std::string& tokenHash) {
    Statement statement(db_, "SELECT subcode FROM expired WHERE token_hash = ?");
    statement.bind(tokenHash);
    if (!statement.row())
        return std::nullopt;
    return statement.integer(0);
}

}  // namespace localserver
