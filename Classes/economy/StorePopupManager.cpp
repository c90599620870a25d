#include "economy/StorePopupManager.h"

#include "engine/base/Log.h"

StorePopupManager* StorePopupManager::getInstance() {
    static StorePopupManager* instance = new StorePopupManager();
    return instance;
}

void StorePopupManager::CreateStorePopupManager(eng::Node* parent, int origin, int value, ELayersType layer,
                                                bool /*first*/, bool /*second*/) {
    ENG_LOGW("store",
             "the coin store is not built yet: not opened (parent %p, origin %d, value %d, layer %d)",
             static_cast<void*>(parent), origin, value, static_cast<int>(layer));
}
