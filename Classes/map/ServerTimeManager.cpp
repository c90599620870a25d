/*
 * Fetches the server's UTC time, shifts it to local time, keeps the last valid result and passes
 * it on.
 */
#include "map/ServerTimeManager.h"

#include <utility>

#include "online/ZintrelClient.h"

namespace {

ServerTimeManager* g_instance = nullptr;

}  // namespace

ServerTimeManager* ServerTimeManager::getInstance() {
    if (!g_instance)
        g_instance = new ServerTimeManager();
    return g_instance;
}

void ServerTimeManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void ServerTimeManager::RequestServerTime(std::function<void(unsigned long long)> done) {
    ZintrelClient::getInstance()->ziGetServerTimeNoEncryption(
        [done = std::move(done)](unsigned long long utc) {
            // Looked up when the reply arrives, since the instance that asked may have been
            // destroyed meanwhile.
            ServerTimeManager* self = getInstance();
            // Zero marks a failed request: it reaches the caller but leaves the stored time alone.
            // A negative difference subtracts through unsigned wraparound: 10000 with -3600 gives
            // 6400.
            const unsigned long long local =
                utc == 0 ? 0
                         : utc + static_cast<unsigned long long>(
                                     static_cast<long long>(ZintrelClient::getInstance()->getTimeZoneDiff()));
            if (local != 0)
                self->serverTime_ = local;
            if (done)
                done(local);
        });
}
