/*
 * Holds the player's settings, event state, level progress and played time, and ties them to the
 * key-value store. The constructor loads the stored settings into members; the plain setters then
 * go through assignAndSave, which changes the member and flushes at once. Level results come in
 * through SetLevelsScores and SetLevelsStars, which keep the best value per level, and a score can
 * also raise the greatest level. Played time is a stored total plus a session start, which
 * AddToTotalPlayedTime folds together before a duration is read. The last part answers ads
 * questions from a remote JSON text, with local fallbacks.
 */
#include "board/SharedMembers.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/BaseMediaPlayer.h"
#include "app/LogManager.h"
#include "app/SharedMethods.h"
#include "board/FBUserDefault.h"
#include "board/LevelCase.h"
#include "board/LevelResultsText.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/RoiOrOrg.h"
#include "engine/base/Clock.h"
#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "host/JniCall.h"
#include "online/GameCenter.h"
#include "online/RemoteConfigManager.h"

namespace puzzle {
namespace {

// A plain pointer rather than a static local, so that destroyInstance can clear it and the next
// getInstance builds a new object from the store.
SharedMembers* sInstance = nullptr;

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

// The argument's type picks the overload and so the stored type. Pass a std::string for text,
// since a bare literal would convert to bool and be stored as true. A 64-bit integer matches no
// overload better than another and does not compile, hence the casts to int in callers.
void put(const char* key, bool value) {
    store()->setBoolForKey(key, value);
}
void put(const char* key, int value) {
    store()->setIntegerForKey(key, value);
}
void put(const char* key, float value) {
    store()->setFloatForKey(key, value);
}
void put(const char* key, const std::string& value) {
    store()->setStringForKey(key, value);
}

// Stores `value` under `key` and flushes at once: every setting below is saved as it changes.
template <class T>
void save(const char* key, const T& value) {
    put(key, value);
    store()->flush();
}

// The setters' step: the member takes `value`, which is stored and flushed.
template <class T>
void assignAndSave(T& member, const char* key, const T& value) {
    // T is deduced from the member and from the value, so the two must have exactly the same type;
    // a mismatch fails to compile instead of being stored under the wrong kind.
    member = value;
    save(key, value);
}

uint64_t nowSeconds() {
    return static_cast<uint64_t>(eng::Clock::now());
}

// Seconds that must pass after a rate-us offer before the next one.
constexpr int64_t kRateOfferPause = 10800;
// The heart-refill time is stored on every this many calls.
constexpr int kEnergyTimeStoreEvery = 30;

// A decimal text as an unsigned count; false for anything else (empty, signs, junk, overflow).
bool parseCount(const std::string& text, uint64_t& value) {
    // strtoull alone would accept leading spaces and signs, and would turn "-1" into
    // 18446744073709551615, so everything but digits is refused first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull sets errno on overflow but never clears it, so an older ERANGE would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (errno == ERANGE)
        return false;
    // Written only on success: on every false return the caller's preset value stands, and
    // AddToTotalPlayedTime passes in such a preset.
    value = parsed;
    return true;
}

// The greatest level of the level factory: the player's greatest level within the level cap.
int factoryGreatestLevel(const SharedMembers& members) {
    int greatest = members.GetUserGreatestLevel();
    // A cap of 0 means no cap. With a cap of 100 a player at 120 counts as 100, and one at 80
    // stays at 80.
    return MAX_AVAILABLE_LEVEL_INT != 0 ? std::min(greatest, MAX_AVAILABLE_LEVEL_INT) : greatest;
}

// The number of levels of the loaded level file (capped on the puzzle map).
int levelFileGreatestLevel() {
    return LevelCase::getInstance()->GetGreatestLevel();
}

bool isEventMode(int gameMode) {
    return gameMode == 2 || gameMode == 3;
}

}  // namespace

SharedMembers* SharedMembers::getInstance() {
    if (!sInstance)
        sInstance = new SharedMembers();
    return sInstance;
}

void SharedMembers::destroyInstance() {
    // Deleting null does nothing, so a second call is harmless. Pointers taken from getInstance
    // earlier dangle afterwards.
    delete sInstance;
    sInstance = nullptr;
}

SharedMembers::SharedMembers() {
    // The second argument of each read is the value for a key that was never stored, so these are
    // the settings of a fresh install: sound and music on, full volume, CHALLENGE_MAX_ENERGY
    // hearts, daily day 1.
    eng::UserDefault* s = store();
    isSound_ = s->getBoolForKey("isSound", true);
    isMusic_ = s->getBoolForKey("isMusic", true);
    soundVol_ = s->getFloatForKey("SoundVol", 1.0f);
    curMedalOfRevovoRazuv_ = s->getIntegerForKey("challenge_curr_medal", 0);
    curLevelOfRevovoRazuv_ = s->getIntegerForKey("challenge_curr_level", 0);
    seriesNumberOfRevovoRazuv_ = s->getIntegerForKey("series_number", 0);
    energyCountOfRevovoRazuv_ = s->getIntegerForKey("challenge_curr_energy", CHALLENGE_MAX_ENERGY);
    curLevelOfZavaviRira_ = s->getIntegerForKey("zavavi_rira_curr_level", 0);
    binLevelsType_ = s->getIntegerForKey("bin_levels_type", 1);
    maxAvailbaleLevelsFromCheats_ = s->getIntegerForKey("max_availbale_levels_from_cheats", 0);
    fte_ = s->getStringForKey("FTE", "");
    elementsTutorialFte_ = s->getStringForKey("ELEMENTS_TUTORIAL_FTE", "");
    // Stored as an integer, not a boolean; SetPayerTrue writes the int 1 to match.
    isPayer_ = s->getIntegerForKey("is_payer", 0) != 0;
    needToCheckCampaign_ = s->getBoolForKey("NeedToCheckCampaign", true);
    userCountry_ = s->getStringForKey("user_country", "NONE");
    watchedVideoCounter_ = s->getIntegerForKey("watched_video_counter", 0);
    videoPaywallAdWatched_ = s->getBoolForKey("video_paywall_ad_watched", false);
    dailyDay_ = s->getIntegerForKey("daily_day", 1);
    dailyTime_ = s->getIntegerForKey("daily_time", 0);
    appsflyerId_ = GameCenter::getAppsflyerId();
}

// --- Settings ------------------------------------------------------------------------------------

void SharedMembers::SetIfSound(bool on) {
    assignAndSave(isSound_, "isSound", on);
    if (!on) {
        GameCenter::setMobileAdsMute(true);
        // Changing the flag does not itself silence effects that are already playing.
        BaseMediaPlayer::getInstance()->stopAllEffects();
    }
}

void SharedMembers::SetIfMusic(bool on) {
    // Stores the choice and nothing more; unlike SetIfSound it makes no call to the player.
    assignAndSave(isMusic_, "isMusic", on);
}

void SharedMembers::SetSoundVol(float volume) {
    assignAndSave(soundVol_, "SoundVol", volume);
    if (volume == 0.0f)
        GameCenter::setMobileAdsMute(true);
}

// --- Weekly events -------------------------------------------------------------------------------

void SharedMembers::SetCurMedalOfRevovoRazuv(int medal) {
    assignAndSave(curMedalOfRevovoRazuv_, "challenge_curr_medal", medal);
}

void SharedMembers::SetCurLevelOfRevovoRazuv(int level) {
    assignAndSave(curLevelOfRevovoRazuv_, "challenge_curr_level", level);
}

void SharedMembers::SetSeriesNumberOfRevovoRazuv(int series) {
    assignAndSave(seriesNumberOfRevovoRazuv_, "series_number", series);
}

void SharedMembers::SetEnergyCountOfRevovoRazuv(int hearts) {
    assignAndSave(energyCountOfRevovoRazuv_, "challenge_curr_energy", hearts);
}

void SharedMembers::SetCurLevelOfZavaviRira(int level) {
    assignAndSave(curLevelOfZavaviRira_, "zavavi_rira_curr_level", level);
}

void SharedMembers::SetLastEnergyTime(int64_t seconds) {
    lastEnergyTime_ = seconds;
    // The member changes on every call, the store on one in 30. Counting from zero, calls 1 to 29
    // stay in memory and call 30 writes, so the stored time can lag behind by up to 29 calls.
    if (++energyTimeCalls_ % kEnergyTimeStoreEvery == 0) {
        save("energy_time_counter", static_cast<int>(seconds));
    }
}

// --- Level set and level cap ---------------------------------------------------------------------

void SharedMembers::SetBinLevelsType(int type) {
    // An unchanged type costs neither a log line nor a flush.
    if (type == binLevelsType_)
        return;
    ENG_LOGD("board", "DederudUdLogs>>>> old bin: %d, new bin: %d", binLevelsType_, type);
    assignAndSave(binLevelsType_, "bin_levels_type", type);
}

void SharedMembers::SetMaxAvailbaleLevelsFromCheats(int cap) {
    assignAndSave(maxAvailbaleLevelsFromCheats_, "max_availbale_levels_from_cheats", cap);
}

// --- First-time flags ----------------------------------------------------------------------------

void SharedMembers::saveFlag(std::string& flags, const char* key, int index) {
    // A negative index cast to size_t would become huge and make the resize below ask for an
    // enormous string.
    if (index < 0) {
        ENG_LOGW("board", "first-time flag %d of %s ignored", index, key);
        return;
    }
    // Grows the text just far enough and fills the gap with '0', so skipped flags read as unset.
    // From "01", index 4 gives "01000" here and "01001" after the next step.
    if (flags.size() <= static_cast<size_t>(index))
        flags.resize(static_cast<size_t>(index) + 1, '0');
    flags[static_cast<size_t>(index)] = '1';
    save(key, flags);
}

bool SharedMembers::readFlag(const std::string& flags, int index) {
    // An index past the end reads as false, so flags added later need no migration of older,
    // shorter texts.
    return index >= 0 && static_cast<size_t>(index) < flags.size() &&
           flags[static_cast<size_t>(index)] != '0';
}

void SharedMembers::SaveFTE(int index) {
    saveFlag(fte_, "FTE", index);
}
bool SharedMembers::GetFTE(int index) const {
    return readFlag(fte_, index);
}
void SharedMembers::SaveElementsTutorialFTE(int type) {
    saveFlag(elementsTutorialFte_, "ELEMENTS_TUTORIAL_FTE", type);
}
bool SharedMembers::GetElementsTutorialFTE(int type) const {
    return readFlag(elementsTutorialFte_, type);
}

// --- Player --------------------------------------------------------------------------------------

void SharedMembers::SetPayerTrue() {
    RoiOrOrg* segments = RoiOrOrg::getInstance();
    int segment = segments->GetTypeOfUser();
    // A player already in ROI or HYB keeps the level and level set recorded before. For others
    // both are noted before the type changes to HYB, with the level taken after the cap.
    if (segment != ROI && segment != HYB) {
        segments->SetCurrentLevelWhenUserBecamePremium(factoryGreatestLevel(*this));
        binLevelsTypeAtFirstPurchase = binLevelsType_;
        segments->ChangeUserType(HYB);
    }
    isPayer_ = true;
    save("is_payer", 1);
}

void SharedMembers::SetNeedToCheckCampaign(bool need) {
    assignAndSave(needToCheckCampaign_, "NeedToCheckCampaign", need);
}

void SharedMembers::SetUserCountryInUserDefault(const std::string& country) {
    assignAndSave(userCountry_, "user_country", country);
}

void SharedMembers::SetWatchedVideoCounter(int count) {
    // Zero means "one more", not a value to store: with the counter at 4, passing 0 gives 5 and
    // passing 9 gives 9.
    watchedVideoCounter_ = count == 0 ? watchedVideoCounter_ + 1 : count;
    save("watched_video_counter", watchedVideoCounter_);
}

void SharedMembers::SetVideoPaywallAdWatched(bool watched) {
    assignAndSave(videoPaywallAdWatched_, "video_paywall_ad_watched", watched);
}

bool SharedMembers::GetIfWatchedComics() const {
    // Read from the store on each call; no member caches it.
    return store()->getBoolForKey("watched_comics", false);
}

void SharedMembers::SetIfWatchedComics(bool watched) {
    save("watched_comics", watched);
}

// --- Daily bonus ---------------------------------------------------------------------------------

void SharedMembers::checkIfToOpenDailyBonusContinuityOfDays(int day) {
    // Only records the day; the decision its name speaks of is not taken here.
    assignAndSave(dailyDay_, "daily_day", day);
}

void SharedMembers::checkIfToOpenDailyBonusTimeFromLastCollection(int seconds) {
    assignAndSave(dailyTime_, "daily_time", seconds);
}

// --- Progress ------------------------------------------------------------------------------------

int SharedMembers::GetUserGreatestLevel() const {
    // Outside mode 0 an active quest controller hides the real progress: with userGreatestLevel 57
    // and controller 1, mode 2 reads 0 while mode 0 still reads 57.
    return gameMode == 0 || questControllerVal < 1 ? userGreatestLevel : 0;
}

std::atomic<int> SharedMembers::publishedGreatest_{0};
std::atomic<int> SharedMembers::publishedCurrent_{0};

// Call after each change to either level, because the atomics are copies. They are stored one
// after the other, so a reader may briefly see the new greatest level beside the old current one.
void SharedMembers::publishLevels() {
    publishedGreatest_.store(GetUserGreatestLevel());
    publishedCurrent_.store(GetUserCurrentLevel());
}

void SharedMembers::SetUserGreatestLevel(int level) {
    // Valid levels run from 0 to the file's count minus 1: with 200 levels, 199 is taken and 200
    // ignored. There is no comparison with the old value, so this call can also lower the greatest
    // level.
    if (gameMode == 1 || level < 0 || level >= levelFileGreatestLevel())
        return;
    DoWhenGreatestLevelIncrease(level);
    userGreatestLevel = level;
    if (gameMode == 0 || questControllerVal <= 0)
        userCurrentLevel = level;
    publishLevels();
}

void SharedMembers::DoWhenGreatestLevelIncrease(int /*level*/) {
    if (!levelsDataLoaded && videoPaywallAdWatched_)
        SetVideoPaywallAdWatched(false);
}

void SharedMembers::SetUserCurrentLevel(int level) {
    if (isEventMode(gameMode) && questControllerVal != 0)
        return;
    userCurrentLevel = level;
    publishLevels();
}

namespace {

// Returns -1 for no result, and treats a stored 0 or negative value as none too, so callers need a
// single test.
int bestOrNone(const std::map<int, int>& values, int level) {
    auto it = values.find(level);
    return it == values.end() || it->second <= 0 ? -1 : it->second;
}

// A stored value above 0 gives way only to a greater one: 2 stars stay when 1 comes in and become
// 3 when 3 does. A stored 0 or negative is replaced by whatever arrives.
void keepBest(std::map<int, int>& values, int level, int value) {
    auto it = values.find(level);
    if (it == values.end() || it->second <= 0 || it->second < value)
        values[level] = value;
}

int olderLevelValue(const char* pattern, int level) {
    char key[48];
    std::snprintf(key, sizeof key, pattern, level);
    // A missing key gives -1, which keepBest lets any later positive result replace and bestOrNone
    // reports as no result.
    return store()->getIntegerForKey(key, -1);
}

}  // namespace

int SharedMembers::GetLevelsScores(int level) const {
    return bestOrNone(levelsScores, level);
}
int SharedMembers::GetLevelsStars(int level) const {
    return bestOrNone(levelsStars, level);
}

void SharedMembers::SetLevelsScores(int level, int score) {
    keepBest(levelsScores, level, score);
    // Scores alone move the greatest level; stars never do. The check gets the score just passed
    // in, not the best one kept.
    CheckForUserGreatestLevelUpdate(level, score);
}

void SharedMembers::SetLevelsStars(int level, int stars) {
    keepBest(levelsStars, level, stars);
}

void SharedMembers::SetLevelsScores(int level) {
    SetLevelsScores(level, olderLevelValue("score_level_%d", level));
}
void SharedMembers::SetLevelsStars(int level) {
    SetLevelsStars(level, olderLevelValue("stars_level_%d", level));
}

void SharedMembers::setDataForLevel(int level, int stars, int score, bool refresh) {
    FBUserDefault* results = FBUserDefault::getInstance();
    const std::string entry = LevelResultsText::formatEntry(level, stars, score);
    const std::string stored = results->getFirstLoadLevelStarsAndScores();
    // Entries are appended, not replaced, so a level can occur more than once in the text. The
    // setters that refreshFirstLoadData calls sort this out by keeping the best value.
    if (stored != entry)
        results->setFirstLoadLevelStarsAndScores(stored + entry);
    if (refresh)
        refreshFirstLoadData();
}

void SharedMembers::refreshFirstLoadData() {
    if (gameMode != 0)
        return;
    for (const LevelResultsText::Entry& entry :
         LevelResultsText::parse(FBUserDefault::getInstance()->getFirstLoadLevelStarsAndScores())) {
        if (entry.level < 0)
            continue;
        SetLevelsStars(entry.level, entry.stars);
        // Replaying the whole text each time is harmless, as weaker results change nothing. In
        // mode 0, starting from greatest level 0, positive scores for levels 0, 1 and 2 raise it
        // in turn to 1, 2 and 3.
        SetLevelsScores(entry.level, entry.score);
    }
}

int SharedMembers::getScoreForLevel(int /*level*/, const std::string& entry) {
    // The level argument is ignored and the first parsed entry answers, so pass the text of the
    // wanted level alone. Text without entries gives -1.
    const auto entries = LevelResultsText::parse(entry);
    return entries.empty() ? -1 : entries.front().score;
}

int SharedMembers::getStarsForLevel(int /*level*/, const std::string& entry) {
    const auto entries = LevelResultsText::parse(entry);
    return entries.empty() ? -1 : entries.front().stars;
}

void SharedMembers::CheckForUserGreatestLevelUpdate(int level, int score) {
    if (gameMode == 1)
        return;
    int greatest = isEventMode(gameMode) && questControllerVal > 0 ? 0 : userGreatestLevel;
    // A positive score opens the next level. In mode 0 with the greatest at 5, scoring on level 5
    // gives 6, while scoring on level 3 changes nothing.
    if (level < levelFileGreatestLevel() && score > 0 && level >= greatest)
        userGreatestLevel = level + 1;
    publishLevels();
}

// --- Played time ---------------------------------------------------------------------------------

std::string SharedMembers::storedDecimalText(const char* key, const char* olderIntKey) const {
    if (store()->hasKey(key))
        return store()->getStringForKey(key, "");
    if (!store()->hasKey(olderIntKey))
        return "";
    int older = store()->getIntegerForKey(olderIntKey, 0);
    std::string text = std::to_string(older < 0 ? 0 : older);
    // Converts an older integer to text once; from then on the text key wins. This write is not
    // flushed here, but if it were lost the older key would still be there to convert again.
    store()->setStringForKey(key, text);
    return text;
}

void SharedMembers::storeDecimalText(const char* key, uint64_t value) {
    save(key, std::to_string(value));
}

uint64_t SharedMembers::GetTotalPlayedTime() const {
    uint64_t total = 0;
    std::string text = storedDecimalText("total_played_time_str", "total_played_time");
    if (!text.empty() && !parseCount(text, total)) {
        ENG_LOGW("board", "played time \"%s\" is not a count; taken as 0", text.c_str());
        total = 0;
    }
    return total;
}

void SharedMembers::AddToTotalPlayedTime() {
    // The clock is read once, so the end of the counted span and the start of the next are the
    // same second, with nothing lost or counted twice.
    uint64_t now = nowSeconds();
    uint64_t sessionStart = now;
    std::string text = storedDecimalText("current_session_timestamp_str", "current_session_timestamp");
    // A session without a start (or with a start in the future) adds nothing.
    if (!parseCount(text, sessionStart) || sessionStart > now)
        sessionStart = now;
    // With total 100, start 1000 and now 1060, the total becomes 160 and the start 1060. A second
    // call within the same second adds 0, so callers may fold time in as often as they like.
    storeDecimalText("total_played_time_str", GetTotalPlayedTime() + (now - sessionStart));
    storeDecimalText("current_session_timestamp_str", now);
}

void SharedMembers::SaveCurrentTimestamp() {
    // Moves the session start without adding to the total, so the time since the previous start is
    // dropped.
    storeDecimalText("current_session_timestamp_str", nowSeconds());
}

void SharedMembers::ResetVideoPlayedTime() {
    // Time up to now must enter the total before the mark is taken, or it would count towards the
    // next video duration. The level timer works the same way with its own mark, so both can run
    // at once.
    AddToTotalPlayedTime();
    videoTimeMark_ = GetTotalPlayedTime();
}

int SharedMembers::VideoPlayedTime() {
    AddToTotalPlayedTime();
    return static_cast<int>(GetTotalPlayedTime() - videoTimeMark_);
}

void SharedMembers::ResetTimeSpentInLevel() {
    AddToTotalPlayedTime();
    levelTimeMark_ = GetTotalPlayedTime();
}

int SharedMembers::GetTimeSpentInLevel() {
    AddToTotalPlayedTime();
    return static_cast<int>(GetTotalPlayedTime() - levelTimeMark_);
}

// --- Version, rating, last result ----------------------------------------------------------------

bool SharedMembers::HandleLastUpdate(int versionCode) {
    int stored = store()->getIntegerForKey("last_version_code", 0);
    if (stored == versionCode)
        return false;
    save("last_version_code", versionCode);
    // True only when a different version was stored before. Going from none to 12 gives false, 12
    // to 13 true, and 13 again false, so the answer comes once per update and the caller must act
    // on it then.
    return stored != 0;
}

bool SharedMembers::NeedToShowRate() const {
    int64_t lastShow = store()->getIntegerForKey("last_rate_show", 0);
    // Signed arithmetic, so a stored time in the future gives a negative gap and holds the offer
    // back. A gap of 10799 is too short and 10800 is enough; a missing key reads as 0 and passes.
    if (static_cast<int64_t>(nowSeconds()) - lastShow < kRateOfferPause)
        return false;
    if (RoiOrOrg::getInstance()->getUserCountry() != _CODE_OF_STATE[0])
        return true;
    // "()Z" is the JNI signature for no arguments and a boolean result; it and both names must
    // match the Java method exactly. Only players whose country equals _CODE_OF_STATE[0] get this
    // far.
    bool remote = host::JniCall::callStaticBooleanMethod(
        "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge", "getRateUsPopupFromRemoteConfig",
        "()Z");
    LogManager::LogMessage("rate_us_config", std::string("rate_us_config : ") + (remote ? "TRUE" : "FALSE"));
    return remote;
}

void SharedMembers::SetLastShowRateToNow() {
    save("last_rate_show", static_cast<int>(nowSeconds()));
}

bool SharedMembers::GetDidLastWin() const {
    return store()->getBoolForKey("did_last_try_win", true);
}

void SharedMembers::SetDidLastWin(bool won) {
    // Skips the flush when nothing changes. The getter defaults to true, so on a fresh store a win
    // writes nothing and the first loss does.
    if (GetDidLastWin() == won)
        return;
    save("did_last_try_win", won);
}

// --- Remote values -------------------------------------------------------------------------------

void SharedMembers::setQuestControllerVal() {
    questControllerVal =
        SharedMethods::RemoteCount(RemoteConfigManager::getInstance()->getQuestActiveController());
}

namespace {

const char* experimentBoolKey(EAdsType type) {
    switch (type) {
        case ADS_TYPE_BANNER:
            return "ads_exp_banner_show";
        case ADS_TYPE_INTERSTITIAL:
            return "ads_exp_interstital_show";
        case ADS_TYPE_CROSS_PROMOTION:
            return "ads_exp_cp_show";
    }
    return "";
}

const char* experimentIntKey(EAdsType type) {
    switch (type) {
        case ADS_TYPE_BANNER:
            return "ads_exp_ads_level_start";
        case ADS_TYPE_INTERSTITIAL:
            return "ads_exp_interstital_frequency";
        case ADS_TYPE_CROSS_PROMOTION:
            return "ads_exp_cp_level_start";
    }
    return "";
}

}  // namespace

// The result tells whether an experiment text exists, not whether the key was found. Only on false
// should the caller use its own fallback.
bool SharedMembers::experimentValue(const char* key, int& value) const {
    std::string text = GameCenter::getRemoteConfig5rodEzer();
    if (text.empty())
        return false;
    // A text that is there answers for every key: a missing or unreadable value reads as 0.
    value = 0;
    const eng::JsonDocument root = eng::parseJson(text);
    if (!cJSON_IsObject(root.get())) {
        ENG_LOGW("board", "ads experiment text is not a JSON object");
    } else {
        // The item belongs to root and is valid only while root lives. A missing key gives null,
        // which both type tests below answer with false, leaving the 0.
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(root.get(), key);
        if (cJSON_IsBool(item)) {
            value = cJSON_IsTrue(item) ? 1 : 0;
        } else if (cJSON_IsNumber(item)) {
            value = item->valueint;
        }
    }
    return true;
}

bool SharedMembers::Get5rodEzerBoolValues(EAdsType type) const {
    int value = 0;
    // Without an experiment the answer is true; with one, a missing key means false. A text of
    // {"ads_exp_banner_show":true} gives 1 and so true.
    return !experimentValue(experimentBoolKey(type), value) || value != 0;
}

int SharedMembers::Get5rodEzerIntValues(EAdsType type) const {
    int value = 0;
    if (experimentValue(experimentIntKey(type), value))
        return value;
    return type == ADS_TYPE_INTERSTITIAL ? MonetizingRemoteConfig::getInstance()->getInterstitialCoolDown()
                                         : 0;
}

bool SharedMembers::CanShowBanner() const {
    // The start level is inclusive: with 10 configured, a player at 10 sees banners and one at 9
    // does not. Without an experiment the start is 0, which a greatest level of 0 already meets.
    return Get5rodEzerBoolValues(ADS_TYPE_BANNER) &&
           Get5rodEzerIntValues(ADS_TYPE_BANNER) <= factoryGreatestLevel(*this);
}

}  // namespace puzzle
