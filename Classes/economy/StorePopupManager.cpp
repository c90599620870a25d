/*
 * Builds the coin store's catalogue, keeps the purchase history that shapes it, and owns one popup
 * per layer. Opening a store stores the coins needed, rebuilds the three row lists, drops earlier
 * popups and then creates a new one. Row lookup by product number serves both the crediting of
 * coins and the granting of boosts, which are separate calls. History lives in members mirrored to
 * UserDefault, so the choice of offers survives a restart. The result popup of a purchase restore
 * is also shown from here, and its closing ends the restore.
 */
#include "economy/StorePopupManager.h"

#include <cstdint>

#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "economy/InAppPurchases.h"
#include "economy/Monetizing.h"
#include "economy/StorePopup.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "popups/WidgetText.h"

namespace {

StorePopupManager* sInstance = nullptr;

// Names under which state is saved on the device. Changing one makes existing players look as if
// that value had never been set.
const char* const kBeginnerBoughtKey = "is_beginner_bundle_purchased";
const char* const kPayerBeforeKey = "is_payer_before_first_time_store_shown";
const char* const kOutsideKey = "purchase_happened_outside_of_store";
const char* const kFirstShownKey = "first_time_store_shown";
const char* const kLastBundleKey = "last_bundle_purchased";
const char* const kLastPackKey = "last_coins_pack_purchased";
const char* const kBeginnerName = "BEGINNER'S BUNDLE";

struct BundleRow {
    int coins;
    int boosts;  // fireballs and bombs alike
    const char* image;
    const char* name;
};

// Indexed by bundle type minus 1, so the order must follow BundleType. The beginner row comes
// first, and the coin amounts rise from there.
const BundleRow kBundles[] = {
    {30, 1, "bundle_beginner.png", kBeginnerName}, {50, 1, "", "SHOOTER BUNDLE"},
    {100, 3, "bundle_02.png", "SUPER BUNDLE"},     {240, 6, "bundle_03.png", "MEGA BUNDLE"},
    {500, 12, "bundle_04.png", "GIANT BUNDLE"},    {1100, 24, "bundle_05.png", "LEGEND BUNDLE"},
};

struct PackRow {
    int coins;
    const char* name;
};

// Indexed by pack type minus 1. The first row also supplies the 20 coins that initStore uses to
// decide whether the smallest pack is enough.
constexpr PackRow kPacks[] = {
    {20, "MINI_COINS_PACK"},   {50, "SMALL_COINS_PACK"}, {100, "MEDIUM_COINS_PACK"},
    {240, "LARGE_COINS_PACK"}, {500, "HUGE_COINS_PACK"}, {1100, "XL_COINS_PACK"},
};

// One less than the size of kBundles, because the beginner bundle has a list of its own.
constexpr int kBundleRows = 5;
constexpr int kPackRows = 6;

// Counts the rows really on offer; the inactive ones that initStore adds as padding are left out.
int countActive(const std::vector<StoreItem>& items) {
    int count = 0;
    for (const StoreItem& item : items) count += item.active ? 1 : 0;
    return count;
}

// Adds a bought bundle's bombs and fireballs to the owned boosts.
void grantBoosts(int bombs, int fireballs) {
    BoostManager* boosts = BoostManager::getInstance();
    if (bombs > 0)
        boosts->BoosterPurchase(NAME_BOMB, TYPE_OWNED, bombs, false);
    if (fireballs > 0)
        boosts->BoosterPurchase(NAME_FIREBALL, TYPE_OWNED, fireballs, false);
}

// A row of `coins` sold as catalogue item `type`, priced by the host at the time of the call.
StoreItem makeItem(int type, int coins, const char* name, bool active) {
    StoreItem item;
    item.coins = coins;
    // The price is read when the row is built, so a row keeps the old text until the catalogue is
    // rebuilt.
    item.price =
        InAppPurchases::getInstance()->GetLocalePrice(StorePopupManager::getInappProductNameById(type));
    item.name = name;
    item.type = type;
    item.active = active;
    return item;
}

}  // namespace

StorePopupManager* StorePopupManager::getInstance() {
    if (!sInstance)
        sInstance = new StorePopupManager();
    return sInstance;
}

// Popups go first, so that none stays registered as a purchase observer or keeps its reference.
// The pointer is cleared only afterwards, so code running during the release still finds this
// instance instead of creating another.
void StorePopupManager::destroyInstance() {
    if (sInstance)
        sInstance->dropAllPopups();
    delete sInstance;
    sInstance = nullptr;
}

StorePopupManager::StorePopupManager() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Zero means no earlier run has stored a time. The time and the payer flag are written just
    // once, when the manager is first constructed, so somebody who pays later is not counted as a
    // payer from before.
    if (store->getIntegerForKey(kFirstShownKey, 0) == 0) {
        if (puzzle::SharedMembers::getInstance()->GetIsPayer())
            store->setBoolForKey(kPayerBeforeKey, true);
        store->setIntegerForKey(kFirstShownKey, static_cast<int>(eng::Clock::now()));
        store->flush();
    }
    // Read after the first-run block, so a new player's members already hold the values just
    // written.
    beginnerBundlePurchased_ = store->getBoolForKey(kBeginnerBoughtKey, false);
    payerBeforeFirstStore_ = store->getBoolForKey(kPayerBeforeKey, false);
    purchaseOutsideOfStore_ = store->getBoolForKey(kOutsideKey, false);
    firstTimeStoreShown_ = store->getIntegerForKey(kFirstShownKey, 0);
    lastBundlePurchased_ = store->getIntegerForKey(kLastBundleKey, 0);
    lastCoinsPackPurchased_ = store->getIntegerForKey(kLastPackKey, 0);
}

// True for a player who has not bought the beginner bundle, was not a payer at first run, is still
// within the time window (its last second included) and would get enough coins from it. Failing
// any of these, the video offer alone decides.
bool StorePopupManager::IsShowBeginnerBundle(int /*unused*/) {
    const long long now = static_cast<long long>(eng::Clock::now());
    if (!beginnerBundlePurchased_ && !payerBeforeFirstStore_ &&
        now <= firstTimeStoreShown_ + kBeginnerWindowSeconds &&
        IsThisItemRelevant(BUNDLE_BEGINNER, COINS_PACK_NONE))
        return true;
    return Monetizing::getInstance()->shouldShowRvBundle(kBeginnerName);
}

// Tells whether the balance plus the coins of the item reaches coinsNeeded_; an exact match
// passes. With 10 coins and 50 needed, the beginner bundle gives 40 and fails, while the shooter
// bundle gives 60 and passes. A NONE argument skips its test, so callers pass one real item and
// NONE for the other.
bool StorePopupManager::IsThisItemRelevant(BundleType bundle, CoinSPackType pack) {
    const uint32_t balance = static_cast<uint32_t>(Wallet::getInstance()->GetCoinsCount());
    const uint32_t needed = static_cast<uint32_t>(coinsNeeded_);
    if (bundle != BUNDLE_NONE &&
        static_cast<uint32_t>(getStoreBundle(bundle, false).coins) + balance < needed)
        return false;
    if (pack != COINS_PACK_NONE &&
        static_cast<uint32_t>(getStoreCoinsPack(pack, false).coins) + balance < needed)
        return false;
    return true;
}

StoreItem StorePopupManager::getStoreBundle(int type, bool active) {
    if (type < BUNDLE_BEGINNER || type > BUNDLE_LEGEND)
        return StoreItem{};
    const BundleRow& row = kBundles[type - 1];
    StoreItem item = makeItem(type, row.coins, row.name, active);
    item.fireballs = row.boosts;
    item.bombs = row.boosts;
    item.image = row.image;
    return item;
}

StoreItem StorePopupManager::getStoreCoinsPack(int type, bool active) {
    if (type < COINS_PACK_MINI || type > COINS_PACK_XL)
        return StoreItem{};
    const PackRow& row = kPacks[type - 1];
    // Packs follow the six bundles in the shared item numbering: pack 1 becomes item 7 and pack 6
    // becomes item 12.
    return makeItem(type + 6, row.coins, row.name, active);
}

// Turns a product number back into its row, for reading amounts rather than for display, hence
// inactive. A number outside both ranges yields the smallest pack.
StoreItem StorePopupManager::getItemByProductNumber(int product) {
    if (product >= BEGINNER_BUNDLE && product <= LEGEND_BUNDLE)
        return getStoreBundle(product - BEGINNER_BUNDLE + 1, false);
    if (product >= MINI_COINS_PACK && product <= XL_COINS_PACK)
        return getStoreCoinsPack(product - MINI_COINS_PACK + 1, false);
    return getStoreCoinsPack(COINS_PACK_MINI, false);
}

// Maps item numbers 1 to 12 onto products 48 to 59, bundles first: item 7, the smallest pack,
// gives 54.
int StorePopupManager::getInappProductNameById(int type) {
    if (type >= 1 && type <= 12)
        return type + 47;
    return MINI_COINS_PACK;
}

// Rebuilds all three lists from the history, the balance and coinsNeeded_, which must be set
// beforehand. It leaves exactly 1 beginner row, 5 bundle rows and 6 pack rows, with the active
// rows first in each list.
void StorePopupManager::initStore(int from) {
    clearData();
    const int last = lastBundlePurchased_;
    const int lastPack = lastCoinsPackPurchased_;
    const bool history = last != 0 || lastPack != 0 || purchaseOutsideOfStore_;
    const bool beginner = IsShowBeginnerBundle();
    // With `test` false the row is added whatever its coins; otherwise it must cover the coins
    // needed.
    auto addBundle = [&](int type, bool test) {
        if (!test || IsThisItemRelevant(static_cast<BundleType>(type), COINS_PACK_NONE))
            bundleItems_.push_back(getStoreBundle(type, true));
    };
    auto addPack = [&](int type, bool test) {
        if (!test || IsThisItemRelevant(BUNDLE_NONE, static_cast<CoinSPackType>(type)))
            coinsItems_.push_back(getStoreCoinsPack(type, true));
    };
    if (beginner)
        beginnerItems_.push_back(getStoreBundle(BUNDLE_BEGINNER, true));
    if (from == STORE_FROM_COINS_BUTTON || from == STORE_FROM_ALL) {
        const bool test = from == STORE_FROM_ALL;
        // A player with any purchase history sees the largest bundle first; a new one starts from
        // the shooter bundle and goes up.
        for (int i = 0; i < kBundleRows; ++i)
            addBundle(history ? BUNDLE_LEGEND - i : BUNDLE_SHOOTER + i, test);
        for (int pack = COINS_PACK_MINI; pack <= COINS_PACK_XL; ++pack) addPack(pack, test);
    } else {
        if (beginner) {
            // The beginner row already takes one place, so a single bundle joins it: the last one
            // bought if it covers the need, else the shooter bundle if that does.
            if (last != 0 && IsThisItemRelevant(static_cast<BundleType>(last), COINS_PACK_NONE))
                addBundle(last, false);
            else
                addBundle(BUNDLE_SHOOTER, true);
        } else if (last == 0) {
            addBundle(BUNDLE_SHOOTER, true);
            addBundle(BUNDLE_SUPER, true);
        } else if (last == BUNDLE_BEGINNER) {
            addBundle(BUNDLE_SUPER, true);
            addBundle(BUNDLE_SHOOTER, true);
        } else if (last == BUNDLE_LEGEND) {
            // Nothing larger exists, so the step up used below would run past the table; the next
            // smaller bundle is offered instead.
            addBundle(BUNDLE_LEGEND, true);
            addBundle(BUNDLE_GIANT, true);
        } else {
            // The next size up comes before the one last bought: after the super bundle, mega and
            // then super.
            addBundle(last + 1, true);
            addBundle(last, true);
        }
        const uint32_t reach = static_cast<uint32_t>(Wallet::getInstance()->GetCoinsCount()) +
                               static_cast<uint32_t>(kPacks[0].coins);
        // With a balance of 15, reach is 35: a need of 30 offers the mini and small packs, a need
        // of 40 moves on to small and medium. Each pack is still tested, so a need of 200 leaves
        // both out.
        const bool miniIsEnough = static_cast<uint32_t>(coinsNeeded_) <= reach;
        if (lastPack <= COINS_PACK_MINI) {
            addPack(miniIsEnough ? COINS_PACK_MINI : COINS_PACK_SMALL, true);
            addPack(miniIsEnough ? COINS_PACK_SMALL : COINS_PACK_MEDIUM, true);
        } else {
            if (miniIsEnough)
                addPack(COINS_PACK_MINI, true);
            addPack(lastPack == COINS_PACK_XL ? COINS_PACK_XL : lastPack, true);
            // After the medium pack this offers the large one; after the XL pack it steps down to
            // the huge one, as there is no larger.
            addPack(lastPack == COINS_PACK_XL ? COINS_PACK_HUGE : lastPack + 1, true);
        }
    }
    // Inactive rows fill each list to its fixed length. They are not counted as active.
    if (beginnerItems_.empty())
        beginnerItems_.push_back(getStoreBundle(BUNDLE_BEGINNER, false));
    while (bundleItems_.size() < kBundleRows) bundleItems_.push_back(getStoreBundle(BUNDLE_SHOOTER, false));
    while (coinsItems_.size() < kPackRows) coinsItems_.push_back(getStoreCoinsPack(COINS_PACK_MINI, false));
}

int StorePopupManager::getActivetBeginnerCount() {
    // A negative value means not counted yet. The result is kept until clearData, so a list
    // changed without that call would leave a stale count.
    if (activeBeginner_ < 0)
        activeBeginner_ = !beginnerItems_.empty() && beginnerItems_.front().active ? 1 : 0;
    return activeBeginner_;
}

int StorePopupManager::getActiveBundlesCount() {
    if (activeBundles_ < 0)
        activeBundles_ = countActive(bundleItems_);
    return activeBundles_;
}

int StorePopupManager::getActivetCoinsItemsCount() {
    if (activeCoins_ < 0)
        activeCoins_ = countActive(coinsItems_);
    return activeCoins_;
}

int StorePopupManager::getTotalActiveItems() {
    return getActivetBeginnerCount() + getActiveBundlesCount() + getActivetCoinsItemsCount();
}

// The lists and their cached counts are reset together, otherwise the counts would describe the
// previous catalogue.
void StorePopupManager::clearData() {
    coinsItems_.clear();
    bundleItems_.clear();
    beginnerItems_.clear();
    activeBundles_ = -1;
    activeCoins_ = -1;
    activeBeginner_ = -1;
}

void StorePopupManager::CreateStorePopupManager(eng::Node* parent, int from, int coinsNeeded,
                                                ELayersType layer, bool flag, bool openNow) {
    // Popups are stored under a concrete layer, so the "current" placeholder is resolved before
    // the lookup.
    if (layer == ECurrentLayer)
        layer = PopUpManager::getInstance()->GetCurrentLayerType();
    StorePopup* kept = getPointerByType(layer);
    // Returns before anything is changed, so the open store keeps the catalogue it was built from.
    if (kept && kept->getPopup() && kept->getPopup()->isOpen())
        return;
    // Must precede initStore, whose relevance tests read it.
    coinsNeeded_ = coinsNeeded;
    initStore(from);
    // Every popup of an earlier opening goes: one left observing would show, and count, a
    // purchase a second time.
    dropAllPopups();
    StorePopup* popup = StorePopup::create();
    // create() returns an autoreleased object; this reference keeps it alive and is given back in
    // dropAllPopups or SceneDestroy.
    popup->retain();
    popups_[layer] = popup;
    popup->storePopupCreate(parent, layer, from);
    if (openNow)
        popup->openStorePopup(flag);
}

StorePopup* StorePopupManager::getPointerByType(ELayersType layer) const {
    const auto it = popups_.find(layer);
    return it == popups_.end() ? nullptr : it->second;
}

// Gives the first built popup in layer order; built does not mean it is open at the moment.
StorePopup* StorePopupManager::getActivePointer() const {
    for (const auto& [layer, popup] : popups_) {
        if (popup && popup->isBuilt())
            return popup;
    }
    return nullptr;
}

void StorePopupManager::dropAllPopups() {
    std::map<int, StorePopup*> dropped;
    // The map is emptied before any release, so code triggered by a popup's destruction finds no
    // dying entry and cannot disturb this loop.
    dropped.swap(popups_);
    for (const auto& [layer, popup] : dropped) {
        // Unregistered before the release, which may destroy the popup while the observer list
        // still points to it.
        InAppPurchases::getInstance()->RemoveObserver(popup);
        popup->release();
    }
}

// Drops the popup of one layer, with the same order as dropAllPopups; a layer without a popup is
// ignored. The pointer is copied out first because erasing invalidates the iterator.
void StorePopupManager::SceneDestroy(ELayersType layer) {
    const auto it = popups_.find(layer);
    if (it == popups_.end())
        return;
    StorePopup* popup = it->second;
    popups_.erase(it);
    InAppPurchases::getInstance()->RemoveObserver(popup);
    popup->release();
}

// Credits the coins and records the purchase for the next initStore, but grants no bombs or
// fireballs; addPrizeByInappProductName does that. A product outside both ranges is treated as the
// smallest pack in both steps.
void StorePopupManager::updateNewPurchase(int product) {
    const StoreItem item = getItemByProductNumber(product);
    if (item.coins > 0)
        Wallet::getInstance()->FoundCoins(item.coins, "Store");
    if (product == BEGINNER_BUNDLE) {
        SetIsBeginnerBundlePurchased(true);
        SetLastBundlePurchased(BUNDLE_BEGINNER);
    } else if (product > BEGINNER_BUNDLE && product <= LEGEND_BUNDLE) {
        SetLastBundlePurchased(product - BEGINNER_BUNDLE + 1);
    } else if (product >= MINI_COINS_PACK && product <= XL_COINS_PACK) {
        SetLastCoinsPackPurchased(product - MINI_COINS_PACK + 1);
    } else {
        SetLastCoinsPackPurchased(COINS_PACK_MINI);
    }
}

// Reports what a product contains and grants its boosts at once, while the coins are only
// reported. The mega bundle gives 240 coins, 6 bombs and 6 fireballs. The outputs are zeroed
// first, so a rejected product leaves no old values with the caller.
void StorePopupManager::addPrizeByInappProductName(int product, int& coins, int& bombs, int& fireballs) {
    coins = 0;
    bombs = 0;
    fireballs = 0;
    if (product < BEGINNER_BUNDLE || product > XL_COINS_PACK) {
        ENG_LOGI("economy", "send_On_coin_purchase: product name error");
        return;
    }
    const StoreItem item = getItemByProductNumber(product);
    coins = item.coins;
    bombs = item.bombs;
    fireballs = item.fireballs;
    grantBoosts(bombs, fireballs);
    ENG_LOGI("economy",
             "send_On_coin_purchase:by %s was gotten coins_amount = %d, bombCount = %d, fireBallCount = %d",
             item.name.c_str(), coins, bombs, fireballs);
}

void StorePopupManager::SetIsBeginnerBundlePurchased(bool purchased) {
    beginnerBundlePurchased_ = purchased;
    eng::UserDefault::getInstance()->setBoolForKey(kBeginnerBoughtKey, purchased);
}

void StorePopupManager::SetLastBundlePurchased(int bundle) {
    lastBundlePurchased_ = bundle;
    eng::UserDefault::getInstance()->setIntegerForKey(kLastBundleKey, bundle);
}

void StorePopupManager::SetLastCoinsPackPurchased(int pack) {
    lastCoinsPackPurchased_ = pack;
    eng::UserDefault::getInstance()->setIntegerForKey(kLastPackKey, pack);
}

// Counts as purchase history in initStore, which then lists the largest bundles first. Nothing
// here sets it back to false.
void StorePopupManager::SetPurchaseHappenedOutsideOfStore() {
    purchaseOutsideOfStore_ = true;
    eng::UserDefault::getInstance()->setBoolForKey(kOutsideKey, true);
}

void StorePopupManager::OpenRestorePurchasePopup(bool success) {
    ENG_LOGI("economy", "INAPP->OpenRestorePurchasePopup");
    eng::Node* parent = restoreParent_;
    if (!parent) {
        // Nothing to show the result on: the restore is over all the same.
        restoreFinished();
        return;
    }
    // A result is already on screen. The restore state is left alone, because closing that popup
    // will end it.
    if (parent->getChildByTag(kRestorePopupTag)) {
        ENG_LOGI("economy", "INAPP->OpenRestorePurchasePopup return getChildByTag(123333) live");
        return;
    }
    BasePopUp* popup = BasePopUp::CreateCentral(parent, "restore_purchases.json", "x_btn", nullptr, nullptr,
                                                false, true, false);
    if (!popup) {
        ENG_LOGW("economy", "the restore result popup cannot be built");
        // Without a popup there is no close callback, so the restore has to be ended here or it
        // would stay in progress.
        restoreFinished();
        return;
    }
    // On this path the restore counts as in progress until the player closes the result, not
    // merely until the result arrives.
    popup->SetCloseCallback([] { StorePopupManager::getInstance()->restoreFinished(); });
    popup->setTag(kRestorePopupTag);
    parent->addChild(popup, kRestorePopupDepth);
    eng::ui::Widget* succeeded = popup->getChildByName("succeeded_txt");
    eng::ui::Widget* failed = popup->getChildByName("failed_txt");
    if (succeeded)
        succeeded->setVisible(success);
    if (failed) {
        failed->setVisible(!success);
        if (!success)
            setWidgetText(failed, "RESTORE FAILED");
    }
    PopUpManager::getInstance()->PushImmediately(ECurrentLayer, popup);
    PopUpManager::getInstance()->CheckPopups();
}

// Also forgets the parent, so a later result finds nothing to attach to unless a new parent has
// been set.
void StorePopupManager::restoreFinished() {
    restoreInProgress_ = false;
    restoreParent_ = nullptr;
}
