#pragma once

#include <map>
#include <string>

// The per-user layer of the settings store and the facade through which the level scene and the
// start-up record level results.
//
// Each social-network user has a store of their own (eng::UserDefault::switchStore); no user (an
// empty id) uses the default store. A store name may hold only letters, digits, '_' and '-', so a
// user id is mapped to a name by storeNameForUser, which never refuses an id.
//
// Keys: "FirstLoadLevelStarsAndScores" (the results string of the puzzle map, see
// LevelResultsText) and "ArcadeFirstLoadLevelStarsAndScores" (any other game mode), string,
// default ""; the older per-level keys "stars_level_%d" and "score_level_%d" (0-based level
// index), int, default -1, read only; "world_%d_tickets" (1-6) and "coins" (int).
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class FBUserDefault {
public:
    static FBUserDefault* getInstance();
    // Forgets the singleton and its user id (tests); the game never calls it.
    static void destroyInstance();

    // The results string of the current game mode; writing it also flushes the store.
    std::string getFirstLoadLevelStarsAndScores() const;
    void setFirstLoadLevelStarsAndScores(const std::string& text);

    // Best results of level index `level` (level number - 1) in the shared members' maps; the
    // better value is kept.
    void setLevelStars(int level, int stars);
    void setLevelScore(int level, int score);
    // The older per-level keys of level index `level`, -1 when absent.
    int getLevelStars(int level) const;
    int getLevelScore(int level) const;
    // Every older per-level key of one kind in one read of the store: level index -> the value
    // getLevelStars / getLevelScore answer for it; a level left out answers -1.
    std::map<int, int> getAllLevelStars() const;
    std::map<int, int> getAllLevelScores() const;

    // Makes `userId` the current user and its store the active one ("" the default store). The
    // first user after none takes over the results of the older per-level keys of the store that
    // was active (into the shared members' maps, where better) and its "world_%d_tickets" values
    // (into the user's store). Whatever the id, a store without "coins" gets INITIAL_COINS (30),
    // which is also handed to the host's copy of the balance.
    void setUser(const std::string& userId);
    // The current social-network user id; "" when no user is logged in.
    const std::string& getUserId() const { return userId_; }

    // The store name of a user id: letters, digits and '-' are kept, every other byte becomes '_'
    // followed by its two upper-case hex digits (so '_' itself is "_5F" and distinct ids keep
    // distinct names). A name longer than 120 characters is replaced by "_h" and the 16 hex
    // digits of a 64-bit FNV-1a hash of the id, which no escaped name can equal. "" for "".
    static std::string storeNameForUser(const std::string& userId);

private:
    FBUserDefault() = default;

    std::string userId_;
};
