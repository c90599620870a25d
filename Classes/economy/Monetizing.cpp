#include "economy/Monetizing.h"

#include "economy/Wallet.h"
#include "engine/base/Log.h"

Monetizing* Monetizing::getInstance() {
    static Monetizing* instance = new Monetizing();
    return instance;
}

bool Monetizing::addCoinsForVideo(eng::Node* /*parent*/, eng::Ref* /*button*/, int amount, const char* reason,
                                  float /*delay*/, bool /*withParticles*/) {
    const char* source = reason ? reason : "";
    if (amount < 1) {
        ENG_LOGW("monetizing", "%d coins for \"%s\" is nothing to pay", amount, source);
        return false;
    }
    Wallet::getInstance()->FoundCoins(amount, source);
    return true;
}
