#pragma once

#include <functional>
#include <string>
#include <vector>

class ICoinsCountChanged;

// What a purchase with coins came to.
enum ECoinsPurchaseStatus {
    COINS_PURCHASE_BOUGHT = 0,
    // Never reported by the wallet; callers read it as a lost connection.
    COINS_PURCHASE_NO_CONNECTION = 1,
    COINS_PURCHASE_NOT_ENOUGH_COINS = 2,
};

// The player's coins: the one place where the balance is read, credited and spent. The balance is
// the settings key "coins" (int, default INITIAL_COINS), read afresh on every query and written on
// every change; the wallet keeps no copy. Each change is handed to the host's copy of the balance,
// reported to the game server and told to every observer.
//
// Prices are in coins: a product's base price times the host's price multiplier, truncated.
//
// Ownership: a process-wide singleton created on first use and never destroyed by the game;
// observers are not owned. Threading: game thread only (no lock; first use on the game thread).
class Wallet {
public:
    static constexpr int INITIAL_COINS = 30;

    static Wallet* getInstance();
    // Forgets the singleton, its observers and its balance-before-purchase (tests).
    static void destroyInstance();

    int GetCoinsCount() const;
    // A different value is stored, handed to the host's copy, flushed and told once to every
    // observer in registration order; the stored value changes nothing.
    void SetCoinsCount(const int& coins);
    // Credits `amount` (the coin sound plays when sound is on), reports the change to the game
    // server and tells every observer once more. `source` names the reason for the callers'
    // bookkeeping; the wallet does not read it.
    void FoundCoins(const int& amount, const char* source);
    // Spends the product's price and has its content granted first (InAppPurchases::ProvideContent,
    // except for the out-of-moves offer). `done` runs exactly once, before this returns:
    // COINS_PURCHASE_NOT_ENOUGH_COINS (nothing spent, nothing granted; also for an id outside the
    // price table, logged) or COINS_PURCHASE_BOUGHT.
    void BuyProduct(const int& product, const std::function<void(ECoinsPurchaseStatus)>& done);

    // The price of products 0..26; 0 for any other id. The multiplier is asked for at each call.
    int GetProductPrice(const int& product) const;
    // The price table's name of the product; "" outside 0..26.
    std::string GetProductName(const int& product) const;
    // The balance read by the last BuyProduct (0 before the first one in a run).
    int GetCoinsCountBeforePurchase() const { return coinsBeforePurchase_; }

    // The coins of the six legacy coin packs; pack n (1-based) pays entry n - 1.
    const std::vector<int>& GetPacksQuantity() const { return packsQuantity_; }
    // One entry; 0 for an index outside the list.
    int GetPackQuantity(int index) const;

    // Appends `observer` unless it is registered; null is ignored.
    void AddDelegate(ICoinsCountChanged* observer);
    // Removes it, keeping the others' order; an unregistered observer is ignored.
    void RemoveDelegate(ICoinsCountChanged* observer);

private:
    Wallet();

    // Tells every observer `coins`, in registration order.
    void notify(int coins);
    // The price of the out-of-moves offer (product 14).
    int outOfMovesPrice() const;

    int coinsBeforePurchase_ = 0;
    std::vector<ICoinsCountChanged*> delegates_;
    std::vector<int> packsQuantity_;
};
