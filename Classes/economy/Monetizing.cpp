#include "economy/Monetizing.h"

#include "engine/base/Log.h"

Monetizing* Monetizing::getInstance() {
    static Monetizing* instance = new Monetizing();
    return instance;
}

void Monetizing::addCoinsForVideo(eng::Node* /*parent*/, eng::Ref* /*button*/, int amount, const char* reason,
                                  float /*delay*/, bool /*withParticles*/) {
    ENG_LOGW("monetizing", "no wallet yet: %d coins for \"%s\" not paid", amount, reason ? reason : "");
}
