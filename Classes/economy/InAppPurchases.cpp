/*
 * Sends purchase requests to the host through static Java calls and turns its answers into coins,
 * boosts and flags. Buy only starts a purchase; the outcome arrives later in OnPurchaseAnswer,
 * which queues it and has CheckBillingChanged drain the queue. There a paid or restored answer is
 * claimed by order id, granted, flushed and then announced to the observers, in that order, so a
 * repeat of a listed order grants nothing. Restore results take a shorter path that only announces
 * them.
 */
#include "economy/InAppPurchases.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/LogManager.h"
#include "board/SharedConstants.h"
#include "board/SharedMembers.h"
#include "economy/StorePopup.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "host/JniCall.h"
#include "online/FireBase.h"
#include "online/ZintrelClient.h"
#include "rules/EaseMechanism.h"

namespace {

const char* const kHostClass = "plinvaro/zirir/outsource/InAppPurchases";
const char* const kGrantedKey = "granted_purchase_orders";

InAppPurchases* sInstance = nullptr;

// Indexed by product number, so the order must follow the product constants; an empty string holds
// the place of a number without a name. A list shorter than PRODUCT_COUNT would end in null
// pointers, which cannot be turned into a std::string.
constexpr std::array<const char*, PRODUCT_COUNT> kProductNames = {
    "EXTRA_TIME",
    "EXTRA_SHOTS",
    "",
    "MAGIC_BALL",
    "SNIPER",
    "FIREBALL",
    "MULTICOLOR_BALL",
    "FULL_LIFE",
    "DEATHROW_BALL",
    "xs_coinpack",
    "small_coinpack",
    "medium_coinpack",
    "large_coinpack",
    "xl_coinpack",
    "OUT_OF",
    "COTTON",
    "STARTER_PACK",
    "STARTER_PACK_DISCOUNT",
    "SUPER_AIM",
    "SUPER_SWAP",
    "SUPER_AIM_MAP",
    "SUPER_SWAP_MAP",
    "",
    "xxl_coinpack",
    "RESTORE_PURCHASES",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "ARCE_XTRA_MOVES",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "BEGINNER_BUNDLE",
    "SHOOTER_BUNDLE",
    "SUPER_BUNDLE",
    "MEGA_BUNDLE",
    "GIANT_BUNDLE",
    "LEGEND_BUNDLE",
    "MINI_COINS_PACK",
    "SMALL_COINS_PACK",
    "MEDIUM_COINS_PACK",
    "LARGE_COINS_PACK",
    "HUGE_COINS_PACK",
    "XL_COINS_PACK",
};

// The analytics name of a boost bought with coins; null for other products.
const char* boostAnalyticsName(int product) {
    switch (product) {
        case FIREBALL:
            return "fireball";
        case COTTON:
            return "bomb";
        case SUPER_AIM:
            return "super_aim";
        case SUPER_SWAP:
            return "super_swap";
        default:
            return nullptr;
    }
}

// The legacy coin pack (1..6) a product pays, or 0.
int legacyCoinPack(int product) {
    // Packs count from 1 so that 0 can mean "not a coin pack": XS_COINPACK gives 1 and XL_COINPACK
    // gives 5.
    if (product >= XS_COINPACK && product <= XL_COINPACK)
        return product - XS_COINPACK + 1;
    if (product == STARTER_PACK || product == XXL_COINPACK)
        return 6;
    return 0;
}

// Saves the flag only while it is unset, so later purchases do not save it again.
void raiseFirstTimeFlag(int flag) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    if (!members->GetFTE(flag))
        members->SaveFTE(flag);
}

void easeCurrentLevel() {
    puzzle::EaseMechanism::getInstance()->ForceEaseCurrentLevel(2);
}

// The QA log of a boost bought with coins: its name and the units it gives in this game mode.
void logBoosterPurchase(int product, const char* name) {
    if (!LogManager::getInstance()->GetLogActive())
        return;
    const int mode = puzzle::SharedMembers::getInstance()->gameMode;
    int count = 0;
    // In other modes a boost that is neither FIREBALL nor COTTON, such as SUPER_AIM, is logged
    // with a count of 0.
    if (mode == 1 || mode == 4)
        count = InAppPurchases::GetProductAmount(product);
    else if (product == FIREBALL || product == COTTON)
        count = 1;  // the events' fireball and bomb packs
    LogManager::LogMessage("qa_booster_purchased", std::string(name) + " " + std::to_string(count));
}

}  // namespace

// The queues and the last requested product belong to the class, not to the instance, so they
// would survive its release; destroyInstance therefore clears them itself.
std::vector<SPendingPurchase> InAppPurchases::pending_purchase;
std::vector<bool> InAppPurchases::pending_restore_answer;
int InAppPurchases::tryingProd = 0;

InAppPurchases* InAppPurchases::getInstance() {
    if (!sInstance)
        sInstance = new InAppPurchases();
    return sInstance;
}

void InAppPurchases::destroyInstance() {
    // The instance is reference counted, so this gives up one reference instead of deleting it.
    // Answers still queued are discarded below without being granted.
    if (sInstance)
        sInstance->release();
    sInstance = nullptr;
    pending_purchase.clear();
    pending_restore_answer.clear();
    tryingProd = 0;
}

void InAppPurchases::AddObserver(ITransactionObserver* observer) {
    // Refusing duplicates means an observer is told once per answer however often it was added.
    // The list holds plain pointers, so an observer must be removed before it is destroyed.
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
        return;
    observers_.push_back(observer);
}

void InAppPurchases::RemoveObserver(ITransactionObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// True means that the request was handed to the host, not that anything was bought; false means
// that there was no connection and nothing was sent.
bool InAppPurchases::Buy(int product) {
    if (!ZintrelClient::ziHasInternetConnection())
        return false;
    StorePopupManager::getInstance()->setRestorePurchasePopupParent(
        eng::Director::getInstance()->getRunningScene());
    // Set before the host is called, because CheckBillingChanged falls back on it when an answer
    // names no product, fails or is cancelled.
    tryingProd = product;
    host::JniCall::callStaticVoidMethod(kHostClass, "Buy", "(I)V", product);
    return true;
}

void InAppPurchases::RestorePurchases(eng::Node* parent) {
    StorePopupManager* store = StorePopupManager::getInstance();
    // The popup must exist before its pointer is registered as an observer on the next step. An
    // active popup is reused, and AddObserver ignores it if it is already listed.
    if (!store->getActivePointer())
        store->CreateStorePopupManager(parent, STORE_FROM_COINS_BUTTON, 0, ELevelsMap, false, false);
    AddObserver(store->getActivePointer());
    store->setRestorePurchasePopupParent(parent);
    host::JniCall::callStaticVoidMethod(kHostClass, "RestorePurchases", "()V");
}

std::string InAppPurchases::GetLocalePrice(int product) {
    if (!ZintrelClient::ziHasInternetConnection())
        return "Buy";
    std::string price =
        host::JniCall::callStaticStringMethod(kHostClass, "GetLocalePrice", "(I)Ljava/lang/String;", product);
    // The caller gets a non-empty text either way: without a connection or without a price from
    // the host, the word "Buy" stands in for the price.
    return price.empty() ? "Buy" : price;
}

std::string InAppPurchases::GetCurrency() {
    return host::JniCall::callStaticStringMethod(kHostClass, "GetCurrency", "()Ljava/lang/String;");
}

std::string InAppPurchases::getProductByProductType(int product) {
    // The check guards the array access; an unknown number gives the same empty string as a number
    // without a name.
    if (product < 0 || product >= PRODUCT_COUNT)
        return "";
    return kProductNames[static_cast<size_t>(product)];
}

int InAppPurchases::GetProductAmount(int product) {
    switch (product) {
        case SNIPER:
            return 3;
        case SUPER_AIM:
            return PRODUCT_SUPER_AIM_COUNTER;
        case SUPER_SWAP:
            return PRODUCT_SUPER_SWAP_COUNTER;
        case SUPER_AIM_MAP:
            return PRODUCT_SUPER_AIM_MAP_COUNTER;
        case SUPER_SWAP_MAP:
            return PRODUCT_SUPER_SWAP_MAP_COUNTER;
        case EXTRA_TIME:
        case EXTRA_SHOTS:
        case MAGIC_BALL:
        case COTTON:
        case STARTER_PACK:
        case STARTER_PACK_DISCOUNT:
        case XXL_COINPACK:
            return 1;
        default:
            // Covers the products from FIREBALL to XL_COINPACK that have no case above. Whatever
            // lies outside that range and is not listed, a bundle for example, gives 0.
            return product >= FIREBALL && product <= XL_COINPACK ? 1 : 0;
    }
}

int InAppPurchases::ConvertBoostToProduct(int boost) {
    if (boost == 1)
        return COTTON;
    if (boost == 2)
        return FIREBALL;
    return 0;
}

int InAppPurchases::GetStPackCoinsAmount() {
    return puzzle::SharedConstants::getInstance()->GetStPackCoinsAmount();
}

int InAppPurchases::GetStPackPercentage() {
    return puzzle::SharedConstants::getInstance()->GetStPackPercentage();
}

int InAppPurchases::GetStPackTiming() {
    return puzzle::SharedConstants::getInstance()->GetStPackTiming();
}

void InAppPurchases::sendMcopEvent(int, int, float, const std::string&, const std::string&) {}

// Grants one product. Each family of products is handled in its own branch, and a product that
// matches none changes nothing. Some branches leave their writes unflushed, so the caller has to
// flush afterwards, as CheckBillingChanged does.
void InAppPurchases::ProvideContent(int product, const std::string& /*text1*/, const std::string& /*text2*/,
                                    bool /*fromWallet*/) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // A non-null name is also the test for a boost bought with coins, so adding a product to
    // boostAnalyticsName routes it into this branch.
    if (const char* name = boostAnalyticsName(product)) {
        const int price = Wallet::getInstance()->GetProductPrice(product);
        puzzle::FireBase::getInstance()->send_On_purchase(name, price);
        if (product == FIREBALL || product == COTTON) {
            // Fireballs and bombs are only tallied in the level's analytics record here, along
            // with the coins spent; this branch does not write them to the store.
            puzzle::level_completed_struct* level =
                puzzle::FireBase::getInstance()->get_level_completed_struct();
            (product == FIREBALL ? level->fireballsPurchased : level->bombsPurchased) += 1;
            level->coinsSpent += price;
        } else {
            const char* key = product == SUPER_AIM ? "super_aim_amount" : "super_swap_amount";
            // A missing key counts as 2 units already owned, so a first purchase of 3 units would
            // store 5.
            store->setIntegerForKey(key, store->getIntegerForKey(key, 2) + GetProductAmount(product));
            store->flush();
        }
        logBoosterPurchase(product, name);
        raiseFirstTimeFlag(6);
        return;
    }
    if (product == SNIPER) {
        raiseFirstTimeFlag(6);
        return;
    }
    if (product == FULL_LIFE) {
        // Sets the level outright instead of adding to it: 40 becomes 100, and 100 stays 100.
        store->setFloatForKey("life_level", 100.f);
        store->flush();
        raiseFirstTimeFlag(6);
        return;
    }
    if (product == STARTER_PACK_DISCOUNT) {
        easeCurrentLevel();
        StorePopupManager::getInstance()->SetPurchaseHappenedOutsideOfStore();
        store->setBoolForKey("did_buy_starter", true);
        members->SetPayerTrue();
        // The value stored is the product number, not an amount of coins.
        store->setIntegerForKey("last_purchase_coins_number", STARTER_PACK_DISCOUNT);
        Wallet::getInstance()->FoundCoins(GetStPackCoinsAmount(), STARTER_PACK_NAME);
        ENG_LOGI("economy", "Purchase_Callback FoundCoins");
        return;
    }
    // A result of 0 skips the branch. STARTER_PACK and XXL_COINPACK both come out as pack 6 and so
    // pay the same quantity; only the starter pack also sets its own flags.
    if (const int pack = legacyCoinPack(product)) {
        easeCurrentLevel();
        if (product == STARTER_PACK) {
            store->setBoolForKey("did_buy_starter", true);
            members->SetPayerTrue();
            raiseFirstTimeFlag(13);
        }
        members->SetPayerTrue();
        // The wallet's table starts at 0 while packs start at 1, so XS_COINPACK, pack 1, reads
        // entry 0.
        const int coins = Wallet::getInstance()->GetPackQuantity(pack - 1);
        puzzle::FireBase::getInstance()->send_On_coin_purchase(pack, GetLocalePrice(product), product, false,
                                                               false);
        raiseFirstTimeFlag(10);
        Wallet::getInstance()->FoundCoins(coins, (STORE_ITEM_NAME + std::to_string(pack)).c_str());
        ENG_LOGI("economy", "Purchase_Callback FoundCoins");
        return;
    }
    // The bundles and the newer coin packs have no legacy pack number, so analytics gets 0 for the
    // pack and tells them apart by the product.
    if (product >= BEGINNER_BUNDLE && product <= XL_COINS_PACK) {
        members->SetPayerTrue();
        puzzle::FireBase::getInstance()->send_On_coin_purchase(0, GetLocalePrice(product), product, false,
                                                               false);
        // The coins are credited here, not by the store popup, so they survive a closed store, a
        // new scene or a restart before the answer.
        StorePopupManager::getInstance()->updateNewPurchase(product);
    }
}

// Decides whether an answer may be granted and, when it may, records its order id in the same
// step. Call it once per answer and before the grant: a second call with the same id returns
// false.
bool InAppPurchases::claimOrder(const std::string& fullOrder, int product) {
    if (fullOrder.empty()) {
        ENG_LOGW("economy", "purchase answer for product %d has no order id; granted", product);
        return true;
    }
    // The id is cut before it is both compared and stored, so the two forms match. Ids that agree
    // in their first kOrderIdBytes bytes count as the same order.
    const std::string order = fullOrder.substr(0, kOrderIdBytes);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The default is an empty array, so the first purchase takes the normal path and not the one
    // for a damaged list.
    eng::JsonDocument list = eng::parseJson(store->getStringForKey(kGrantedKey, "[]"));
    if (!list || !cJSON_IsArray(list.get())) {
        ENG_LOGW("economy", "the granted order list is damaged; started afresh");
        list = eng::adoptJson(cJSON_CreateArray());
    }
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list.get()) {
        if (cJSON_IsString(item) && order == item->valuestring) {
            ENG_LOGW("economy", "purchase answer for product %d repeats a granted order; dropped", product);
            return false;
        }
    }
    cJSON_AddItemToArray(list.get(), cJSON_CreateString(order.c_str()));
    // New ids go to the end, so removing from the front drops the oldest. With a limit of 3,
    // adding d to a, b, c would leave b, c, d. The loop also trims a stored list that is over the
    // limit by more than one.
    while (static_cast<size_t>(cJSON_GetArraySize(list.get())) > kMaxGrantedOrders)
        cJSON_DeleteItemFromArray(list.get(), 0);
    // Staged here; the grant's own flush commits it with the coins (a grant of nothing stored is
    // flushed by the caller).
    store->setStringForKey(kGrantedKey, eng::printJson(list.get(), false).value_or("[]"));
    return true;
}

void InAppPurchases::notifyObservers(int product, ETransactionStatus status) {
    // A copy: an observer may remove itself, or others, while it is told.
    const std::vector<ITransactionObserver*> observers = observers_;
    for (ITransactionObserver* observer : observers) {
        // Looked up again in the live list, because an earlier observer may have removed this one
        // and its pointer may no longer be valid. An observer added during the loop is not told of
        // this answer.
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->TransactionStatusChanged(product, status);
    }
}

void InAppPurchases::OnPurchaseAnswer(int product, int status, const std::string& order,
                                      const std::string& token) {
    // TRANSACTION_NO_CONNECTION is -1 and so is dropped here too. The check also keeps the later
    // cast to ETransactionStatus within the named values.
    if (status < TRANSACTION_PURCHASING || status > TRANSACTION_RESTORE_FAILED) {
        ENG_LOGW("economy", "purchase answer with unknown status %d for product %d; dropped", status,
                 product);
        return;
    }
    pending_purchase.push_back(SPendingPurchase{status, product, order, token});
    CheckBillingChanged();
}

void InAppPurchases::OnRestoreAnswer(bool success) {
    pending_restore_answer.push_back(success);
    CheckRestorePurchasesAnswer();
}

void InAppPurchases::CheckBillingChanged() {
    // Taken first: an observer's work may queue another answer.
    std::vector<SPendingPurchase> answers;
    // The swap leaves the shared queue empty, so a nested OnPurchaseAnswer handles only its own
    // answer and cannot disturb this loop.
    answers.swap(pending_purchase);
    for (const SPendingPurchase& answer : answers) {
        ENG_LOGI("economy", "Purchase_Callback purchaseChanged");
        int product = answer.product;
        const int status = answer.status;
        if (status == TRANSACTION_PURCHASED || status == TRANSACTION_RESTORED) {
            // A repeated order skips the rest of the loop body: nothing is granted and the
            // observers are not told.
            if (!claimOrder(answer.order, product))
                continue;
            ENG_LOGI("economy", "Purchase_Callback ProvideContent");
            ProvideContent(product, answer.order, answer.token, false);
            // Commits the order id and whatever the grant left unflushed before any observer runs.
            eng::UserDefault::getInstance()->flush();
        } else if (product == 0 || status == TRANSACTION_FAILED || status == TRANSACTION_CANCELLED) {
            // These answers are reported under the product last passed to Buy. After
            // Buy(FIREBALL), an answer with product 0 and status 2 reaches the observers as
            // FIREBALL, cancelled.
            product = tryingProd;
        }
        notifyObservers(product, static_cast<ETransactionStatus>(status));
    }
}

void InAppPurchases::CheckRestorePurchasesAnswer() {
    std::vector<bool> answers;
    // Swapped out for the same reason as in CheckBillingChanged. Nothing is granted here:
    // observers get RESTORE_PURCHASES as the product, with success shown as purchased and anything
    // else as failed.
    answers.swap(pending_restore_answer);
    for (bool success : answers)
        notifyObservers(RESTORE_PURCHASES, success ? TRANSACTION_PURCHASED : TRANSACTION_FAILED);
}
