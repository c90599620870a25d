#pragma once

#include <string>
#include <vector>

class ITransactionObserver;
namespace eng {
class Node;
}

// The purchase service: buys products through the host's store and tells the purchase observers
// each answer.
//
// This body keeps the observer list and hands a restore to the host; buying, the restore's
// result popup and the delivery of content are added to this same class.
//
// Ownership: a process-wide singleton created on first use; observers are not owned.
// Threading: game thread only.
class InAppPurchases {
public:
    static InAppPurchases* getInstance();

    // Adds an observer unless it is already registered.
    void AddObserver(ITransactionObserver* observer);
    // Removes it when registered.
    void RemoveObserver(ITransactionObserver* observer);
    const std::vector<ITransactionObserver*>& GetObservers() const { return observers_; }
    // The units one purchase of `product` gives: 3 for product 4; 1 for 0, 1, 3, 5-13, 15-21 and
    // 23; 0 for any other.
    static int GetProductAmount(int product);
    // Starts the host's purchase of `product`; false when it is refused at once (no purchase is
    // started by this body: logged).
    bool Buy(int product);
    // The store's local price text of `product`; "Buy" while the store names none.
    std::string GetLocalePrice(int product);
    // The starter pack's coins and its discount in percent.
    static int GetStPackCoinsAmount();
    static int GetStPackPercentage();

    // Asks the host's store to restore the player's purchases; `parent` is to show the result
    // on. Until the result popup exists the store's restore-in-progress flag is cleared at once,
    // so the popups' back key is not blocked for the rest of the run.
    void RestorePurchases(eng::Node* parent);

private:
    InAppPurchases() = default;

    std::vector<ITransactionObserver*> observers_;
};
