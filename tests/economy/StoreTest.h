#pragma once

#include <string>
#include <utility>
#include <vector>

#include "economy/ITransactionObserver.h"
#include "support/EngineTest.h"

namespace eng {
class Layer;
}

// Records every purchase result it is told, in order.
class RecordingTransactionObserver : public ITransactionObserver {
public:
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override {
        told.emplace_back(product, status);
    }
    std::vector<std::pair<int, int>> told;
};

// The store tests' fixture: the shared engine fixture with the game's host callbacks registered,
// the build's layouts and art, fresh store singletons (purchases, catalogue, wallet, segments,
// shared members, the popup queue), the network up, a price multiplier of 1, a running scene
// whose game layer hosts the store, and the log lines written during the test.
class StoreTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::Layer* layer() const { return layer_; }
    // The host's purchase answer, delivered on the game thread.
    void answer(int product, int status, const std::string& order);
    // Forgets every singleton of the store, as a restart does; the settings store is kept.
    static void restart();
    static int coins();
    bool logged(const std::string& part) const;
    size_t loggedCount(const std::string& part) const;

private:
    eng::Layer* layer_ = nullptr;
    std::vector<std::string> logLines_;
};
