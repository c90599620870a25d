/*
 * Keeps the coin balance in the settings store and moves every change through SetCoinsCount, which
 * writes it, passes it to the host's copy and tells the observers. FoundCoins and BuyProduct work
 * out the new balance, go through that same setter, then report the signed difference to the
 * server and notify again. Prices come from a fixed table scaled by a multiplier, except the
 * out-of-moves offer, which carries its own price as text.
 */
#include "economy/Wallet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "app/BaseMediaPlayer.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/OutOfMovesManager.h"
#include "economy/ICoinsCountChanged.h"
#include "economy/Monetizing.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "online/GameCenter.h"
#include "online/ZintrelClient.h"

namespace {

const char* const kCoins = "coins";
constexpr int kOutOfMovesProduct = 14;

struct PriceRow {
    const char* name;
    double basePrice;
};

// Coin prices by product id (EPurchaseProduct). Id 14 is listed, but a purchase of it pays the
// current out-of-moves offer's price instead.
constexpr std::array<PriceRow, 27> kPrices = {{
    {"EXTRA_TIME", 8},
    {"EXTRA_SHOTS", 13},
    {"", 0},
    {"MAGIC", 14},
    {"SNIPER", 16},
    {"FIREBALL", 12},
    {"MULTICOLOR", 12},
    {"FULL_LIVE", 9},
    {"", 20},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"OUT_OF", 15},
    {"COTTON", 10},
    {"", 0},
    {"", 0},
    {"PRODUCT_SUPER_AIM", 15},
    {"PRODUCT_SUPER_SWAP", 17},
    {"PRODUCT_SUPER_AIM_MAP", 12},
    {"PRODUCT_SUPER_SWAP_MAP", 14},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"PRODUCT_CHALLENGE_ENERGY", 25},
}};

// Gives null for an id outside the table, so each caller picks its own fallback: 0 for a price, an
// empty text for a name.
const PriceRow* rowOf(int product) {
    if (product < 0 || product >= static_cast<int>(kPrices.size()))
        return nullptr;
    return &kPrices[static_cast<size_t>(product)];
}

Wallet* g_wallet = nullptr;

}  // namespace

Wallet* Wallet::getInstance() {
    if (!g_wallet)
        g_wallet = new Wallet();
    return g_wallet;
}

void Wallet::destroyInstance() {
    delete g_wallet;
    g_wallet = nullptr;
}

Wallet::Wallet() : packsQuantity_{15, 45, 160, 350, 750, 1850} {}

int Wallet::GetCoinsCount() const {
    return eng::UserDefault::getInstance()->getIntegerForKey(kCoins, INITIAL_COINS);
}

// The new value is stored before the observers are told, so one that calls GetCoinsCount from its
// callback reads the new balance.
void Wallet::SetCoinsCount(const int& coins) {
    if (coins == GetCoinsCount())
        return;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey(kCoins, coins);
    Monetizing::getInstance()->setCoinsBalance(coins);
    store->flush();
    notify(coins);
}

void Wallet::FoundCoins(const int& amount, const char* /*source*/) {
    if (puzzle::SharedMembers::getInstance()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(
            puzzle::SharedFiles::getInstance()->GetSurpriseSound(), false);
    SetCoinsCount(GetCoinsCount() + amount);
    ZintrelClient::getInstance()->updateCoinsOnServer(amount);
    // SetCoinsCount has already told the observers of a changed balance, so going from 30 to 40
    // tells them twice; with an amount of 0 this is the only call that does.
    notify(GetCoinsCount());
}

void Wallet::BuyProduct(const int& product, const std::function<void(ECoinsPurchaseStatus)>& done) {
    const int price = product == kOutOfMovesProduct ? outOfMovesPrice() : GetProductPrice(product);
    const int balance = GetCoinsCount();
    // Recorded before the price check, so a refused purchase updates it too.
    coinsBeforePurchase_ = balance;
    // A balance equal to the price is enough: 15 coins buy a product priced 15 and leave 0. A
    // refusal returns before the balance, the server or the observers are touched.
    if (balance < price) {
        if (done)
            done(COINS_PURCHASE_NOT_ENOUGH_COINS);
        return;
    }
    // The product's content is granted here, before the coins go (InAppPurchases::ProvideContent,
    // except for the out-of-moves offer), once the purchases deliver content.
    SetCoinsCount(balance - price);
    ZintrelClient::getInstance()->updateCoinsOnServer(-price);
    notify(GetCoinsCount());
    if (done)
        done(COINS_PURCHASE_BOUGHT);
}

int Wallet::GetProductPrice(const int& product) const {
    const PriceRow* row = rowOf(product);
    if (!row)
        return 0;
    // Fractions are cut off, not rounded: a base price of 13 with a multiplier of 1.5 is 19.5 and
    // costs 19.
    return static_cast<int>(std::trunc(row->basePrice * puzzle::GameCenter::getPriceMultiplier()));
}

std::string Wallet::GetProductName(const int& product) const {
    const PriceRow* row = rowOf(product);
    return row ? row->name : "";
}

int Wallet::GetPackQuantity(int index) const {
    if (index < 0 || index >= static_cast<int>(packsQuantity_.size()))
        return 0;
    return packsQuantity_[static_cast<size_t>(index)];
}

void Wallet::AddDelegate(ICoinsCountChanged* observer) {
    if (!observer || std::find(delegates_.begin(), delegates_.end(), observer) != delegates_.end())
        return;
    delegates_.push_back(observer);
}

void Wallet::RemoveDelegate(ICoinsCountChanged* observer) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), observer), delegates_.end());
}

void Wallet::notify(int coins) {
    // A copy: an observer may register or unregister while it is told.
    const std::vector<ICoinsCountChanged*> observers = delegates_;
    for (ICoinsCountChanged* observer : observers) {
        // The second lookup skips an observer that an earlier one removed during this round, since
        // its pointer may already be dangling. One added during the round is first told at the
        // next change.
        if (std::find(delegates_.begin(), delegates_.end(), observer) != delegates_.end())
            observer->OnCoinsCountChanged(this, coins);
    }
}

// The out-of-moves offer's current package names its price as decimal text; text that is no
// whole non-negative number falls back to the price table's entry (logged).
int Wallet::outOfMovesPrice() const {
    const std::string text = OutOfMovesManager::getInstance()->getOOMPackage().price;
    int price = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
    // The whole text must be consumed: "12" gives 12, while "12 coins" stops early, "-3" is
    // negative, and an empty or overflowing text sets an error, so all of these fall back. The
    // offer's own price is used as it stands; the fallback is scaled by the multiplier.
    if (error == std::errc() && end == text.data() + text.size() && !text.empty() && price >= 0)
        return price;
    ENG_LOGW("economy", "out-of-moves price \"%s\" is no number; the table's price is used", text.c_str());
    return GetProductPrice(kOutOfMovesProduct);
}
