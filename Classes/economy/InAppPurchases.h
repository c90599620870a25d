#pragma once

#include <vector>

class ITransactionObserver;

// The purchase service: buys products through the host's store and tells the purchase observers
// each answer.
//
// This body keeps the observer list; buying, restoring and the delivery of content are added to
// this same class.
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

private:
    InAppPurchases() = default;

    std::vector<ITransactionObserver*> observers_;
};
