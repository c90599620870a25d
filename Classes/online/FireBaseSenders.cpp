/*
 * Builds the parameter dictionary of each named event and passes it to FirebaseEvent. Values come
 * from the senders' arguments, the level counters in levelCompleted_ and the game's singletons,
 * read at the moment of the call, so when a sender is called decides what it reports. Passing -1
 * as the level leaves i_level to getCurrLevel. send_On_coin_purchase takes a detour through
 * send_default_values, which adds the balance, and it also grants the bundle.
 * send_rezedo_quest_values only fills a dictionary and leaves the sending to its caller.
 */
#include <cstdlib>
#include <string>

#include "app/JsonNumber.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "boosts/OutOfMovesManager.h"
#include "economy/InAppPurchases.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/values/Bool.h"
#include "engine/values/Dictionary.h"
#include "engine/values/String.h"
#include "level/LevelLayer.h"
#include "map/RandomMechanism.h"
#include "online/FireBase.h"
#include "popups/GDPRPopup.h"

// The named events of the analytics service; FireBase.cpp adds the common parameters and sends.
namespace puzzle {
namespace {

// The store's products, whose money purchase grants a bundle.
constexpr int kFirstStoreProduct = 48;
// Inclusive: 59 is still a store product, 60 is not.
constexpr int kLastStoreProduct = 59;

// Takes the key before the value, the reverse of setObject. Integers arrive as double, which holds
// every int exactly.
void setNumber(eng::Dictionary* parameters, const char* key, double value) {
    parameters->setObject(JsonNumber::create(value), key);
}

void setText(eng::Dictionary* parameters, const char* key, const std::string& value) {
    parameters->setObject(eng::String::create(value), key);
}

void setFlag(eng::Dictionary* parameters, const char* key, bool value) {
    parameters->setObject(eng::Bool::create(value), key);
}

int coins() {
    return Wallet::getInstance()->GetCoinsCount();
}

int uniqueScreenId() {
    // Reports 0 when nothing has been stored under this key.
    return eng::UserDefault::getInstance()->getIntegerForKey("unique_screen_id", 0);
}

// The current level while a level scene is shown, else 0.
int levelInPlay() {
    return SharedMembers::getInstance()->inLevel ? LevelsFactory::getInstance()->GetCurrentLevel() : 0;
}

// The level layer when it is the running scene's second child.
const LevelLayer* levelLayerOfRunningScene() {
    const eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // The size test guards the index below. A second child of another type makes the dynamic_cast
    // give null, so callers have one test for both cases.
    if (!scene || scene->getChildren().size() < 2)
        return nullptr;
    return dynamic_cast<const LevelLayer*>(scene->getChildren()[1]);
}

std::string boostUses() {
    const SharedMembers* shared = SharedMembers::getInstance();
    const bool swap = shared->superSwapActive;
    const bool aim = shared->GetIsSuperAimActive();
    // Has to come first: with both boosts active, the aim test alone would match and report
    // "super_aim_only".
    if (swap && aim)
        return "both";
    if (aim)
        return "super_aim_only";
    return swap ? "super_swap_only" : "none";
}

std::string regionName() {
    // The first match wins, so the order matters if more than one flag is set: Canada, California,
    // Brazil, then Europe. The Europe flag is static, the others belong to the instance.
    const GDPRPopup* consent = GDPRPopup::getInstance();
    if (consent->isUserFromCanada)
        return "Canada";
    if (consent->isUserFromCalifornia)
        return "California";
    if (consent->isUserFromBrazil)
        return "Brazil";
    return GDPRPopup::isUserFromEurope ? "Europe" : "non-gdpr area";
}

}  // namespace

void FireBase::send_Level_Started(int level) {
    SharedMembers* shared = SharedMembers::getInstance();
    eng::Dictionary* parameters = eng::Dictionary::create();
    setNumber(parameters, "i_balance", coins());
    // Scores and stars are looked up at level - 1, so level 1 reads entry 0. Pass the real level
    // number: -1, which FirebaseEvent would resolve, would ask for entry -2 here.
    setNumber(parameters, "i_highScore", shared->GetLevelsScores(level - 1));
    setNumber(parameters, "i_stars", shared->GetLevelsStars(level - 1));
    setNumber(parameters, "unique_screen_id", uniqueScreenId());
    setText(parameters, "level_set", "");
    setNumber(parameters, "hearts_balance", 0);
    FirebaseEvent("Level_Started", parameters, level);
}

void FireBase::send_Level_Failed(int level, int seconds) {
    eng::Dictionary* parameters = eng::Dictionary::create();
    setNumber(parameters, "Level_Number", level);
    setNumber(parameters, "time_spent_in_level", seconds);
    // The level goes out as Level_Number while i_level is worked out by getCurrLevel. A failure of
    // level 12 in mode 1 thus carries Level_Number 12 and i_level -1.
    FirebaseEvent("Level_Failed", parameters, -1);
}

void FireBase::send_Level_Finished(const char* name, int level, bool /*completed*/, int score, int /*spare*/,
                                   int shotsGranted, int shotsLeft, int seconds) {
    // Building a std::string from a null pointer is undefined, so null is replaced first.
    const std::string base = name ? name : "";
    // A reference to the live counters, which are not reset here. They must stay untouched until
    // both events are built, and the reset is left to the caller.
    const level_completed_struct& record = levelCompleted_;
    eng::Dictionary* first = eng::Dictionary::create();
    setNumber(first, "hearts_balance", 0);
    setNumber(first, "i_level_score", score);
    setNumber(first, "i_stars", SharedMembers::getInstance()->GetLevelsStars(level - 1));
    setNumber(first, "shot_eligible", shotsGranted);
    setNumber(first, "shot_left", shotsLeft);
    setNumber(first, "i_coins_spent", record.coinsSpent);
    // With 30 shots granted and 8 left this gives |8 - 30| = 22.
    setNumber(first, "Shot_used", std::abs(shotsLeft - shotsGranted));
    setNumber(first, "time_spent_in_level", seconds);
    setNumber(first, "Bombs_uses", record.bombsUsed);
    setNumber(first, "Fire_ball_uses", record.fireballsUsed);
    setNumber(first, "Bombs_purchased", record.bombsPurchased);
    setNumber(first, "Fire_ball_purchased", record.fireballsPurchased);
    FirebaseEvent(base + "_1", first, level);

    // A fresh dictionary, because FirebaseEvent has written the common parameters into the first
    // one.
    eng::Dictionary* second = eng::Dictionary::create();
    setNumber(second, "fireball_bonus", record.fireballBonus);
    setNumber(second, "bomb_bonus", record.bombBonus);
    setFlag(second, "Extra_10_Shot_purchased", record.tenShotBought);
    setFlag(second, "Extra_5_shot_purchased", record.fiveShotBought);
    setFlag(second, "Extra_5_shot_fireball_purchased", record.fiveShotFireballBought);
    setNumber(second, "extra_Shot_moves", record.extraShotMoves);
    setNumber(second, "Extra_Shot_from_video", record.extraShotsFromVideo);
    setNumber(second, "i_balance", coins());
    // Works only while the level's scene is still the running one. Otherwise these three keys are
    // left out rather than sent as 0.
    if (const LevelLayer* layer = levelLayerOfRunningScene()) {
        setNumber(second, "swap_count", layer->swapCount());
        setNumber(second, "i_drop_shots", layer->dropShotCount());
        setNumber(second, "i_drop_bubbles", layer->dropCount());
    }
    setText(second, "super_swap_and_super_aim_uses", boostUses());
    setNumber(second, "unique_screen_id", uniqueScreenId());
    FirebaseEvent(base + "_2", second, level);
}

void FireBase::send_On_purchase(const std::string& item, int cost) {
    eng::Dictionary* parameters = eng::Dictionary::create();
    setText(parameters, "virtual_currency_name", "coins");
    setText(parameters, "item_id", item);
    setNumber(parameters, "total_cost", cost);
    // Works out the balance after the purchase: 500 coins and a cost of 120 give 380. The cost
    // must still be in the wallet at this point, or it would be taken off twice.
    setNumber(parameters, "i_balance", coins() - cost);
    setNumber(parameters, "level", levelInPlay());
    setNumber(parameters, "blitz_level", 0);
    setNumber(parameters, "holiday_level", 0);
    // Oom_num is added for this item alone and is one less than the manager's type: type 1 is sent
    // as 0.
    if (item == "out_of_moves")
        setNumber(parameters, "Oom_num", OutOfMovesManager::getInstance()->getOOMType() - 1);
    FirebaseEvent("On_purchase", parameters, -1);
}

void FireBase::send_On_coin_purchase(int /*pack*/, const std::string& /*price*/, int product,
                                     bool /*questFlag*/, bool /*spare*/) {
    eng::Dictionary* parameters = eng::Dictionary::create();
    // Product 50 takes this branch and 16 or 17 gets just an item_id. Any other, such as 30, goes
    // out without one, with the balance and the common parameters.
    if (product >= kFirstStoreProduct && product <= kLastStoreProduct) {
        setText(parameters, "item_id", InAppPurchases::getProductByProductType(product));
        int bundleCoins = 0;
        int bombs = 0;
        int fireballs = 0;
        // The grant happens whatever the mode, also when the event is then dropped.
        StorePopupManager::getInstance()->addPrizeByInappProductName(product, bundleCoins, bombs, fireballs);
        // The amounts are read after the grant call, which is handed all three variables. Moved
        // above it, these keys would carry the initial zeros.
        setNumber(parameters, "v_coins_amount", bundleCoins);
        setNumber(parameters, "discount_off", 0);
        setText(parameters, "dialog_triggered", SharedMembers::getInstance()->currentScreenName);
        setText(parameters, "currency", InAppPurchases::getInstance()->GetCurrency());
        setNumber(parameters, "Fire_ball_purchased", fireballs);
        setNumber(parameters, "Bombs_purchased", bombs);
        setText(parameters, "level_set", "");
    } else if (product == 16) {
        setText(parameters, "item_id", "STARTER_PACK_SALE");
    } else if (product == 17) {
        setText(parameters, "item_id", "STARTER_PACK_DISCOUNT");
    }
    send_default_values("On_coin_purchase", parameters);
}

void FireBase::send_default_values(const std::string& name, eng::Dictionary* parameters) {
    // For these three names the balance comes from the wallet's count before the purchase, for
    // other names from its current count. send_On_purchase and send_Level_up call FirebaseEvent
    // directly, so their own balance stands.
    const bool afterSpend = name == "Level_up" || name == "On_purchase" || name == "On_coin_purchase";
    // Null is accepted. A given dictionary is changed in place, and an i_balance already in it is
    // replaced.
    eng::Dictionary* event = parameters ? parameters : eng::Dictionary::create();
    setNumber(event, "i_balance",
              afterSpend ? Wallet::getInstance()->GetCoinsCountBeforePurchase() : coins());
    setNumber(event, "i_max_level", LevelsFactory::getInstance()->GetGreatestLevel() + 1);
    FirebaseEvent(name, event, -1);
}

void FireBase::send_gdpr_status_changed_event() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    eng::Dictionary* parameters = eng::Dictionary::create();
    setText(parameters, "region", regionName());
    setNumber(parameters, "gdprPopupWatchedTimes", store->getIntegerForKey("timesGDPRWatched", 0));
    // With no stored choice this reports true. A new choice must therefore be stored before this
    // sender runs, or the event shows the previous value.
    setFlag(parameters, "isTargetedAds", store->getBoolForKey("isTargetedAds", true));
    FirebaseEvent("gdpr_status_changed", parameters, -1);
}

void FireBase::send_empty_event(const std::string& name) {
    // FirebaseEvent makes a dictionary for null, so the event still carries the common parameters.
    FirebaseEvent(name, nullptr, -1);
}

void FireBase::send_holiday_Level_Started(int level) {
    eng::Dictionary* parameters = eng::Dictionary::create();
    setNumber(parameters, "Level_Number", level);
    FirebaseEvent("holiday_Level_Started", parameters, -1);
}

void FireBase::send_Level_up(const std::string& character, int level, int coinsBonus) {
    eng::Dictionary* parameters = eng::Dictionary::create();
    setText(parameters, "character", character);
    setNumber(parameters, "max_level", LevelsFactory::getInstance()->GetGreatestLevel() + 1);
    setNumber(parameters, "level", level);
    // FirebaseEvent replaces this entry with the played time, since "Level_up" is not one of the
    // end-of-level names.
    setText(parameters, "total_time", "");
    setNumber(parameters, "coins_bonus_amount", coinsBonus);
    setNumber(parameters, "i_balance", coins());
    FirebaseEvent("Level_up", parameters, -1);
}

void FireBase::send_fte_starter_pack_purchase(int cost) {
    eng::Dictionary* parameters = eng::Dictionary::create();
    setNumber(parameters, "total_cost", cost);
    // Gives 0 outside a level, whereas i_level, added later, does not depend on a level being
    // shown.
    setNumber(parameters, "level", levelInPlay());
    setNumber(parameters, "blitz_level", 0);
    setNumber(parameters, "holiday_level", 0);
    FirebaseEvent("starter_pack_purchase", parameters, -1);
}

void FireBase::send_mcop_with_usd(const std::string& name, double usd) {
    eng::Dictionary* parameters = eng::Dictionary::create();
    setNumber(parameters, "value_usd", usd);
    FirebaseEvent(name, parameters, -1);
}

void FireBase::send_ServerGeoLocation(const std::string& country) {
    eng::Dictionary* parameters = eng::Dictionary::create();
    setText(parameters, "i_userCountry", country);
    FirebaseEvent("i_server_response", parameters, -1);
}

void FireBase::send_cp_shown(bool /*shown*/, int /*a*/, int /*b*/, int /*c*/, int /*d*/) {}

void FireBase::send_rezedo_quest_values(eng::Dictionary* parameters) {
    if (!parameters)
        return;
    const SharedMembers* shared = SharedMembers::getInstance();
    const int series = shared->GetSeriesNumberOfRevovoRazuv();
    // Five levels to a medal: level 2 with medal 1 gives n = 7.
    const int n = shared->GetCurLevelOfRevovoRazuv() + 5 * shared->GetCurMedalOfRevovoRazuv();
    RandomMechanism* random = RandomMechanism::getInstance();
    // Seeding with the series number makes the draws below repeatable for that series. The
    // generator is a shared instance, so this also changes what its other users draw next.
    random->setSeed(static_cast<unsigned>(series));
    // Takes n + 1 draws, at most 15: n = 7 takes 8, n = 13 takes 14, and 14 or more takes 15.
    const int draws = n >= 14 ? 15 : n + 1;
    int last = 0;
    // Keeps the last draw only; the earlier ones just step the generator forward to that place in
    // the sequence.
    for (int i = 0; i < draws; ++i) last = random->getRandom();
    setNumber(parameters, "level_set_number", series);
    // Adds the draw to 64, the code before 'A' in ASCII, so 1 becomes "A" and 3 becomes "C".
    setText(parameters, "BIN_index_number", std::string(1, static_cast<char>(64 + last)));
    setText(parameters, "full_path", shared->eventLevelPath);
}

}  // namespace puzzle
