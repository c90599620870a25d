/*
 * Derives the rows in play and gives access to two integers kept in the key-value store. Neither
 * integer is cached here, so a get sees whatever was last set, and both setters go through one
 * helper that writes and then flushes.
 */
#include "classic/SharedMembers.h"

#include "board/SharedMembers.h"
#include "engine/store/UserDefault.h"

namespace classic {
namespace {

constexpr const char* kGameTypeKey = "currGameType";
constexpr const char* kOpenLevelKey = "currentOpenLevel";

void storeAndFlush(const char* key, int value) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey(key, value);
    store->flush();
}

}  // namespace

SharedMembers* SharedMembers::getInstance() {
    static SharedMembers* instance = new SharedMembers();
    return instance;
}

int SharedMembers::GetRows() const {
    const int mode = puzzle::SharedMembers::getInstance()->gameMode;
    if (mode == 1)
        return rowsCount;
    if (mode != 0)
        return 0;
    // The result is not clamped: 12 rows with 4 extra and 3 subtracted give 13, and subtracting
    // more than the sum gives a negative count.
    return rowsCount + extraRows - subtractedRows;
}

int SharedMembers::GetCurrGameType() const {
    return eng::UserDefault::getInstance()->getIntegerForKey(kGameTypeKey, 1);
}

void SharedMembers::SetCurrGameType(const int& type) {
    storeAndFlush(kGameTypeKey, type);
}

int SharedMembers::GetCurrentOpenLevel() const {
    return eng::UserDefault::getInstance()->getIntegerForKey(kOpenLevelKey, 1);
}

void SharedMembers::SetCurrentOpenLevel(const int& level) {
    storeAndFlush(kOpenLevelKey, level);
}

}  // namespace classic
