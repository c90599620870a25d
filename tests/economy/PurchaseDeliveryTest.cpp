/*
 * Feeds purchase answers (product, status, order id) to InAppPurchases and checks the coins in the
 * Wallet, what a registered observer was told, the log and the open status popups. An answer is
 * checked against the stored list of granted orders before it credits anything, so a repeat
 * changes no balance and reaches no observer. ContentByProduct goes round that path and calls
 * ProvideContent directly, to check what each product hands over. The table tests rebuild the
 * whole fixture for each row, so no row builds on the coins or orders of another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/SharedMembers.h"
#include "economy/InAppPurchases.h"
#include "economy/PurchaseStatusPopup.h"
#include "economy/StorePopup.h"
#include "economy/StorePopupManager.h"
#include "economy/StoreTest.h"
#include "economy/Wallet.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "online/FireBase.h"

namespace {

using Told = std::vector<std::pair<int, int>>;
using Touch = eng::ui::Widget::TouchEventType;

class PurchaseDeliveryTest : public StoreTest {
protected:
    // InAppPurchases is given the address of a fixture member, so the observer is added once the
    // base fixture is up and taken off in TearDown before the base goes down.
    void SetUp() override {
        StoreTest::SetUp();
        InAppPurchases::getInstance()->AddObserver(&observer);
    }
    void TearDown() override {
        InAppPurchases::getInstance()->RemoveObserver(&observer);
        StoreTest::TearDown();
    }
    StorePopup* openStore() {
        StorePopupManager::getInstance()->CreateStorePopupManager(layer(), STORE_FROM_COINS_BUTTON, 0,
                                                                  ELevelsMap, true, true);
        // The frames run before the pointer is read, so the caller gets the store as it stands
        // once opened. The result can be null; a test that uses it asserts first.
        step(60);
        return StorePopupManager::getInstance()->getActivePointer();
    }
    // The open purchase status popups anywhere in the running scene.
    static size_t statusPopups(const eng::Node* node = nullptr) {
        // Null stands for the running scene and is resolved in the outermost call; the recursion
        // below passes real children.
        if (!node)
            node = eng::Director::getInstance()->getRunningScene();
        size_t count = 0;
        for (eng::Node* child : node->getChildren()) {
            // A popup that is closed but still attached adds 0, and its children are searched all
            // the same.
            if (auto* popup = dynamic_cast<PurchaseStatusPopup*>(child))
                count += popup->isOpen() ? 1 : 0;
            count += statusPopups(child);
        }
        return count;
    }

    RecordingTransactionObserver observer;
};

// One row of the table: the steps to run and the full outcome expected, including what must not
// happen, such as a second notice or a popup with no store open.
struct ExactlyOnceCase {
    const char* name;
    std::function<void()> run;
    int coinsGained;
    Told told;            // what an observer registered throughout heard
    size_t dropped;       // lines dropping a repeated order
    size_t resultPopups;  // purchase status popups open at the end
};

}  // namespace

// Every way an answer can come twice, late or out of order credits the coins of each order once,
// whether or not a store is open to show it.
TEST_F(PurchaseDeliveryTest, EachOrderIsGrantedExactlyOnce) {
    const std::vector<ExactlyOnceCase> cases = {
        {"an answer twice",
         [this] {
             answer(55, 3, "A");
             answer(55, 3, "A");
         },
         50, Told{{55, 3}}, 1, 0},
        {"late, after the store closed",
         [this] {
             StorePopup* store = openStore();
             ASSERT_TRUE(store);
             InAppPurchases::getInstance()->Buy(55);
             // The store pointer is used for the last time here; after the 60 frames the answer
             // arrives with no store to show it, and the coins are still credited.
             store->XBtnClicked(nullptr, Touch::ENDED);
             step(60);
             answer(55, 3, "A");
         },
         50, Told{{55, 3}}, 0, 0},
        {"late, after the scene was replaced",
         [this] {
             openStore();
             InAppPurchases::getInstance()->Buy(55);
             // The manager is told that the map scene is going before the director swaps it, and
             // the two frames let the swap happen before the answer comes.
             StorePopupManager::getInstance()->SceneDestroy(ELevelsMap);
             eng::Director::getInstance()->replaceScene(eng::Scene::create());
             step(2);
             answer(55, 3, "A");
         },
         50, Told{{55, 3}}, 0, 0},
        {"again after a restart",
         [this] {
             answer(55, 3, "A");
             // The observer comes off before the restart and is added to the instance obtained
             // afterwards. The second "A" is still dropped, so granted orders outlive the run.
             InAppPurchases::getInstance()->RemoveObserver(&observer);
             StoreTest::restart();
             InAppPurchases::getInstance()->AddObserver(&observer);
             answer(55, 3, "A");
         },
         50, Told{{55, 3}}, 1, 0},
        {"two purchases answered B before A",
         [this] {
             InAppPurchases::getInstance()->Buy(55);
             InAppPurchases::getInstance()->Buy(56);
             // Answers are matched by their own product and order, not by the order of the Buy
             // calls: 100 coins for 56 and then 50 for 55 make 150, and the observer hears them in
             // answer order.
             answer(56, 3, "B");
             answer(55, 3, "A");
         },
         150, Told{{56, 3}, {55, 3}}, 0, 0},
        {"restored for a granted order",
         [this] {
             answer(55, 3, "A");
             // Status 4 under an order already granted by status 3 is a repeat: no coins, no
             // second notice, one dropped line.
             answer(55, 4, "A");
         },
         50, Told{{55, 3}}, 1, 0},
        {"no order id", [this] { answer(55, 3, ""); }, 50, Told{{55, 3}}, 0, 0},
        {"failed with product 0",
         [this] {
             openStore();
             InAppPurchases::getInstance()->Buy(55);
             // A failure that names product 0 is reported as 55, the product of the pending Buy,
             // so the observer can tell which purchase failed.
             answer(0, 1, "");
         },
         0, Told{{55, 1}}, 0, 1},
        {"bought while the store shows",
         [this] {
             openStore();
             InAppPurchases::getInstance()->Buy(55);
             answer(55, 3, "A");
             // The repeat is dropped before it reaches the store, which is why one popup is open
             // at the end and not two.
             answer(55, 3, "A");
             step(60);
         },
         50, Told{{55, 3}}, 1, 1},
    };
    for (const ExactlyOnceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so each row tears down first; the SetUp
        // of the last row is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // The observer is a member of the fixture object and survives TearDown and SetUp, so its
        // record is emptied by hand.
        observer.told.clear();
        const int before = coins();
        // Counted as a difference, so lines logged by earlier rows do not matter.
        const size_t droppedBefore = loggedCount("repeats a granted order");
        c.run();
        EXPECT_EQ(coins() - before, c.coinsGained);
        EXPECT_EQ(observer.told, c.told);
        EXPECT_EQ(loggedCount("repeats a granted order") - droppedBefore, c.dropped);
        EXPECT_EQ(statusPopups(), c.resultPopups);
        if (c.coinsGained > 0) {
            EXPECT_NE(StorePopupManager::getInstance()->GetLastCoinsPackPurchased(), 0);
        }
    }
}

TEST_F(PurchaseDeliveryTest, UnknownStatusesAreDroppedAndRestoresReachObserversAsProduct24) {
    // Statuses 6 and -1 lie just outside the accepted range and are dropped before any observer
    // hears of them.
    answer(55, 6, "A");
    answer(55, -1, "B");
    EXPECT_TRUE(observer.told.empty());
    EXPECT_EQ(coins(), Wallet::INITIAL_COINS);

    // Purchasing passes unchanged and grants nothing.
    answer(55, 0, "C");
    host().sendCallback("Java_plinvaro_zirir_outsource_InAppPurchases_callBackRestorePurchases", {false});
    // A restore carries no product, so it is told as 24: false becomes status 1 and true becomes
    // status 3.
    host().sendCallback("Java_plinvaro_zirir_outsource_InAppPurchases_callBackRestorePurchases", {true});
    deliverHostCallbacks();
    EXPECT_EQ(observer.told, (Told{{55, 0}, {24, 1}, {24, 3}}));
    EXPECT_EQ(coins(), Wallet::INITIAL_COINS);
}

TEST_F(PurchaseDeliveryTest, OrderIdsAreComparedAndKeptByTheirFirst128Bytes) {
    const std::string longId(128, 'x');
    answer(55, 3, longId + "first");
    answer(55, 3, longId + "second");  // the same order as far as the first 128 bytes go
    EXPECT_EQ(coins(), Wallet::INITIAL_COINS + 50);
    const std::string kept = eng::UserDefault::getInstance()->getStringForKey("granted_purchase_orders", "");
    // The stored list is a JSON array holding the shortened id once; the differing tails "first"
    // and "second" are gone from it.
    EXPECT_EQ(kept, "[\"" + longId + "\"]");
}

TEST_F(PurchaseDeliveryTest, TheGrantedListKeepsTheNewestOrders) {
    for (size_t i = 0; i < InAppPurchases::kMaxGrantedOrders + 1; ++i)
        InAppPurchases::getInstance()->OnPurchaseAnswer(54, 3, "order" + std::to_string(i), "");
    // One order more than the list can hold, at 20 coins each. All are credited, and order0 drops
    // off the list.
    EXPECT_EQ(coins(), Wallet::INITIAL_COINS + 20 * static_cast<int>(InAppPurchases::kMaxGrantedOrders + 1));
    InAppPurchases::getInstance()->OnPurchaseAnswer(54, 3, "order1", "");  // still known
    InAppPurchases::getInstance()->OnPurchaseAnswer(54, 3, "order0", "");  // forgotten: the oldest
    // Only order0 paid again, so the total grows by one grant of 20, not two.
    EXPECT_EQ(coins(), Wallet::INITIAL_COINS + 20 * static_cast<int>(InAppPurchases::kMaxGrantedOrders + 2));
    // A damaged list starts afresh instead of refusing every purchase.
    eng::UserDefault::getInstance()->setStringForKey("granted_purchase_orders", "{not json");
    InAppPurchases::getInstance()->OnPurchaseAnswer(54, 3, "order1", "");
    EXPECT_EQ(coins(), Wallet::INITIAL_COINS + 20 * static_cast<int>(InAppPurchases::kMaxGrantedOrders + 3));
}

namespace {

// Expected effects of one product. Of the flags 6, 10 and 13, those not listed must stay down, and
// a null check means there is nothing further to verify.
struct ContentCase {
    int product;
    int coinsGained;
    std::vector<int> firstTimeFlags;
    std::function<void()> check;
};

eng::UserDefault* settings() {
    return eng::UserDefault::getInstance();
}

}  // namespace

TEST_F(PurchaseDeliveryTest, ContentByProduct) {
    const std::vector<ContentCase> cases = {
        {4, 0, {6}, nullptr},
        {5,
         0,
         {6},
         [] {
             const auto* level = puzzle::FireBase::getInstance()->get_level_completed_struct();
             EXPECT_EQ(level->fireballsPurchased, 1);
             // 12 coins are recorded as spent while the row expects a balance change of 0:
             // ProvideContent does the bookkeeping but takes nothing from the wallet.
             EXPECT_EQ(level->coinsSpent, 12);
         }},
        {7, 0, {6}, [] { EXPECT_FLOAT_EQ(settings()->getFloatForKey("life_level", 0.f), 100.f); }},
        {10,
         45,
         {10},
         [] {
             EXPECT_TRUE(puzzle::SharedMembers::getInstance()->GetIsPayer());
             EXPECT_EQ(settings()->getIntegerForKey("curr_ease_level", 0), 2);
         }},
        {16, 1850, {10, 13}, [] { EXPECT_TRUE(settings()->getBoolForKey("did_buy_starter", false)); }},
        {17,
         100,
         {},
         [] {
             EXPECT_TRUE(StorePopupManager::getInstance()->GetPurchaseHappenedOutsideOfStore());
             // This key holds the product number, 17, and not the 100 coins gained.
             EXPECT_EQ(settings()->getIntegerForKey("last_purchase_coins_number", 0), 17);
         }},
        {18, 0, {6}, [] { EXPECT_EQ(settings()->getIntegerForKey("super_aim_amount", 0), 3); }},
        {23, 1850, {10}, nullptr},
        {48,
         30,
         {},
         [] {
             EXPECT_TRUE(StorePopupManager::getInstance()->GetIsBeginnerBundlePurchased());
             EXPECT_EQ(StorePopupManager::getInstance()->GetLastBundlePurchased(), 1);
         }},
        {55, 50, {}, [] { EXPECT_EQ(StorePopupManager::getInstance()->GetLastCoinsPackPurchased(), 2); }},
        {60, 0, {}, [] { EXPECT_FALSE(puzzle::SharedMembers::getInstance()->GetIsPayer()); }},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.product);
        TearDown();
        SetUp();
        // Cleared so that the counts read by the check for product 5 come from this row alone.
        puzzle::FireBase::getInstance()->reset_level_completed_struct();
        // Called without an order id and past the repeat check, so only the content itself is
        // under test.
        InAppPurchases::getInstance()->ProvideContent(c.product, "", "", false);
        EXPECT_EQ(coins() - Wallet::INITIAL_COINS, c.coinsGained);
        for (int flag : {6, 10, 13}) {
            const bool raised =
                std::find(c.firstTimeFlags.begin(), c.firstTimeFlags.end(), flag) != c.firstTimeFlags.end();
            EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetFTE(flag), raised) << "flag " << flag;
        }
        if (c.check)
            c.check();
    }
}

// The same 45 coins as product 10 gives in the table, this time through the full answer path.
TEST_F(PurchaseDeliveryTest, ALegacyPackCreditsItsCoinsUnderItsLabel) {
    answer(10, 3, "pack");
    EXPECT_EQ(coins(), Wallet::INITIAL_COINS + 45);
    EXPECT_TRUE(logged("Purchase_Callback FoundCoins"));
}
