/*
 * Drives the store from the outside, through the catalogue singleton, the open popup and the
 * host's callbacks, and checks the offered rows, the stored keys, the popups and the calls made to
 * the host. A test first writes its settings, then moves the clock or restarts, and only then
 * opens the store, because the rows are built from what is stored at that moment. Taps are made by
 * calling the popup's handlers directly; host answers come in through answer() or a sent callback,
 * and step() lets popups open or close before they are checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "economy/InAppPurchases.h"
#include "economy/PurchaseStatusPopup.h"
#include "economy/StorePopup.h"
#include "economy/StorePopupManager.h"
#include "economy/StoreTest.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Text.h"
#include "engine/ui/extension/TableView.h"
#include "engine/ui/extension/TableViewCell.h"
#include "host/substitute/SubstituteHost.h"
#include "online/ZintrelClient.h"
#include "popups/ErrorPopup.h"
#include "popups/PopUpManager.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

eng::UserDefault* settings() {
    return eng::UserDefault::getInstance();
}

// "active type, active type, ..." of a row list, inactive rows as "-".
std::string rows(const std::vector<StoreItem>& items) {
    std::string text;
    for (const StoreItem& item : items) {
        // The space goes before each item but the first, so the text has no loose end and can be
        // compared whole. An empty list gives an empty string.
        if (!text.empty())
            text += ' ';
        text += item.active ? std::to_string(item.type) : "-";
    }
    return text;
}

class StoreCatalogueTest : public StoreTest {
protected:
    static StorePopupManager* catalogue() { return StorePopupManager::getInstance(); }
    static void setCoins(int coins) { settings()->setIntegerForKey("coins", coins); }
    // The catalogue as a new run sees it, with the beginner window already over.
    static StorePopupManager* afterWindow() {
        // The instance has to exist before the clock moves. Created only afterwards, it would
        // count the window from the later time and still offer the beginner bundle.
        catalogue();
        // One second more than the window, because the bundle still shows at exactly its last
        // second.
        eng::Clock::advance(static_cast<double>(StorePopupManager::kBeginnerWindowSeconds) + 1);
        return catalogue();
    }
    // Gives the popup time to open before it is handed back. The result can be null when no store
    // is active, so callers assert it before use.
    StorePopup* open(int from, int needed = 0) {
        catalogue()->CreateStorePopupManager(layer(), from, needed, ELevelsMap, true, true);
        step(60);
        return catalogue()->getActivePointer();
    }
    // The open popups of `T` in the running scene.
    template <class T>
    static std::vector<T*> openPopups(const eng::Node* node = nullptr) {
        // Null stands for the whole running scene; the recursive calls pass a child and so stay
        // inside their own subtree.
        if (!node)
            node = eng::Director::getInstance()->getRunningScene();
        std::vector<T*> found;
        for (eng::Node* child : node->getChildren()) {
            // The search goes on below a match, so a popup inside another is found too. Closed
            // popups that are still in the tree are left out.
            if (auto* popup = dynamic_cast<T*>(child); popup && popup->isOpen())
                found.push_back(popup);
            const std::vector<T*> below = openPopups<T>(child);
            found.insert(found.end(), below.begin(), below.end());
        }
        return found;
    }
    // The shown buy button of the row of item type `type`, scrolled into view.
    static eng::ui::Widget* buyButton(StorePopup* store, int type) {
        eng::extension::TableView* table = store->getTable();
        const eng::Vec2 start = table->getContentOffset();
        // The table has cells only for the rows near its view, so it is moved in steps of 40 and
        // asked again at each stop. From an offset of -100 the stops are -100, -60 and -20. The
        // table stays where the button was found, which keeps that cell in use for the tap.
        for (float y = start.y; y <= 0.f; y += 40.f) {
            table->setContentOffset(eng::Vec2(start.x, y));
            for (ssize_t idx = 0; idx < store->numberOfCellsInTableView(table); ++idx) {
                eng::extension::TableViewCell* cell = table->cellAtIndex(idx);
                if (!cell)
                    continue;
                // A row can hold either button, so both names are tried and a hidden one is passed
                // over. The tag carries the item type and tells the rows apart.
                for (const char* name : {"buy_with_ads_btn", "buy_btn"})
                    if (eng::ui::Widget* button = eng::ui::Widget::seekWidgetByName(cell, name))
                        if (button->isVisible() && button->getTag() == type)
                            return button;
            }
        }
        return nullptr;
    }
    // Opens the coins-button store after the beginner window and finds the buy button of `type`.
    void openCoinsStore(int type, StorePopup*& store, eng::ui::Widget*& buy) {
        // An ASSERT only leaves the function it stands in, so this helper returns void, hands its
        // results out by reference, and is called inside ASSERT_NO_FATAL_FAILURE to stop the test
        // as well.
        afterWindow();
        store = open(STORE_FROM_COINS_BUTTON);
        ASSERT_TRUE(store);
        buy = buyButton(store, type);
        ASSERT_TRUE(buy);
    }
};

}  // namespace

TEST_F(StoreCatalogueTest, RowsByOpenerHistoryAndNeed) {
    struct Case {
        const char* name;
        int from, needed, coins, lastBundle, lastPack;
        bool outside;
        std::string bundles, packs;
    };
    // The stored pack number runs from 1 to 6 while the rows hold item types 7 to 12, so a last
    // pack of 6 is type 12 and a last pack of 2 is type 8. The texts are compared slot by slot:
    // five for bundles, six for packs, whether active or not.
    const std::vector<Case> cases = {
        {"a popup short of 30 with 15", 2, 30, 15, 0, 0, false, "2 3 - - -", "7 8 - - - -"},
        {"a popup short of 100 with 0 after the largest", 2, 100, 0, 6, 6, false, "6 5 - - -",
         "12 11 - - - -"},
        {"a popup after bundle 3 and pack 2", 4, 10, 0, 3, 2, false, "4 3 - - -", "7 8 9 - - -"},
        {"a coins button, whatever the balance", 1, 5000, 0, 0, 0, false, "2 3 4 5 6", "7 8 9 10 11 12"},
        {"a coins button after a purchase outside the store", 1, 0, 30, 0, 0, true, "6 5 4 3 2",
         "7 8 9 10 11 12"},
        {"every affordable row", 3, 200, 0, 0, 0, false, "4 5 6 - -", "10 11 12 - - -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own settings and singletons. The pair is called in this order
        // because the framework has already run SetUp once and will run TearDown once more after
        // the loop.
        TearDown();
        SetUp();
        setCoins(c.coins);
        // The history must be stored before the catalogue is created below, which builds the lists
        // from it.
        settings()->setIntegerForKey("last_bundle_purchased", c.lastBundle);
        settings()->setIntegerForKey("last_coins_pack_purchased", c.lastPack);
        settings()->setBoolForKey("purchase_happened_outside_of_store", c.outside);
        StorePopupManager* store = afterWindow();
        store->CreateStorePopupManager(layer(), c.from, c.needed, ELevelsMap, true, false);
        EXPECT_EQ(rows(store->getBundleItems()), c.bundles);
        EXPECT_EQ(rows(store->getCoinsItems()), c.packs);
        // With the window over, the beginner list keeps its single slot but the row in it is
        // inactive.
        EXPECT_EQ(rows(store->getBeginnerItems()), "-");
    }
}

// The bundle can be lost in two ways: by time, checked on both sides of the window's last second,
// and by having paid earlier. The restart in between keeps the settings, so it shows that a new
// instance takes over the stored time instead of writing the current one.
TEST_F(StoreCatalogueTest, TheBeginnerBundleShowsForFourteenDaysToThoseWhoHadNotPaid) {
    const long long first = catalogue()->GetFirstTimeStoreShown();
    EXPECT_EQ(settings()->getIntegerForKey("first_time_store_shown", 0), first);
    eng::Clock::advance(static_cast<double>(StorePopupManager::kBeginnerWindowSeconds));
    EXPECT_TRUE(catalogue()->IsShowBeginnerBundle());  // now == first + 14 days
    eng::Clock::advance(1);
    EXPECT_FALSE(catalogue()->IsShowBeginnerBundle());
    restart();  // the first-shown time is written once
    EXPECT_EQ(catalogue()->GetFirstTimeStoreShown(), first);

    // A player who had paid before the store first came never gets it from the window.
    TearDown();
    SetUp();
    // Zero counts as never shown. The restart then makes a new instance meet these keys as on a
    // first run, and it notes the earlier payment in a key of its own, checked last.
    settings()->setIntegerForKey("first_time_store_shown", 0);
    settings()->setIntegerForKey("is_payer", 1);
    restart();
    EXPECT_FALSE(catalogue()->IsShowBeginnerBundle());
    EXPECT_TRUE(settings()->getBoolForKey("is_payer_before_first_time_store_shown", false));
}

TEST_F(StoreCatalogueTest, AStorePurchaseIsRecorded) {
    // The call takes a product id but stores a number from a smaller range: 59 is kept as pack 6
    // and credits 1100 coins, 51 is kept as bundle 4.
    catalogue()->updateNewPurchase(59);
    EXPECT_EQ(coins(), Wallet::INITIAL_COINS + 1100);
    EXPECT_EQ(settings()->getIntegerForKey("last_coins_pack_purchased", 0), 6);
    catalogue()->updateNewPurchase(51);
    EXPECT_EQ(settings()->getIntegerForKey("last_bundle_purchased", 0), 4);
    EXPECT_EQ(InAppPurchases::GetProductAmount(4), 3);
    EXPECT_EQ(InAppPurchases::GetProductAmount(2), 0);
    // An id without a product gives an empty name instead of failing; 60 is one past the largest
    // pack's 59.
    EXPECT_EQ(InAppPurchases::getProductByProductType(60), "");
    EXPECT_EQ(InAppPurchases::ConvertBoostToProduct(0), 0);
}

TEST_F(StoreCatalogueTest, APopupsStoreShowsTwoRowsUntilMoreOffers) {
    setCoins(0);
    afterWindow();
    StorePopup* store = open(STORE_FROM_POPUP, 30);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getRowsShown(), 2);
    eng::ui::Widget* more = store->getPopup()->getChildByName("more_offers_btn");
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->isVisible());
    store->moreOffersClicked(more, Touch::ENDED);
    EXPECT_FALSE(more->isVisible());
    EXPECT_EQ(store->getRowsShown(), store->getActiveRows());
    // Without this the check above could pass with just two active rows, when the button would
    // have had nothing to unfold.
    EXPECT_GT(store->getActiveRows(), 2);
}

TEST_F(StoreCatalogueTest, BuyingAPackShowsTheResultAndTheNewBalance) {
    StorePopup* store = nullptr;
    eng::ui::Widget* buy = nullptr;
    ASSERT_NO_FATAL_FAILURE(openCoinsStore(8, store, buy));  // pack 2, product 55
    store->BuyClicked(buy, Touch::ENDED);
    store->BuyClicked(buy, Touch::ENDED);  // pending: nothing more starts
    const auto buys = host().callsTo("plinvaro/zirir/outsource/InAppPurchases", "Buy");
    // Asserted, not just expected, because the first recorded call is read right after. A count of
    // 2 would mean that the second tap reached the host as well.
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(buys[0].arguments.at(0)), 55);
    EXPECT_TRUE(store->isPurchaseInFlight());

    // The answer runs on the game thread before this returns. Status 3 is the one that credits the
    // pack, here 50 coins on top of the starting balance; a cancel comes with status 2.
    answer(55, 3, "order-55");
    step(60);
    EXPECT_FALSE(store->isPurchaseInFlight());
    EXPECT_EQ(coins(), Wallet::INITIAL_COINS + 50);
    auto* balance = dynamic_cast<eng::ui::Text*>(store->getPopup()->getChildByName("currency_font"));
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->getString(), std::to_string(Wallet::INITIAL_COINS + 50));
    EXPECT_EQ(openPopups<PurchaseStatusPopup>().size(), 1u);
}

TEST_F(StoreCatalogueTest, ACancelOpensNothingAndOfflineShowsThePurchaseError) {
    StorePopup* store = nullptr;
    eng::ui::Widget* buy = nullptr;
    ASSERT_NO_FATAL_FAILURE(openCoinsStore(7, store, buy));
    store->BuyClicked(buy, Touch::ENDED);
    // A cancel carries product 0 and no order. It must still clear the pending mark, or the next
    // tap on the same button would be ignored.
    answer(0, 2, "");
    step(60);
    EXPECT_FALSE(store->isPurchaseInFlight());
    EXPECT_TRUE(openPopups<PurchaseStatusPopup>().empty());
    EXPECT_TRUE(store->getPopup()->isOpen());

    // This switch is static and outlives the singletons; the fixture turns it on again in the next
    // SetUp.
    ZintrelClient::SetHasInternetConnection(false);
    store->BuyClicked(buy, Touch::ENDED);
    step(60);
    EXPECT_FALSE(store->isPurchaseInFlight());
    const std::vector<ErrorPopup*> errors = openPopups<ErrorPopup>();
    ASSERT_EQ(errors.size(), 1u);
    auto* title = dynamic_cast<eng::ui::Text*>(errors[0]->getChildByName("error_title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Purchase Error");
    // Offline, the error takes the place of the store, whereas the cancel above left the store
    // open.
    EXPECT_FALSE(store->getPopup()->isOpen());
}

TEST_F(StoreCatalogueTest, ATapOnARowUnderTheTitleStartsNothing) {
    StorePopup* store = nullptr;
    eng::ui::Widget* buy = nullptr;
    ASSERT_NO_FATAL_FAILURE(openCoinsStore(7, store, buy));
    eng::ui::Widget* title = store->getPopup()->getChildByName("title_img");
    ASSERT_TRUE(title);
    // The row's button lifted to the title's height, as a row scrolled under it is.
    const float lift = title->getParent()->convertToWorldSpace(title->getPosition()).y -
                       buy->getParent()->convertToWorldSpace(buy->getPosition()).y;
    // The two widgets have different parents, so the distance is measured in world units and then
    // turned into the parent's own. A lift of 90 under a parent scaled by 0.5 needs a move of 180.
    buy->setPositionY(buy->getPositionY() + lift / buy->getParent()->getScaleY());
    // The handler is called directly, past the touch dispatch, so the refusal has to come from the
    // handler's own look at the button's position.
    store->BuyClicked(buy, Touch::ENDED);
    EXPECT_TRUE(host().callsTo("plinvaro/zirir/outsource/InAppPurchases", "Buy").empty());
    EXPECT_FALSE(store->isPurchaseInFlight());
}

TEST_F(StoreCatalogueTest, EachRestoreOutcomeShowsOneResult) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        TearDown();
        SetUp();
        // The loading screen's restore layout, as small as it can be.
        std::filesystem::create_directories(tempDir() + "/layouts");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the layout is loaded.
        std::ofstream(tempDir() + "/layouts/restore_purchases.json")
            << R"({"kind": "panel", "size": [600, 400],
            "children": [{"kind": "button", "name": "x_btn", "size": [60, 60]},
                         {"kind": "text", "name": "succeeded_txt", "text": "RESTORED"},
                         {"kind": "text", "name": "failed_txt", "text": ""}]})";
        eng::FileUtils::getInstance()->addSearchPath(tempDir() + "/layouts", true);
        catalogue()->setRestoreInProgress(true);
        InAppPurchases::getInstance()->RestorePurchases(layer());
        ASSERT_TRUE(catalogue()->getActivePointer());
        host().sendCallback("Java_plinvaro_zirir_outsource_InAppPurchases_callBackRestorePurchases",
                            {success});
        deliverHostCallbacks();
        step(60);
        eng::ui::Widget* result =
            layer()->getChildByTag(StorePopupManager::kRestorePopupTag)
                ? dynamic_cast<BasePopUp*>(layer()->getChildByTag(StorePopupManager::kRestorePopupTag))
                      ->getChildByName(success ? "succeeded_txt" : "failed_txt")
                : nullptr;
        // Null covers two failures at once: no result popup under the tag, or a popup without the
        // expected label.
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->isVisible());
        // A second answer finds the result popup live and opens no other.
        catalogue()->OpenRestorePurchasePopup(success);
        EXPECT_TRUE(logged("getChildByTag(123333) live"));
        // Closing it ends the restore, so the back key works again.
        dynamic_cast<BasePopUp*>(layer()->getChildByTag(StorePopupManager::kRestorePopupTag))
            ->CloseWithPresetCallback();
        // The restore flag falls only once the closing has run, so the steps come before the
        // check.
        step(60);
        EXPECT_FALSE(catalogue()->isRestoreInProgress());
    }
    // No parent to show it on: the restore ends at once.
    catalogue()->setRestoreInProgress(true);
    catalogue()->setRestorePurchasePopupParent(nullptr);
    catalogue()->OpenRestorePurchasePopup(true);
    EXPECT_FALSE(catalogue()->isRestoreInProgress());
}
