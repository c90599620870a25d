#pragma once

#include <atomic>

namespace eng {
class Node;
class Ref;
}  // namespace eng

// The monetization service: rewarded-video buttons and their rewards, the map's video button,
// the present, the share reward and the copy of the coin balance that the host reads.
//
// This body holds the balance copy and the share-completed flag and pays video coins through the
// wallet; the video buttons, the other rewards and the coin burst are added to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread, except the
// balance copy and the share flag, which the host reads and writes from its own threads.
class Monetizing {
public:
    static Monetizing* getInstance();

    // The copy of the coin balance that the host reads; no other effect.
    void setCoinsBalance(int coins) { coinsBalance_.store(coins); }
    int getCoinsBalance() const { return coinsBalance_.load(); }

    // Set by the host's share-completed report; read and cleared when the game comes back.
    bool getShareCompletedStatus() const { return shareCompleted_.load(); }
    void setShareCompletedStatus(bool completed) { shareCompleted_.store(completed); }

    // Pays `amount` coins through the wallet (`Wallet::FoundCoins` with `reason`); true when it
    // did. An amount below 1 pays nothing (logged) and answers false, so a caller keeps a reward
    // that is still due. The coin burst at `button` on `parent` is not drawn yet.
    bool addCoinsForVideo(eng::Node* parent, eng::Ref* button, int amount, const char* reason, float delay,
                          bool withParticles);

private:
    Monetizing() = default;

    std::atomic<int> coinsBalance_{0};
    std::atomic<bool> shareCompleted_{false};
};
