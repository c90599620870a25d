#pragma once

class Wallet;

// An observer of the coin balance, registered with the wallet (Wallet::AddDelegate). It is told
// the new balance after every change, on the game thread. The wallet does not own its observers:
// each one unregisters itself (Wallet::RemoveDelegate) before it goes away.
class ICoinsCountChanged {
public:
    virtual void OnCoinsCountChanged(Wallet* wallet, const int& coins) = 0;

protected:
    // Observers are never deleted through this interface.
    ~ICoinsCountChanged() = default;
};
