/*
 * Pays players for watched videos and decides when video offers and the inactive-player
 * interstitial may appear. A finished store video raises the bundle's saved count; when the count
 * reaches the remote cost, the bundle is granted, the payout time is saved and the count starts
 * again at 0. The offer checks read the same two saved values, so both sides must build their keys
 * through getKeyForBundle. Costs, segments and levels come from the remote configuration, ad
 * values from the host, and coins go out through Wallet.
 */
#include "economy/Monetizing.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <sstream>

#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "economy/MediationManager.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/RoiOrOrg.h"
#include "economy/StorePopup.h"
#include "economy/StorePopupManager.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "host/JniCall.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "popups/BasePopUp.h"
#include "popups/WidgetText.h"

namespace {

Monetizing* sShared = nullptr;
std::mutex sSharedMutex;

const char* const kMainActivity = "plinvaro/zirir/main/PlinvaroOriginal";
const char* const kAds = "com/quorvix/monetization/ads/AdsCppManager";
const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";
const char* const kRvStoreTag = MonetizingRemoteConfig::kRvStoreTag;
const char* const kInactiveTag = "quorvix_user_inactive_inter";
// Joined with the bundle's own key, for example "key_last_rv_zerosuper_dundle", to hold the second
// of its last payout.
const char* const kLastPaidPrefix = "key_last_rv_zero";
const char* const kCoinBurst = "particle_texture_morvane - Copy.plist";

const char* text(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// Creation happens under the lock, so simultaneous first calls share one object.
Monetizing* Monetizing::getInstance() {
    std::lock_guard<std::mutex> lock(sSharedMutex);
    if (!sShared)
        sShared = new Monetizing();
    return sShared;
}

void Monetizing::destroyInstance() {
    std::lock_guard<std::mutex> lock(sSharedMutex);
    delete sShared;
    sShared = nullptr;
}

// Gives the local day of the year as three digits, so 1 February is "032". The value repeats each
// year and carries no year of its own.
std::string Monetizing::getCurrentDay() {
    const std::time_t now = eng::Clock::now();
    std::tm local{};
    localtime_r(&now, &local);
    char day[8] = {};
    std::strftime(day, sizeof day, "%j", &local);
    return day;
}

// --- Coins for a video --------------------------------------------------------------------------

void Monetizing::setWidgetEnabled(eng::Ref* sender, bool enabled) {
    // Menu items and widgets are handled by separate casts, and a widget also has its touch input
    // switched. A sender of another type, or null, is left alone.
    if (auto* item = dynamic_cast<eng::MenuItemSprite*>(sender)) {
        item->setEnabled(enabled);
    } else if (auto* widget = dynamic_cast<eng::ui::Widget*>(sender)) {
        widget->setEnabled(enabled);
        widget->setTouchEnabled(enabled);
    }
}

bool Monetizing::addCoinsForVideo(eng::Node* parent, eng::Ref* sender, int amount, const char* reason,
                                  float /*unused*/, bool hide) {
    // A null reason becomes an empty string, because it is both printed with %s and passed on to
    // the wallet.
    const char* source = reason ? reason : "";
    auto* node = dynamic_cast<eng::Node*>(sender);
    const bool payable = dynamic_cast<eng::MenuItemSprite*>(sender) || dynamic_cast<eng::ui::Widget*>(sender);
    // All checks come before the burst, the hiding and the payment, so a refused call leaves the
    // button as it was.
    if (!parent || !node || !payable) {
        ENG_LOGW("economy", "coins for \"%s\" need a parent and a button; nothing paid", source);
        return false;
    }
    if (amount < 1) {
        ENG_LOGW("economy", "%d coins for \"%s\" is nothing to pay", amount, source);
        return false;
    }
    // The burst is decoration: if it cannot be created, the coins are still paid.
    if (eng::ParticleSystem* burst = eng::ParticleSystem::create(kCoinBurst)) {
        burst->setDuration(0.3f);
        // The parent holds the burst after addChild, and this flag takes it off again when it
        // finishes, so nothing here has to keep track of it.
        burst->setAutoRemoveOnFinish(true);
        const eng::Size window = eng::Director::getInstance()->getWinSize();
        if (node->getName() == "map_video_btn") {
            // The map button's burst is placed by window fractions instead of the node's own
            // position: a window 1000 wide and 800 high gives (880, 600).
            burst->setPosition(eng::Vec2(0.88f * window.width, 0.75f * window.height));
            const float height = node->getContentSize().height;
            // Scales against the button's height: a window 800 high and a button 200 high give
            // 0.125 * 800 / 200 = 0.5. A height of 0 would divide by zero, so the default scale is
            // kept.
            if (height > 0.f)
                burst->setScale(0.125f * window.height / height);
        } else {
            burst->setPosition(node->getPosition());
            burst->setScale(node->getScale());
        }
        parent->addChild(burst, 200);
    }
    if (hide) {
        // Disabled as well as hidden, and before the payment, so the button takes no further tap
        // for the same video.
        setWidgetEnabled(sender, false);
        node->setVisible(false);
    }
    Wallet::getInstance()->FoundCoins(amount, source);
    return true;
}

// --- Video-store bundles ------------------------------------------------------------------------

std::string Monetizing::getKeyForBundle(const std::string& name) {
    // These strings are saved settings keys. Changing their spelling would leave existing counts
    // and payout times behind under the old keys.
    if (name == kBeginnerBundle)
        return "beginners_dundle";
    if (name == kShooterBundle)
        return "shooter_dundle";
    if (name == kSuperBundle)
        return "super_dundle";
    // Every other name shares this one key, so a new bundle needs its own branch here, in the cost
    // lookup and in giveRewardForBundle.
    return "unknown";
}

int Monetizing::getFireBaseMaxRvPerBundle(const std::string& name) {
    MonetizingRemoteConfig* remote = MonetizingRemoteConfig::getInstance();
    if (name == kBeginnerBundle)
        return remote->getRvStoreBegginerVideoNum();
    if (name == kShooterBundle)
        return remote->getRvStoreShooterVideoNum();
    if (name == kSuperBundle)
        return remote->getRvStoreSuperVideoNum();
    // A cost of 0 marks an unknown bundle, which onRvVideoShownOnStore never pays.
    return 0;
}

// True once more than seven times kDaySeconds has gone by since the bundle's last payout. A bundle
// that was never paid reads 0 as its payout time, which lies far enough back to pass.
bool Monetizing::hasPassed24Hours(const std::string& name) {
    const std::string key = kLastPaidPrefix + getKeyForBundle(name);
    ENG_LOGI("economy", "%s", key.c_str());
    const int64_t paidAt = eng::UserDefault::getInstance()->getIntegerForKey(key, 0);
    return static_cast<int64_t>(eng::Clock::now()) - paidAt > 7 * static_cast<int64_t>(kDaySeconds);
}

int Monetizing::getRvCounterOnBundle(const std::string& name) {
    // During the wait after a payout the result is 0 whatever the saved count says, and
    // shouldShowRvBundle takes that as nothing to offer.
    if (!hasPassed24Hours(name)) {
        ENG_LOGI("economy", "%s getRvCounterOnBundle did not pass 24 hours. counter set to zero.",
                 kRvStoreTag);
        return 0;
    }
    ENG_LOGI("economy", "%s getRvCounterOnBundle 24 hours passed.", kRvStoreTag);
    const int cost = getFireBaseMaxRvPerBundle(name);
    // The result is what is still left to watch: a cost of 5 with 2 watched gives 3.
    const int watched = eng::UserDefault::getInstance()->getIntegerForKey(getKeyForBundle(name), 0);
    ENG_LOGI("economy",
             "%s getRvCounterOnBundle num from firebase for bundle [%s] is [%d]. Number from user defaults "
             "is [%d]",
             kRvStoreTag, name.c_str(), cost, watched);
    // A cost lowered below what was already watched leaves nothing to watch, never a negative count.
    return std::max(0, cost - watched);
}

void Monetizing::onRvVideoShownOnStore(const std::string& name, bool skipped) {
    // A skipped video earns no progress, and an empty name belongs to no bundle.
    if (skipped || name.empty())
        return;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const std::string key = getKeyForBundle(name);
    // The new count is saved before the payout test, so progress is kept even when this video does
    // not complete the bundle. With a cost of 3 and a saved 2, this call saves 3 and pays.
    const int watched = store->getIntegerForKey(key, 0) + 1;
    store->setIntegerForKey(key, watched);
    store->flush();
    // Pays once the count reaches the cost, also when the cost was lowered below it; a cost of 0
    // or less is no offer and never pays.
    const int cost = getFireBaseMaxRvPerBundle(name);
    if (cost > 0 && watched >= cost)
        onRvCounterReachedZero(name);
}

void Monetizing::onRvCounterReachedZero(const std::string& name) {
    giveRewardForBundle(name);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const std::string key = getKeyForBundle(name);
    // The payout time starts the wait and the zero starts the next round. Both are written before
    // the single flush, so they are saved together.
    store->setIntegerForKey(kLastPaidPrefix + key, static_cast<int>(eng::Clock::now()));
    store->setIntegerForKey(key, 0);
    store->flush();
}

void Monetizing::giveRewardForBundle(const std::string& name) {
    // The video bundles are the store's first three bundle rows, sold as products 48 to 50.
    int type = 0;
    // The number serves twice below: as the row asked of the store and as the offset to the
    // product number.
    if (name == kBeginnerBundle)
        type = 1;
    else if (name == kShooterBundle)
        type = 2;
    else if (name == kSuperBundle)
        type = 3;
    // An unknown name leaves the type at 0 and grants nothing.
    if (type == 0)
        return;
    StorePopupManager* store = StorePopupManager::getInstance();
    // The coins come from the store's own row, so the amount paid follows the store's data and is
    // not repeated here.
    const StoreItem row = store->getStoreBundle(type, true);
    Wallet::getInstance()->FoundCoins(row.coins, ("rv_store" + name).c_str());
    // Runs after the payment so that an open store shows the new balance; with no store open there
    // is no label to refresh.
    if (StorePopup* open = store->getActivePointer())
        if (BasePopUp* popup = open->getPopup())
            setWidgetText(popup->getChildByName("currency_font"),
                          std::to_string(Wallet::getInstance()->GetCoinsCount()));
    int coins = 0;
    int bombs = 0;
    int fireballs = 0;
    // Types 1, 2 and 3 become products 48, 49 and 50.
    store->addPrizeByInappProductName(47 + type, coins, bombs, fireballs);
}

// Also true while bundles are still in their wait after a payout, since the counter reads 0 then
// too. Evaluation stops at the first bundle with videos left.
bool Monetizing::hasAllCountersReachedZero() {
    return getRvCounterOnBundle(kBeginnerBundle) == 0 && getRvCounterOnBundle(kShooterBundle) == 0 &&
           getRvCounterOnBundle(kSuperBundle) == 0;
}

bool Monetizing::isUserFromFireBaseTheSame() {
    const std::string userType = RoiOrOrg::GetStateOfUser(RoiOrOrg::getInstance()->GetTypeOfUser());
    std::string allowed = MonetizingRemoteConfig::getInstance()->getSegmentToShowRvStore();
    // Upper-casing lets the remote segment be written in either case. The player's own type is
    // compared as it stands, so it has to be upper case to match. The cast to unsigned char is
    // needed because toupper is undefined for negative char values.
    for (char& c : allowed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ENG_LOGI("economy", "%s isUserFromFireBaseTheSame userType is [%s]. user From RM is [%s]", kRvStoreTag,
             userType.c_str(), allowed.c_str());
    // Tested after the upper-casing, and before the player's type is compared at all.
    if (allowed == MonetizingRemoteConfig::kAllSegments)
        return true;
    return stringEquals(userType, allowed);
}

bool Monetizing::isOnMinLevelToShowRVStore() {
    const int current = puzzle::LevelsFactory::getInstance()->GetCurrentLevel();
    const int minimum = MonetizingRemoteConfig::getInstance()->getMinLevelToShowRvStore();
    ENG_LOGI("economy", "%s isOnMinLevelToShowRVStore. current level is [%d]. Level from FB is [%d]",
             kRvStoreTag, current, minimum);
    // The minimum itself counts: with a minimum of 10, level 10 qualifies and level 9 does not.
    return current >= minimum;
}

bool Monetizing::shouldShowRvBundle(const std::string& name) {
    // The remote switch comes first, so a closed video store skips the other checks and their log
    // lines.
    if (!MonetizingRemoteConfig::getInstance()->isRvStoreActiveFromRemoteConfig())
        return false;
    // The four answers are fetched before they are combined, so the log line shows each of them
    // even when the first already rules the bundle out.
    const bool hasVideos = VideoAds::getInstance()->canShow(5);
    const int counter = getRvCounterOnBundle(name);
    const bool sameSegment = isUserFromFireBaseTheSame();
    const bool onLevel = isOnMinLevelToShowRVStore();
    ENG_LOGI("economy",
             "%s shouldShowRvBundle. Data for bundle [%s] --> rvCounter=[%d], hasVideos=[%s], "
             "isUserFromFireBaseTheSame=[%s], isOnMinLevelToShowRVStore=[%s]",
             kRvStoreTag, name.c_str(), counter, text(hasVideos), text(sameSegment), text(onLevel));
    return hasVideos && counter != 0 && sameSegment && onLevel;
}

// Two empty strings do not count as equal, so a segment left empty in the remote configuration
// matches no player.
bool Monetizing::stringEquals(const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() && a == b;
}

// --- Inactive-player interstitial and host values ------------------------------------------------

bool Monetizing::hasFillForInter() const {
    return host::JniCall::callStaticBooleanMethod(kAds, "hasFillForInter", "()Z");
}

bool Monetizing::shouldShowInterstitialWhenUseInActive() {
    MonetizingRemoteConfig* remote = MonetizingRemoteConfig::getInstance();
    const bool active = remote->isInterstitialInactiveFireBase();
    const int limit = remote->getSessionLimitInterstitialInactiveFireBase();
    const bool fill = hasFillForInter();
    LogManager::LogMessage(kInactiveTag, std::string("Is feature active in firebase [") + text(active) + "]");
    LogManager::LogMessage(kInactiveTag, "Limits per session from fb is [" + std::to_string(limit) +
                                             "]. Watched this session is [" +
                                             std::to_string(inactiveInterstitials_) + "]");
    LogManager::LogMessage(kInactiveTag, std::string("has fill for inter is [") + text(fill) + "]");
    // The limit is exclusive: a limit of 2 allows one more after 0 or 1 shown, and a limit of 0
    // allows none. The count is kept in this object and not in the settings.
    return active && fill && inactiveInterstitials_ < limit;
}

// This and the three getters after it ask the host on each call and keep nothing.
std::string Monetizing::getBannerId() const {
    return host::JniCall::callStaticStringMethod(kMainActivity, "getBannerId", "()Ljava/lang/String;");
}

std::string Monetizing::getRewardedVideoId() const {
    return host::JniCall::callStaticStringMethod(kMainActivity, "getRewardedVideoId", "()Ljava/lang/String;");
}

std::string Monetizing::getInterstitialId() const {
    return host::JniCall::callStaticStringMethod(kMainActivity, "getInterstitialId", "()Ljava/lang/String;");
}

std::string Monetizing::getAppId() const {
    return host::JniCall::callStaticStringMethod(kMainActivity, "getAppId", "()Ljava/lang/String;");
}

void Monetizing::setJavaLogFlagEnable(bool enabled) const {
    host::JniCall::callStaticVoidMethod(kMainActivity, "setJavaLogFlagEnable", "(Z)V", enabled);
}

// Splits the host's text at slashes: "5/12/x/20" gives 5, 12 and 20. An empty text gives an empty
// list.
std::vector<int> Monetizing::getVideoPopupPlaces() const {
    std::vector<int> places;
    std::stringstream text(
        host::JniCall::callStaticStringMethod(kRemote, "getVideoPopupPlaces", "()Ljava/lang/String;"));
    std::string part;
    while (std::getline(text, part, '/')) {
        try {
            // stoi throws for an empty part, for text without a leading number and for a value too
            // large for int; the catch drops that part and the rest of the list is still read. It
            // stops at the first non-digit, so "12a" counts as 12.
            places.push_back(std::stoi(part));
        } catch (const std::exception&) {
            ENG_LOGW("economy", "video popup place \"%s\" is no number; left out", part.c_str());
        }
    }
    return places;
}

int Monetizing::getStartPresentMove() const {
    return host::JniCall::callStaticIntMethod(kRemote, "getStartPresentMove", "()I");
}

bool Monetizing::isMapRvActive() {
    // Three states: -1 is not asked yet, 0 and 1 are the kept answer. A later change on the host's
    // side is not seen while this object lives.
    if (mapRvActive_ == -1)
        mapRvActive_ = host::JniCall::callStaticBooleanMethod(kRemote, "isMapRvActive", "()Z") ? 1 : 0;
    return mapRvActive_ == 1;
}
