#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace localserver {

// The local server's data in one SQLite file (":memory:" for none): users with the SHA-256 of
// their token, friendships, best level results, coin balances, support customers and tickets, the
// social network's app requests and feed posts, and the tokens made to fail with a Graph error subcode.
// Tokens themselves are never stored. One thread at a time (the server serialises its handlers).
class ServerStore {
public:
    struct Result {
        std::string user;
        int level = 0;
        int stars = 0;
        int score = 0;
    };
    struct Ticket {
        std::string id;
        std::string customer;
        std::string key;
        std::string value;
        bool served = false;
    };
    struct User {
        std::string id;
        std::string name;
        int coins = 0;
        bool created = false;
        // "male", "female" or empty.
        std::string gender;
    };
    // An app request from one user to another; its id is digits only.
    struct AppRequest {
        std::string id;
        std::string from;
        std::string to;
        std::string data;
        std::string actionType;
    };

    ServerStore() = default;
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    // Opens (creating) the file and its tables; false with `error` set when it cannot.
    bool open(const std::string& path, std::string& error);

    // The hex SHA-256 of `token`.
    static std::string hashToken(const std::string& token);

    // Adds or replaces a user (name and token; balance and results kept).
    bool addUser(const std::string& id, const std::string& name, const std::string& token);
    bool setGender(const std::string& id, const std::string& gender);
    bool addFriends(const std::string& a, const std::string& b);
    // The users `id` is friends with, by id.
    std::vector<User> friendsOf(const std::string& id);
    std::optional<User> user(const std::string& id);
    // The user whose token hashes to `tokenHash`.
    std::optional<User> userByTokenHash(const std::string& tokenHash);
    std::vector<User> users();
    // Adds `diff` to the balance, never below 0 nor above the int range (balances are read back as
    // ints), and marks the user created; whether the user was created by this call, or nothing when
    // the user is unknown or the change could not be stored (another connection holds the file).
    std::optional<bool> applyUpdate(const std::string& id, int diff);
    // Keeps the better stars and the better score of each level; false when it could not be stored.
    bool keepBest(const std::string& user, int level, int stars, int score);
    std::vector<Result> results(const std::string& user);
    std::vector<Result> allResults();

    // A new customer id; empty when it could not be stored.
    std::string newCustomer();
    bool hasCustomer(const std::string& id);
    // Every customer id, oldest first.
    std::vector<std::string> customers();
    // A new ticket's id; empty when the customer is unknown.
    std::string addTicket(const std::string& customer, const std::string& key, const std::string& value);
    std::vector<Ticket> unservedTickets(const std::string& customer);
    std::vector<Ticket> allTickets();
    // Marks the tickets served; how many were unserved before.
    int markServed(const std::vector<std::string>& ids);

    // A new app request's id; empty when either user is unknown.
    std::string addAppRequest(const std::string& from, const std::string& to, const std::string& data,
                              const std::string& actionType);
    std::vector<AppRequest> appRequestsTo(const std::string& user);
    // Deletes the request when it is addressed to `user`; whether it was.
    bool deleteAppRequest(const std::string& id, const std::string& user);

    // A new feed post's number; 0 when it could not be stored.
    int addFeedPost(const std::string& user, const std::string& message);

    // Makes every Graph answer for the token hash carry `subcode` (an expired session's reason).
    bool expire(const std::string& tokenHash, int subcode);
    // The subcode an expired token hash answers with.
    std::optional<int> expiredSubcode(const std::string& tokenHash);

private:
    bool exec(const char* sql);

    sqlite3* db_ = nullptr;
};

}  // namespace localserver
