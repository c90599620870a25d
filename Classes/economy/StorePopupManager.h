#pragma once

#include <map>
#include <string>
#include <vector>

#include "popups/ELayersType.h"

class StorePopup;
namespace eng {
class Node;
}

// Where the coin store was opened from.
enum StoreFrom {
    STORE_FROM_COINS_BUTTON = 1,  // a coins button or bar, the settings' restore
    STORE_FROM_POPUP = 2,         // a popup whose purchase the player cannot afford
    STORE_FROM_ALL = 3,           // every affordable row (the more-offers button)
    STORE_FROM_LEVEL_POPUP = 4,   // the same from a level's popup
};

// The six bundles (coins, fireballs and bombs) of the store, products 48 to 53.
enum BundleType {
    BUNDLE_NONE = 0,
    BUNDLE_BEGINNER = 1,
    BUNDLE_SHOOTER = 2,
    BUNDLE_SUPER = 3,
    BUNDLE_MEGA = 4,
    BUNDLE_GIANT = 5,
    BUNDLE_LEGEND = 6,
};

// The six coin packs of the store, products 54 to 59 (item types 7 to 12).
enum CoinSPackType {
    COINS_PACK_NONE = 0,
    COINS_PACK_MINI = 1,
    COINS_PACK_SMALL = 2,
    COINS_PACK_MEDIUM = 3,
    COINS_PACK_LARGE = 4,
    COINS_PACK_HUGE = 5,
    COINS_PACK_XL = 6,
};

// One row of the store. `type` is the BundleType for a bundle and CoinSPackType + 6 for a pack;
// inactive rows are placeholders the table keeps at zero height.
struct StoreItem {
    int coins = 0;
    int fireballs = 0;
    int bombs = 0;
    std::string price;  // the host's local price when the row was made; "Buy" offline
    std::string name;
    std::string image;
    int type = 0;
    bool active = false;
};

// The coin store's catalogue: chooses the rows of each opening, keeps the store popup of each
// scene layer, credits and records store purchases, grants a bundle's boosts and shows the result
// of a restore. Persisted in the settings: "is_beginner_bundle_purchased",
// "is_payer_before_first_time_store_shown", "purchase_happened_outside_of_store",
// "first_time_store_shown" (seconds since the epoch), "last_bundle_purchased",
// "last_coins_pack_purchased".
//
// Ownership: a process-wide singleton created on first use; it holds a reference on every kept
// store popup and unregisters and releases each popup it drops. The restore popup's parent is not
// owned. Threading: game thread only.
class StorePopupManager {
public:
    // The tag of the restore result popup and its depth on its parent.
    static constexpr int kRestorePopupTag = 123333;
    static constexpr int kRestorePopupDepth = 105;
    // The beginner bundle's window after the store was first created, in seconds.
    static constexpr long long kBeginnerWindowSeconds = 1209600;

    static StorePopupManager* getInstance();
    // Releases the kept popups and forgets the singleton (tests: a restart).
    static void destroyInstance();

    // Opens the store over `parent` for `layer` (the popup queue's current layer when 0); `from`
    // and the coins the opener needs choose the rows; `flag` pushes the popup at once when it
    // opens; `openNow` opens it. Ignored while that layer's store is open.
    void CreateStorePopupManager(eng::Node* parent, int from, int coinsNeeded, ELayersType layer, bool flag,
                                 bool openNow);

    // Builds the three row lists for an opening from `from`.
    void initStore(int from);
    // Whether the beginner bundle is offered (the argument is not read).
    bool IsShowBeginnerBundle(int unused = 0);
    // Whether the bundle and the pack (each when not 0) bring the balance up to the coins needed.
    bool IsThisItemRelevant(BundleType bundle, CoinSPackType pack);
    static bool IsShowCoins(int from) { return from == STORE_FROM_COINS_BUTTON; }
    static bool IsShowMoreOffers(int from) { return from != STORE_FROM_COINS_BUTTON; }

    StoreItem getStoreBundle(int type, bool active);
    StoreItem getStoreCoinsPack(int type, bool active);
    // 48..53 are bundles 1..6, 54..59 packs 1..6, anything else pack 1; inactive.
    StoreItem getItemByProductNumber(int product);
    // Item types 1..12 are products 48..59; anything else 54.
    static int getInappProductNameById(int type);

    const std::vector<StoreItem>& getCoinsItems() const { return coinsItems_; }
    const std::vector<StoreItem>& getBundleItems() const { return bundleItems_; }
    const std::vector<StoreItem>& getBeginnerItems() const { return beginnerItems_; }
    int getActivetBeginnerCount();
    int getActiveBundlesCount();
    int getActivetCoinsItemsCount();
    int getTotalActiveItems();
    void clearData();

    StorePopup* getPointerByType(ELayersType layer) const;
    // The first kept popup, by layer number, that has finished building; null when none.
    StorePopup* getActivePointer() const;
    // Unregisters, releases and forgets the popup kept for `layer` (its scene is going).
    void SceneDestroy(ELayersType layer);

    // Credits a store purchase's coins ("Store") and records it.
    void updateNewPurchase(int product);
    // Grants the bombs and fireballs of store product `product` and reports what its row holds.
    void addPrizeByInappProductName(int product, int& coins, int& bombs, int& fireballs);

    void SetIsBeginnerBundlePurchased(bool purchased);
    void SetLastBundlePurchased(int bundle);
    void SetLastCoinsPackPurchased(int pack);
    void SetPurchaseHappenedOutsideOfStore();
    bool GetIsBeginnerBundlePurchased() const { return beginnerBundlePurchased_; }
    int GetLastBundlePurchased() const { return lastBundlePurchased_; }
    int GetLastCoinsPackPurchased() const { return lastCoinsPackPurchased_; }
    bool GetPurchaseHappenedOutsideOfStore() const { return purchaseOutsideOfStore_; }
    long long GetFirstTimeStoreShown() const { return firstTimeStoreShown_; }
    int GetCoinsNeeded() const { return coinsNeeded_; }

    // Set while a restore of purchases runs (the settings popup sets it); the popups' back key
    // does nothing meanwhile.
    bool isRestoreInProgress() const { return restoreInProgress_; }
    void setRestoreInProgress(bool inProgress) { restoreInProgress_ = inProgress; }
    void setRestorePurchasePopupParent(eng::Node* parent) { restoreParent_ = parent; }
    // Shows the restore's result on the remembered parent; without one the restore flag clears
    // at once.
    void OpenRestorePurchasePopup(bool success);

private:
    StorePopupManager();

    // Unregisters and releases every kept popup and empties the map.
    void dropAllPopups();
    void restoreFinished();

    bool beginnerBundlePurchased_ = false;
    bool payerBeforeFirstStore_ = false;
    bool purchaseOutsideOfStore_ = false;
    long long firstTimeStoreShown_ = 0;
    bool restoreInProgress_ = false;
    int coinsNeeded_ = 0;
    int lastBundlePurchased_ = 0;
    int lastCoinsPackPurchased_ = 0;
    eng::Node* restoreParent_ = nullptr;
    std::vector<StoreItem> coinsItems_;
    std::vector<StoreItem> bundleItems_;
    std::vector<StoreItem> beginnerItems_;
    std::map<int, StorePopup*> popups_;  // by ELayersType; one reference each
    int activeBundles_ = -1;
    int activeCoins_ = -1;
    int activeBeginner_ = -1;
};
