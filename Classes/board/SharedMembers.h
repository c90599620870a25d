#pragma once

#include <atomic>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>

namespace puzzle {

// The ads experiment that an ads-experiment value belongs to.
enum EAdsType { ADS_TYPE_BANNER = 0, ADS_TYPE_INTERSTITIAL = 1, ADS_TYPE_CROSS_PROMOTION = 2 };

// Hearts of the weekly events at most.
inline constexpr int CHALLENGE_MAX_ENERGY = 5;

// The high-tier country codes, in this order ("AU" is listed twice); the user segmentation tests
// a country against them.
inline constexpr const char* _CODE_OF_STATE[] = {
    "IN", "MY", "AU", "BH", "BE", "AT", "AD", "CA", "CY", "DK", "FI", "FR", "DE", "HK", "AU",
    "IS", "IE", "IL", "IT", "JP", "KR", "KW", "LI", "LU", "MO", "MC", "GR", "NL", "NZ", "NO",
    "OM", "PL", "PT", "QA", "SA", "SG", "ES", "SE", "CH", "AE", "UK", "US", "UM", "VG", "VI"};
inline constexpr int CODE_OF_STATE_COUNT = static_cast<int>(std::size(_CODE_OF_STATE));

// What the whole puzzle mode shares: the player's persisted state (read from the
// key-value settings store once, when the singleton is created, and written back by each setter,
// which also flushes the store), and run-time members that the scenes, the rules and the popups
// hand each other (plain public fields, never persisted).
//
// Ownership: a process-wide singleton created on first use and never destroyed by the game.
// Threading: game thread only.
class SharedMembers {
public:
    static SharedMembers* getInstance();
    // Forgets the singleton, so the next getInstance() reads the store again. For tests, which
    // reopen the store between cases; the game never calls it.
    static void destroyInstance();

    // --- Settings -------------------------------------------------------------------------------
    // "isSound": sound effects on. Switching off also mutes the ads' sound and stops every effect.
    bool GetIfSound() const { return isSound_; }
    void SetIfSound(bool on);
    // "isMusic": music on.
    bool GetIfMusic() const { return isMusic_; }
    void SetIfMusic(bool on);
    // "SoundVol": volume 0..1; 0 also mutes the ads' sound.
    float GetSoundVol() const { return soundVol_; }
    void SetSoundVol(float volume);

    // --- Weekly events ----------------------------------------------------------------------------
    // "challenge_curr_medal": Revovo Razuv medals won, 0-2 (3 after the last).
    int GetCurMedalOfRevovoRazuv() const { return curMedalOfRevovoRazuv_; }
    void SetCurMedalOfRevovoRazuv(int medal);
    // "challenge_curr_level": Revovo Razuv levels won within the current medal.
    int GetCurLevelOfRevovoRazuv() const { return curLevelOfRevovoRazuv_; }
    void SetCurLevelOfRevovoRazuv(int level);
    // "series_number": the series that chose the event level sets (0 until drawn).
    int GetSeriesNumberOfRevovoRazuv() const { return seriesNumberOfRevovoRazuv_; }
    void SetSeriesNumberOfRevovoRazuv(int series);
    // "challenge_curr_energy": hearts of both events (default CHALLENGE_MAX_ENERGY).
    int GetEnergyCountOfRevovoRazuv() const { return energyCountOfRevovoRazuv_; }
    void SetEnergyCountOfRevovoRazuv(int hearts);
    // "zavavi_rira_curr_level": Zavavi Rira levels won this week.
    int GetCurLevelOfZavaviRira() const { return curLevelOfZavaviRira_; }
    void SetCurLevelOfZavaviRira(int level);
    // The time of the last heart refill, whole seconds since the epoch; in memory (0 until set),
    // also stored under "energy_time_counter" on every 30th call of the setter.
    int64_t GetLastEnergyTime() const { return lastEnergyTime_; }
    void SetLastEnergyTime(int64_t seconds);

    // --- Level set and level cap ------------------------------------------------------------------
    // "bin_levels_type": the active main level set, 1 or 2. The setter stores only a change.
    int GetBinLevelsType() const { return binLevelsType_; }
    void SetBinLevelsType(int type);
    // "max_availbale_levels_from_cheats": the level cap set from the QA console.
    int GetMaxAvailbaleLevelsFromCheats() const { return maxAvailbaleLevelsFromCheats_; }
    void SetMaxAvailbaleLevelsFromCheats(int cap);

    // --- First-time flags -------------------------------------------------------------------------
    // "FTE": one character per tutorial index, '0' not seen. Negative indices are ignored.
    void SaveFTE(int index);
    bool GetFTE(int index) const;
    // "ELEMENTS_TUTORIAL_FTE": the same per element kind (EElementType).
    void SaveElementsTutorialFTE(int type);
    bool GetElementsTutorialFTE(int type) const;

    // --- Player -----------------------------------------------------------------------------------
    // "is_payer": the player bought something. The first purchase of a player outside the ROI and
    // HYB segments also records the greatest level and the level set with the segmentation and
    // makes the player HYB.
    void SetPayerTrue();
    bool GetPayer() const { return isPayer_; }
    bool GetIsPayer() const { return isPayer_; }
    // "NeedToCheckCampaign": the install campaign's answer is still to be applied.
    bool GetNeedToCheckCampaign() const { return needToCheckCampaign_; }
    void SetNeedToCheckCampaign(bool need);
    // "user_country": the country code, "NONE" when unknown.
    const std::string& GetUserCountryFromUserDefault() const { return userCountry_; }
    void SetUserCountryInUserDefault(const std::string& country);
    // "watched_video_counter": rewarded videos watched; 0 adds one, any other count replaces it.
    int GetWatchedVideoCounter() const { return watchedVideoCounter_; }
    void SetWatchedVideoCounter(int count);
    // "video_paywall_ad_watched": a video opened the level gate.
    bool GetVideoPaywallAdWatched() const { return videoPaywallAdWatched_; }
    void SetVideoPaywallAdWatched(bool watched);
    // "watched_comics", read and written on demand.
    bool GetIfWatchedComics() const;
    void SetIfWatchedComics(bool watched);
    // The attribution id, taken from the host when the singleton is created.
    const std::string& GetAppsflyerId() const { return appsflyerId_; }

    // --- Daily bonus ------------------------------------------------------------------------------
    // "daily_day": the day of the streak; "daily_time": the second of the last collection. The
    // two check operations only store and flush.
    int GetDailyBonusContinuityOfDays() const { return dailyDay_; }
    void checkIfToOpenDailyBonusContinuityOfDays(int day);
    int GetDailyBonusTimeFromLastCollection() const { return dailyTime_; }
    void checkIfToOpenDailyBonusTimeFromLastCollection(int seconds);
    int GetMinLevelForDailyBonus() const { return 5; }

    // --- Progress ---------------------------------------------------------------------------------
    // The greatest level passed; 0 in an event mode while the events are on.
    int GetUserGreatestLevel() const;
    // Nothing in the arcade mode, for a negative level or one not below the level file's count.
    // A change before the stored results are read clears the paywall-video flag. Also moves the
    // current level in the puzzle map (or while the events are off).
    void SetUserGreatestLevel(int level);
    // Only the paywall-video step of SetUserGreatestLevel.
    void DoWhenGreatestLevelIncrease(int level);
    int GetUserCurrentLevel() const { return userCurrentLevel; }
    // Nothing in an event mode while the quest controller is non-zero.
    void SetUserCurrentLevel(int level);
    // GetUserGreatestLevel and GetUserCurrentLevel as the progress setters last left them, for the
    // host's threads (any thread; 0 until the first change).
    static int publishedGreatestLevel() { return publishedGreatest_.load(); }
    static int publishedCurrentLevel() { return publishedCurrent_.load(); }
    // Best results per level index (level - 1): the value, or -1 when absent or not positive.
    int GetLevelsScores(int level) const;
    int GetLevelsStars(int level) const;
    // Keep the better value: a value is stored when the level has none above 0 or a smaller one.
    // A score also raises the greatest level when it is the first win of the newest level.
    void SetLevelsScores(int level, int score);
    void SetLevelsStars(int level, int stars);
    // The same with the value of the older per-level keys "score_level_%d" / "stars_level_%d".
    void SetLevelsScores(int level);
    void SetLevelsStars(int level);
    // Appends the entry "level_<level>_<stars>_<score>/" to the results string unless the string is
    // exactly that entry; with `refresh`, then replays the string into the best values.
    void setDataForLevel(int level, int stars, int score, bool refresh);
    // On the puzzle map, keeps the better stars and score of every entry of the results string.
    void refreshFirstLoadData();
    // The score (fourth field) or stars (third field) of one results entry, -1 when absent.
    static int getScoreForLevel(int level, const std::string& entry);
    static int getStarsForLevel(int level, const std::string& entry);
    // A positive score on level index `level` >= the greatest level (and below the level file's
    // count) makes the greatest level level + 1. Nothing in the arcade mode.
    void CheckForUserGreatestLevelUpdate(int level, int score);

    // --- Played time (whole seconds) --------------------------------------------------------------
    // "total_played_time_str" and "current_session_timestamp_str", decimal text; taken once from
    // the older int keys "total_played_time" and "current_session_timestamp" when absent.
    void AddToTotalPlayedTime();
    uint64_t GetTotalPlayedTime() const;
    void SaveCurrentTimestamp();
    // Marks of the total; each reading adds the running session first.
    void ResetVideoPlayedTime();
    int VideoPlayedTime();
    void ResetTimeSpentInLevel();
    int GetTimeSpentInLevel();

    // --- Version, rating, last result -------------------------------------------------------------
    // Stores a changed "last_version_code"; true when a non-zero stored code differed.
    bool HandleLastUpdate(int versionCode);
    // False within 10,800 s of "last_rate_show"; then true, except for players from the first
    // listed country, for whom the remote rate-us switch decides.
    bool NeedToShowRate() const;
    void SetLastShowRateToNow();
    // "did_last_try_win" (default true), written only on a change.
    bool GetDidLastWin() const;
    void SetDidLastWin(bool won);

    // --- Remote values ----------------------------------------------------------------------------
    // The quest controller: the remote quest-activation text read as an int (0 when not a number).
    void setQuestControllerVal();
    // Ads experiment values from the host's remote JSON text; with an empty text: shown, and for
    // the interstitial frequency the interstitial cool-down (0 for the other kinds).
    bool Get5rodEzerBoolValues(EAdsType type) const;
    int Get5rodEzerIntValues(EAdsType type) const;
    bool CanShowBanner() const;

    // --- Run-time counters with accessors ---------------------------------------------------------
    int getPayWallWatchedCounter() const { return payWallWatchedCounter_; }
    // Adds one paywall video to this session's count.
    void setPayWallWatchedCounter() { ++payWallWatchedCounter_; }
    bool GetIsComingFromChallenge() const { return isComingFromChallenge_; }
    void SetIsComingFromChallenge(bool coming) { isComingFromChallenge_ = coming; }
    bool GetIsSuperAimActive() const { return isSuperAimActive_; }
    void SetIsSuperAimActive(bool active) { isSuperAimActive_ = active; }

    // === Run-time members (not persisted) ==========================================================

    // Game mode: 0 puzzle map, 1 arcade, 2 Revovo Razuv, 3 Zavavi Rira, 4 classic.
    int gameMode = 0;
    // The remote quest controller (setQuestControllerVal); above 0 the weekly events are on and an
    // event level is being played in an event mode.
    int questControllerVal = 0;

    // Level progress: greatest level passed, current level, the stored results read.
    int userGreatestLevel = 0;
    int userCurrentLevel = 0;
    bool levelsDataLoaded = false;
    std::map<int, int> levelsScores;  // level index -> best score
    std::map<int, int> levelsStars;   // level index -> best stars
    // The level set active at the first purchase (0 until then).
    int binLevelsTypeAtFirstPurchase = 0;

    // Board geometry, set by the level scene. Pixels; cell centre x = boardLeftX + col x ballSize
    // (+ ballSize / 2 on odd rows), y = boardTopY - row x 0.85 x ballSize.
    double ballSize = 0.0;  // bubble diameter D
    int columnsCount = 11;
    float boardLeftX = 0.f;       // x of column 0's centre
    float boardRightX = 0.f;      // x limit of the last column
    double boardTopY = 0.0;       // y of row 0's centre
    int greatestRow = 0;          // one past the lowest row that holds a colour (the row count)
    int visibleRows = 9;          // the level's row count, at least 9
    double ballFrameScale = 0.0;  // ballSize over the plain bubble frame's width
    int fallingLineY = 0;         // y below which falling bubbles leave
    int mapTrailHeight = 0;       // unscaled height of the map's trail image

    // Aiming: the touch point (pixels), the cannon angle (degrees, 0 up, positive right), the
    // aim slope.
    float touchX = 0.f;
    float touchY = 0.f;
    float cannonAngle = 0.f;
    double aimSlope = 0.0;

    // Shot-path working values (bubbles node coordinates).
    float pathX = 0.f;  // the moving point
    float pathY = 0.f;
    double pathDx = 0.0;  // the step
    double pathDy = 0.0;
    int lastFreeRow = 0;
    int lastFreeCol = 0;
    float landingRow = 0.f;
    float landingCol = 0.f;
    float landingX = 0.f;  // the landing cell's centre
    float landingY = 0.f;
    float bounceX = 0.f;
    float bounceY = 0.f;
    bool wallHit = false;
    bool topHit = false;
    bool belowCannon = false;  // the path's end-of-grid flag
    bool turretStop = false;   // the shot entered a turret's range
    float turretCol = 0.f;
    float turretRow = 0.f;
    bool turretHit = false;
    int pathCounter1 = 0;
    int pathCounter2 = 0;

    // Turn and shot flags of the rules.
    int currentMoves = 0;
    int lastShotColor = 0;
    int shortShotSoundIndex = -1;  // reset to -1 by the end-of-turn check
    bool magicShotActive = false;
    bool popStarted = false;
    bool newTurn = false;
    bool randomiserActive = false;
    bool miniBombActive = false;
    bool questEnergyTaken = false;  // the event level's first shot took its heart

    // Bucket super booster.
    bool bucketBombLoaded = false;
    bool bucketAim = false;
    bool bucketBombInUse = false;
    bool bucketBombPending = false;
    bool bucketLocatorShown = false;

    // Boost switches of the level.
    bool superSwapActive = false;

    // Scene lifetime and flow.
    bool levelSceneClosed = false;  // the level scene has gone; late callbacks do nothing
    // The level scene whose set-up ran last (compared only, never used): a scene that replaces
    // another is set up before the old one goes, and the old one's going closes only itself.
    const void* openLevelScene = nullptr;
    bool mapLayerDestroyed = false;  // the map layer has gone; late callbacks do nothing
    bool gameEndHandled = false;     // the level's end was handled once
    bool appRunning = false;         // the app is in the foreground
    bool inLevel = false;
    bool replayLevel = false;
    bool nextLevel = false;
    bool levelStarted = false;  // the level's start popup has closed
    int levelToOpenOnMap = -1;  // the map opens the pre-level popup of this level + 1; -1 none
    int lastPlayedLevel = -1;   // written when the player leaves a level; -1 none
    int greatestLevelSnapshot = 0;
    int mapCloseCounter = 0;
    std::string currentScreenName = "PuzzleMap";

    // Start-up and foreground.
    bool isNewUser = false;
    bool isFirstStart = false;
    bool firstForeground = true;
    int64_t rateClickTime = 0;  // seconds since the epoch, 0 when none
    bool crossPromotionPending = false;

    // Popups.
    bool pausedForPopup = false;
    bool resumeAfterPopup = false;
    bool suppressPopupSwish = false;
    bool resumeSound = true;
    bool payWallVideoPlaying = false;
    bool updatePopupPending = false;

    // Video counts and marks of this run.
    int watchedVideosThisRun = 0;
    int levelEndPopupsThisRun = 0;  // the level's end popups, counted by the end popup's video offer

    // Texts.
    std::string challengeSetLetters;  // the event set letters, as "C,A,"
    std::string eventLevelPath;
    std::string campaignAnswer = "NO_ANSWER";
    std::string playerName = "Me";

    // Video-store values, fetched from the remote configuration or set by the QA console.
    std::string rvStoreSegment = "NONE";
    int rvStoreMinLevel = -1;
    int rvStoreBeginnerVideos = -1;
    int rvStoreShooterVideos = -1;
    int rvStoreSuperVideos = -1;
    int rvStoreActive = -1;

    // QA console fields.
    int qaLevel = 0;
    bool internetForWin = true;

private:
    SharedMembers();

    std::string storedDecimalText(const char* key, const char* olderIntKey) const;
    void storeDecimalText(const char* key, uint64_t value);
    static void saveFlag(std::string& flags, const char* key, int index);
    static bool readFlag(const std::string& flags, int index);
    // False when the host's ads-experiment text is empty; otherwise true with the value under
    // `key` (0 when missing or not a number).
    bool experimentValue(const char* key, int& value) const;

    // Copies the two levels for the host's threads.
    void publishLevels();
    static std::atomic<int> publishedGreatest_;
    static std::atomic<int> publishedCurrent_;

    bool isSound_;
    bool isMusic_;
    float soundVol_;
    int curMedalOfRevovoRazuv_;
    int curLevelOfRevovoRazuv_;
    int seriesNumberOfRevovoRazuv_;
    int energyCountOfRevovoRazuv_;
    int curLevelOfZavaviRira_;
    int binLevelsType_;
    int maxAvailbaleLevelsFromCheats_;
    std::string fte_;
    std::string elementsTutorialFte_;
    bool isPayer_;
    bool needToCheckCampaign_;
    std::string userCountry_;
    int watchedVideoCounter_;
    bool videoPaywallAdWatched_;
    int dailyDay_;
    int dailyTime_;
    std::string appsflyerId_;

    int64_t lastEnergyTime_ = 0;
    int energyTimeCalls_ = 0;
    uint64_t videoTimeMark_ = 0;
    uint64_t levelTimeMark_ = 0;
    int payWallWatchedCounter_ = 0;
    bool isComingFromChallenge_ = false;
    bool isSuperAimActive_ = false;
};

}  // namespace puzzle
