#include "economy/StorePopupManager.h"

StorePopupManager* StorePopupManager::getInstance() {
    static StorePopupManager* instance = new StorePopupManager();
    return instance;
}
