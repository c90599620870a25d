#pragma once

// What the host's store answered about a purchase.
enum ETransactionStatus {
    // The store could not be reached.
    TRANSACTION_NO_CONNECTION = -1,
    TRANSACTION_PURCHASING = 0,
    TRANSACTION_FAILED = 1,
    TRANSACTION_CANCELLED = 2,
    TRANSACTION_PURCHASED = 3,
    TRANSACTION_RESTORED = 4,
    TRANSACTION_RESTORE_FAILED = 5,
};

// An observer of purchase results, registered with InAppPurchases. It is told every answer of
// the host's store, on the game thread; status -1 means no connection and product 24 is the
// restore of purchases. The observer unregisters itself before it goes away.
class ITransactionObserver {
public:
    virtual ~ITransactionObserver() = default;
    virtual void TransactionStatusChanged(const int& product, const ETransactionStatus& status) = 0;
};
