/*
 * Checks the coin wallet: its balance, its observers, its prices and its purchases. The balance
 * lives in the settings under one key, which the wallet reads at each call, so a test sets the
 * scene by writing that key directly. A change made through the wallet goes to the settings, to
 * Monetizing and to the registered observers. Observers are registered by address and live on the
 * test's stack, so each is removed before its test ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/BaseMediaPlayer.h"
#include "board/SharedMembers.h"
#include "economy/ICoinsCountChanged.h"
#include "economy/Monetizing.h"
#include "economy/Wallet.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

const char* const kMain = "plinvaro/zirir/main/PlinvaroOriginal";

// Records every balance it is told, and what the wallet's store held at that moment.
class RecordingObserver : public ICoinsCountChanged {
public:
    void OnCoinsCountChanged(Wallet* wallet, const int& coins) override {
        // The balance is read back during the call, which shows whether it was stored before the
        // observers heard of it. The hook runs last, after both values are noted, because it may
        // change the list of observers.
        told.push_back(coins);
        stored.push_back(wallet->GetCoinsCount());
        if (onTold)
            onTold();
    }
    std::vector<int> told;
    std::vector<int> stored;
    std::function<void()> onTold;
};

class WalletTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Wallet::destroyInstance();
        host().script(kMain, "getPriceMultiplier", 1.0);
        // No test stores a balance of -1, so finding it later proves that nothing was handed over.
        Monetizing::getInstance()->setCoinsBalance(-1);
        wallet = Wallet::getInstance();
    }
    void TearDown() override {
        Wallet::destroyInstance();
        BaseMediaPlayer::destroyInstance();
        puzzle::SharedMembers::destroyInstance();
        EngineTest::TearDown();
    }
    static eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
    static void storeCoins(int coins) { store()->setIntegerForKey("coins", coins); }

    Wallet* wallet = nullptr;
};

TEST_F(WalletTest, BalanceIsTheStoredKeyWithThirtyWhenAbsent) {
    EXPECT_EQ(wallet->GetCoinsCount(), 30);
    storeCoins(12);
    EXPECT_EQ(wallet->GetCoinsCount(), 12);  // read again, never cached
}

TEST_F(WalletTest, SetCoinsCountStoresHandsOverAndTellsOnlyOnAChange) {
    RecordingObserver observer;
    wallet->AddDelegate(&observer);
    // Written past the wallet, so nobody is told, and the call below meets an equal balance.
    storeCoins(40);

    wallet->SetCoinsCount(40);
    EXPECT_TRUE(observer.told.empty());
    EXPECT_EQ(Monetizing::getInstance()->getCoinsBalance(), -1);

    wallet->SetCoinsCount(45);
    EXPECT_EQ(store()->getIntegerForKey("coins", 0), 45);
    EXPECT_EQ(Monetizing::getInstance()->getCoinsBalance(), 45);
    EXPECT_EQ(observer.told, (std::vector<int>{45}));
    EXPECT_EQ(observer.stored, (std::vector<int>{45}));  // stored before anybody is told
    wallet->RemoveDelegate(&observer);
}

TEST_F(WalletTest, FoundCoinsCreditsPlaysTheCoinSoundAndTellsTwice) {
    RecordingObserver observer;
    wallet->AddDelegate(&observer);
    wallet->FoundCoins(5, "Map");
    EXPECT_EQ(wallet->GetCoinsCount(), 35);
    // One report comes from the change of balance, 30 + 5 = 35, and one from FoundCoins itself.
    // With 0 coins the balance does not change, so only the second kind is left.
    EXPECT_EQ(observer.told, (std::vector<int>{35, 35}));
    auto sounds = host().callsTo("plinvaro/zirir/tools/NativeSound", "playSoundEffect");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(std::get<std::string>(sounds[0].arguments.at(0)), "sounds_ogg/recive_coins.ogg");
    EXPECT_FALSE(std::get<bool>(sounds[0].arguments.at(1)));

    // Nothing credited: nothing written, the observers are told once.
    observer.told.clear();
    wallet->FoundCoins(0, "Map");
    EXPECT_EQ(observer.told, (std::vector<int>{35}));

    puzzle::SharedMembers::getInstance()->SetIfSound(false);
    // The earlier credit's sound is still on record and would hide whether the muted one played.
    host().clearCalls();
    wallet->FoundCoins(1, "Map");
    EXPECT_TRUE(host().callsTo("plinvaro/zirir/tools/NativeSound", "playSoundEffect").empty());
    wallet->RemoveDelegate(&observer);
}

TEST_F(WalletTest, ObserversAreToldInOrderOnceEachAndMayLeaveWhileTold) {
    RecordingObserver first, second, third, stranger;
    wallet->AddDelegate(&first);
    wallet->AddDelegate(&second);
    wallet->AddDelegate(&first);  // kept once
    wallet->AddDelegate(&third);
    wallet->AddDelegate(nullptr);
    wallet->RemoveDelegate(&stranger);  // not registered: nothing changes
    std::vector<const RecordingObserver*> order;
    first.onTold = [&] { order.push_back(&first); };
    third.onTold = [&] { order.push_back(&third); };
    // The second leaves while it is told and takes the third (say, a screen it closes) with it:
    // the third, already gone, is not told.
    second.onTold = [&] {
        // The list changes while the wallet is going through it. The third was registered after
        // the second, so its turn in this round is still to come when it is removed.
        order.push_back(&second);
        wallet->RemoveDelegate(&second);
        wallet->RemoveDelegate(&third);
    };
    wallet->SetCoinsCount(50);
    EXPECT_EQ(order, (std::vector<const RecordingObserver*>{&first, &second}));
    wallet->SetCoinsCount(51);
    // The record is not cleared between the rounds: the first two entries belong to 50, the last
    // to 51, when only the first observer is left.
    EXPECT_EQ(order, (std::vector<const RecordingObserver*>{&first, &second, &first}));
    wallet->RemoveDelegate(&first);
}

TEST_F(WalletTest, PricesAreTheTableTimesTheHostsMultiplierTruncated) {
    struct Case {
        int product;
        int price;
    };
    // At 1.5: 13 x 1.5 = 19.5 gives 19.
    host().script(kMain, "getPriceMultiplier", 1.5);
    // Fractions are cut, not rounded: 15 x 1.5 = 22.5 gives 22 for product 14, and 25 x 1.5 = 37.5
    // gives 37 for product 26. Ids 2, 9 and 25 are inside the table at a price of 0; 27 and -1 are
    // outside it and give 0 too.
    for (const Case& c :
         std::vector<Case>{{1, 19}, {8, 30}, {14, 22}, {26, 37}, {2, 0}, {9, 0}, {25, 0}, {27, 0}, {-1, 0}}) {
        EXPECT_EQ(wallet->GetProductPrice(c.product), c.price) << "product " << c.product;
    }
    host().script(kMain, "getPriceMultiplier", 1.0);  // asked afresh at every price
    EXPECT_EQ(wallet->GetProductPrice(20), 12);
    EXPECT_EQ(wallet->GetProductPrice(21), 14);
    EXPECT_EQ(wallet->GetProductName(18), "PRODUCT_SUPER_AIM");
    // Product 8 has a price but no name, so an empty name does not mean a price of 0.
    EXPECT_EQ(wallet->GetProductName(8), "");
    EXPECT_EQ(wallet->GetProductName(27), "");
    EXPECT_EQ(wallet->GetProductName(-3), "");
}

TEST_F(WalletTest, BuyingWithTooFewCoinsReturnsTwoAndSpendsNothing) {
    RecordingObserver observer;
    wallet->AddDelegate(&observer);
    storeCoins(11);  // the fireball costs 12
    std::vector<ECoinsPurchaseStatus> results;
    wallet->BuyProduct(5, [&](ECoinsPurchaseStatus status) { results.push_back(status); });
    EXPECT_EQ(results, (std::vector<ECoinsPurchaseStatus>{COINS_PURCHASE_NOT_ENOUGH_COINS}));
    // The plain number is checked beside the enumerator, so that renumbering the statuses is
    // noticed.
    EXPECT_EQ(results.front(), 2);
    EXPECT_EQ(wallet->GetCoinsCount(), 11);
    EXPECT_TRUE(observer.told.empty());
    // The balance before the purchase is noted even when the purchase is refused.
    EXPECT_EQ(wallet->GetCoinsCountBeforePurchase(), 11);
    wallet->RemoveDelegate(&observer);
}

TEST_F(WalletTest, BuyingWithExactlyThePriceLeavesNothing) {
    RecordingObserver observer;
    wallet->AddDelegate(&observer);
    storeCoins(12);
    std::vector<ECoinsPurchaseStatus> results;
    wallet->BuyProduct(5, [&](ECoinsPurchaseStatus status) { results.push_back(status); });
    EXPECT_EQ(results, (std::vector<ECoinsPurchaseStatus>{COINS_PURCHASE_BOUGHT}));
    EXPECT_EQ(wallet->GetCoinsCount(), 0);
    EXPECT_EQ(Monetizing::getInstance()->getCoinsBalance(), 0);
    // A purchase tells twice as well, both times with the final balance of 12 - 12 = 0.
    EXPECT_EQ(observer.told, (std::vector<int>{0, 0}));
    EXPECT_EQ(wallet->GetCoinsCountBeforePurchase(), 12);

    // An id beyond the table is not sold: it would be free, and a store product would mint coins.
    storeCoins(5);
    // -1 and 27 are the nearest ids outside the table's 0 to 26; the other two lie further out.
    // The callback runs before BuyProduct returns, so the last result belongs to the product just
    // tried.
    for (int product : {-1, 27, 40, 55}) {
        wallet->BuyProduct(product, [&](ECoinsPurchaseStatus status) { results.push_back(status); });
        EXPECT_EQ(results.back(), COINS_PURCHASE_NOT_ENOUGH_COINS) << product;
        EXPECT_EQ(wallet->GetCoinsCount(), 5) << product;
    }
    wallet->RemoveDelegate(&observer);
}

TEST_F(WalletTest, PackSizesAndTheirBounds) {
    EXPECT_EQ(wallet->GetPacksQuantity(), (std::vector<int>{15, 45, 160, 350, 750, 1850}));
    EXPECT_EQ(wallet->GetPackQuantity(0), 15);
    EXPECT_EQ(wallet->GetPackQuantity(5), 1850);
    // One past the last of the six packs, and one before the first below: both give 0 instead of
    // reading outside the list.
    EXPECT_EQ(wallet->GetPackQuantity(6), 0);
    EXPECT_EQ(wallet->GetPackQuantity(-1), 0);
}

}  // namespace
