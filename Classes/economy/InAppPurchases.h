#pragma once

#include <string>
#include <vector>

#include "economy/ITransactionObserver.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
}

// Product numbers of the purchases, those bought with coins through the wallet and those sold by
// the host's store (48 to 59 are the coin store's rows).
enum EPurchaseProduct : int {
    EXTRA_TIME = 0,
    EXTRA_SHOTS = 1,
    MAGIC_BALL = 3,
    SNIPER = 4,
    FIREBALL = 5,
    MULTICOLOR_BALL = 6,
    FULL_LIFE = 7,
    DEATHROW_BALL = 8,
    XS_COINPACK = 9,
    SMALL_COINPACK = 10,
    MEDIUM_COINPACK = 11,
    LARGE_COINPACK = 12,
    XL_COINPACK = 13,
    OUT_OF = 14,
    COTTON = 15,
    STARTER_PACK = 16,
    STARTER_PACK_DISCOUNT = 17,
    SUPER_AIM = 18,
    SUPER_SWAP = 19,
    SUPER_AIM_MAP = 20,
    SUPER_SWAP_MAP = 21,
    XXL_COINPACK = 23,
    RESTORE_PURCHASES = 24,
    ARCE_XTRA_MOVES = 40,
    BEGINNER_BUNDLE = 48,
    LEGEND_BUNDLE = 53,
    MINI_COINS_PACK = 54,
    XL_COINS_PACK = 59,
};
inline constexpr int PRODUCT_COUNT = 60;

// Units of the super aim and super swap products.
inline constexpr int PRODUCT_SUPER_AIM_COUNTER = 1;
inline constexpr int PRODUCT_SUPER_SWAP_COUNTER = 1;
inline constexpr int PRODUCT_SUPER_AIM_MAP_COUNTER = 1;
inline constexpr int PRODUCT_SUPER_SWAP_MAP_COUNTER = 1;
// The coin-reason labels of the legacy coin packs ("StoreItem<n>") and of the starter pack.
inline constexpr const char* STORE_ITEM_NAME = "StoreItem";
inline constexpr const char* STARTER_PACK_NAME = "StarterPack";

// One purchase answer of the host, waiting for the game thread. The order id and the token are
// carried along; the token is never logged.
struct SPendingPurchase {
    int status = 0;  // ETransactionStatus
    int product = 0;
    std::string order;
    std::string token;
};

// The game's side of the host's billing: starts purchases and restores, receives the answers on
// the game thread (the host's callbacks queue them through JavaCallbacksExecutor), grants each
// product's content once per order id and tells every purchase observer.
//
// Granted order ids (their first 128 bytes) are kept in the settings key "granted_purchase_orders"
// (a JSON array, the newest kMaxGrantedOrders), staged before the grant and committed by its
// flush, so a repeated answer, even after a restart, is logged and dropped before the observers.
//
// Ownership: a process-wide singleton created on first use; observers are not owned and
// unregister themselves before they go. Threading: game thread only, except the host entries in
// HostCallbacks, which only queue copies.
class InAppPurchases : public eng::Ref {
public:
    static constexpr size_t kMaxGrantedOrders = 300;
    static constexpr size_t kOrderIdBytes = 128;

    static InAppPurchases* getInstance();
    // Forgets the singleton, its observers and waiting answers (tests: a restart).
    static void destroyInstance();

    // Adds an observer unless it is already registered; null is ignored.
    void AddObserver(ITransactionObserver* observer);
    // Removes it, keeping the others' order; an unregistered one is ignored.
    void RemoveObserver(ITransactionObserver* observer);
    const std::vector<ITransactionObserver*>& GetObservers() const { return observers_; }

    // Starts the host's purchase of `product` when the online client has a connection; false
    // (nothing started) without one. Remembers the running scene for the restore result popup.
    bool Buy(int product);
    // Makes sure a store popup observes, remembers `parent` for the result popup and asks the
    // host to restore the player's purchases.
    void RestorePurchases(eng::Node* parent);
    // The host's local price text; "Buy" offline or when the host has none.
    std::string GetLocalePrice(int product);
    // The host's currency code.
    std::string GetCurrency();

    // Grants what `product` gives (coins, boosts, lives, flags); products with no content change
    // nothing. The texts and the flag are accepted and not read.
    void ProvideContent(int product, const std::string& text1, const std::string& text2, bool fromWallet);

    // The product's name; "" for a slot with none and outside 0..59.
    static std::string getProductByProductType(int product);
    static int GetProductType(int product) { return product; }
    // Units one purchase of `product` gives (1, 3 for the sniper, 0 for products with none).
    static int GetProductAmount(int product);
    // The bomb (1) is product 15, the fireball (2) product 5, anything else 0.
    static int ConvertBoostToProduct(int boost);
    // The starter pack's coins, discount percentage and timing.
    static int GetStPackCoinsAmount();
    static int GetStPackPercentage();
    static int GetStPackTiming();
    // The coin-purchase analytics of a marketing partner: nothing is sent.
    void sendMcopEvent(int product, int count, float price, const std::string& text1,
                       const std::string& text2);

    // The host's answers, on the game thread: queued and handled at once, in arrival order.
    void OnPurchaseAnswer(int product, int status, const std::string& order, const std::string& token);
    void OnRestoreAnswer(bool success);
    // Handles every waiting purchase answer: grants completed and restored ones once per order
    // id, puts the product in flight in place of a failed or cancelled one's, tells observers.
    void CheckBillingChanged();
    // Tells the observers each waiting restore answer as product 24 with status 3 or 1.
    void CheckRestorePurchasesAnswer();

private:
    InAppPurchases() = default;

    // False (logged) when the order id was granted before; otherwise stages it as granted.
    bool claimOrder(const std::string& order, int product);
    void notifyObservers(int product, ETransactionStatus status);

    static std::vector<SPendingPurchase> pending_purchase;
    static std::vector<bool> pending_restore_answer;
    static int tryingProd;

    std::vector<ITransactionObserver*> observers_;
};
