/*
 * Keeps settings per social-network user by switching the active store, and passes level results
 * on to the shared members. New results go to the shared members' maps, while the older per-level
 * keys are only read here, from whichever store is active at the time of the call. setUser joins
 * the two sides: it collects the older values before the switch and merges them afterwards, so its
 * steps cannot be reordered.
 */
#include "board/FBUserDefault.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "board/SharedMembers.h"
#include "economy/Monetizing.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"

namespace {

constexpr const char* kModule = "results";
// The coins of a store that has none yet.
constexpr int INITIAL_COINS = 30;
constexpr int kTicketWorlds = 6;
// Longest escaped store name kept as it is; the file name adds 19 characters around it.
constexpr size_t kMaxStoreName = 120;

FBUserDefault* g_instance = nullptr;

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

// The pattern must hold exactly one %d, and the finished key must fit in 47 characters plus the
// terminator, as snprintf cuts off anything longer.
std::string levelKey(const char* pattern, int value) {
    char key[48];
    std::snprintf(key, sizeof key, pattern, value);
    return key;
}

// The values of the keys written by `pattern` ("..._%d") for some level index, by that index.
std::map<int, int> levelValues(const char* pattern) {
    // Assumes the pattern ends in "%d": the last two characters are dropped, so "stars_level_%d"
    // searches for "stars_level_".
    const std::string prefix(pattern, std::strlen(pattern) - 2);  // without the "%d"
    std::map<int, int> values;
    for (const auto& [key, value] : store()->getIntegersWithPrefix(prefix)) {
        int level = 0;
        const char* digits = key.data() + prefix.size();
        const auto [end, error] = std::from_chars(digits, key.data() + key.size(), level);
        // Only the exact text the per-level getter asks for ("007" is not level 7).
        if (error == std::errc() && end == key.data() + key.size() && levelKey(pattern, level) == key)
            values.emplace(level, value);
    }
    return values;
}

// The underscore is left out on purpose: it marks an escaped byte, so a plain one in an id has to
// be escaped too.
bool isKeptInName(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Store names of long ids are built from this value, so changing a constant or the
// xor-then-multiply order would lead those users to a different store. The multiplication wraps
// modulo 2^64, and reading bytes as unsigned keeps those above 127 from being sign-extended.
uint64_t fnv1a64(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

FBUserDefault* FBUserDefault::getInstance() {
    if (!g_instance)
        g_instance = new FBUserDefault();
    return g_instance;
}

void FBUserDefault::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

std::string FBUserDefault::getFirstLoadLevelStarsAndScores() const {
    const bool puzzleMap = puzzle::SharedMembers::getInstance()->gameMode == 0;
    return store()->getStringForKey(
        puzzleMap ? "FirstLoadLevelStarsAndScores" : "ArcadeFirstLoadLevelStarsAndScores", "");
}

void FBUserDefault::setFirstLoadLevelStarsAndScores(const std::string& text) {
    const bool puzzleMap = puzzle::SharedMembers::getInstance()->gameMode == 0;
    store()->setStringForKey(
        puzzleMap ? "FirstLoadLevelStarsAndScores" : "ArcadeFirstLoadLevelStarsAndScores", text);
    store()->flush();
}

void FBUserDefault::setLevelStars(int level, int stars) {
    puzzle::SharedMembers::getInstance()->SetLevelsStars(level, stars);
}

void FBUserDefault::setLevelScore(int level, int score) {
    puzzle::SharedMembers::getInstance()->SetLevelsScores(level, score);
}

int FBUserDefault::getLevelStars(int level) const {
    return store()->getIntegerForKey(levelKey("stars_level_%d", level), -1);
}

int FBUserDefault::getLevelScore(int level) const {
    return store()->getIntegerForKey(levelKey("score_level_%d", level), -1);
}

std::map<int, int> FBUserDefault::getAllLevelStars() const {
    return levelValues("stars_level_%d");
}

std::map<int, int> FBUserDefault::getAllLevelScores() const {
    return levelValues("score_level_%d");
}

void FBUserDefault::setUser(const std::string& userId) {
    // True only when going from no user to a real id. Switching directly from one user to another
    // carries nothing over, but logging out with "" clears the id, so the next login counts as
    // first again.
    const bool firstUser = userId_.empty() && !userId.empty();
    // What the first user takes over is read from the store that is active before the switch.
    std::vector<std::pair<int, int>> olderResults;  // stars, score by level index
    std::vector<std::pair<std::string, int>> tickets;
    if (firstUser) {
        for (int level = 0;; ++level) {
            const std::string starsKey = levelKey("stars_level_%d", level);
            const std::string scoreKey = levelKey("score_level_%d", level);
            // Level indexes are expected without gaps: the scan ends at the first one with neither
            // key. With keys for 0, 1 and 3, only 0 and 1 are taken. A level with just one of the
            // keys gets -1 for the other.
            if (!store()->hasKey(starsKey) && !store()->hasKey(scoreKey))
                break;
            olderResults.emplace_back(store()->getIntegerForKey(starsKey, -1),
                                      store()->getIntegerForKey(scoreKey, -1));
        }
        for (int world = 1; world <= kTicketWorlds; ++world) {
            const std::string key = levelKey("world_%d_tickets", world);
            if (store()->hasKey(key))
                tickets.emplace_back(key, store()->getIntegerForKey(key, 0));
        }
    }

    const std::string storeName = storeNameForUser(userId);
    if (!store()->switchStore(storeName))
        ENG_LOGE(kModule, "the store of the user could not be opened; the store \"%s\" stays active",
                 store()->getStoreName().c_str());

    if (firstUser) {
        puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
        for (size_t level = 0; level < olderResults.size(); ++level) {
            const auto [stars, score] = olderResults[level];
            // The score decides for both values: stars are offered only along with a strictly
            // higher score, so on a tie the shared members' result is left alone.
            if (score > members->GetLevelsScores(static_cast<int>(level))) {
                members->SetLevelsScores(static_cast<int>(level), score);
                members->SetLevelsStars(static_cast<int>(level), stars);
            }
        }
        for (const auto& [key, value] : tickets) store()->setIntegerForKey(key, value);
    }
    userId_ = userId;

    // Tests for the key and not its value, so a user who has spent everything and holds 0 coins is
    // not given the starting amount again.
    if (!store()->hasKey("coins")) {
        store()->setIntegerForKey("coins", INITIAL_COINS);
        Monetizing::getInstance()->setCoinsBalance(INITIAL_COINS);
    }
    store()->flush();
}

std::string FBUserDefault::storeNameForUser(const std::string& userId) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (unsigned char c : userId) {
        if (isKeptInName(c)) {
            name += static_cast<char>(c);
        } else {
            // The high four bits come first: '_' is 0x5F, so the id "a_b" becomes "a_5Fb".
            name += '_';
            name += kHex[c >> 4];
            name += kHex[c & 0x0F];
        }
    }
    // The limit applies to the escaped length, where an escaped byte counts three: 40 such bytes
    // make exactly 120 and are kept, 41 make 123 and are hashed.
    if (name.size() <= kMaxStoreName)
        return name;
    char hashed[24];
    // Zero padding fixes the length at 18 characters, which fits the buffer with its terminator.
    // No escaped name has 'h' after an underscore, so the two forms cannot collide.
    std::snprintf(hashed, sizeof hashed, "_h%016llx", static_cast<unsigned long long>(fnv1a64(userId)));
    return hashed;
}
