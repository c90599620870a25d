#pragma once

#include <string>

// The player's acquisition segment, stored as "seg_type_of_user".
enum UserStateType { NO_STATE = 0, ORG_LT = 1, ORG_HT = 2, ROI = 3, CPI = 4, HYB = 5 };

// The user segmentation: sorts the player by install campaign, country and payment, and chooses
// the level set from the segment (1 for ORG_LT and CPI, 2 otherwise). A non-paying ROI, ORG_LT or
// ORG_HT player becomes CPI at the first start more than ROI_USERS_GRACE_DAYS whole days after
// "roi_user_install_time" (seconds since the epoch of eng::Clock).
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only; the
// host's campaign callback only queues a copy of its text.
class RoiOrOrg {
public:
    static constexpr int ROI_USERS_GRACE_DAYS = 21;

    static RoiOrOrg* getInstance();
    // Forgets the singleton (tests; the game never calls it).
    static void destroyInstance();

    // Loads the segment and applies the start-of-run rules, once per run.
    void Start();
    // The segment (UserStateType), loaded on first use.
    int GetTypeOfUser();
    // CPI, NO_STATE and ORG_LT.
    bool IsUserCPI();
    bool IsUserSegemetGoodForVideos();
    bool IsUserROI();
    // The segment's name: "NO_STATE", "ORG_LT", "ORG_HT", "ROI", "CPI", "HYB", else "BUG".
    static const char* GetStateOfUser(int type);

    // A different segment is stored, flushed, reported to analytics and chooses the level set.
    void ChangeUserType(UserStateType type);
    // The same without touching the level set.
    void SetTypeOfUser(UserStateType type);
    // Hands the segment's name to the host's analytics.
    static void setSegmentationType(int type);

    // The stored country ("user_country") unless it is "NONE"; otherwise the host's answer.
    std::string getUserCountry() const;
    // True when `country` is one of the comma-separated items of `list` (blanks ignored); false
    // for an empty list.
    static bool IsRelevantCountry(std::string list, std::string country);
    // Sorts the player by country (`country` when `useGiven`, else the player's own); true when it
    // is one of the high-tier countries.
    bool ChangedTypeOfUserPerState(bool useGiven, const std::string& country);

    // The first decision for a new player: campaign, else country, else ORG_LT (or HYB).
    void DeterminIfUserIsROIorORG();
    // Applies the host's campaign answer once it has come.
    void UpdateStateFromCampaign();
    // The start-of-run rules on the loaded segment.
    void InitTypeOfUser();
    // Loads the segment (the legacy "type_of_user" first), then InitTypeOfUser.
    void SetType();

    void ROIUserSetInstallTime();
    // False without an install time; otherwise whether more than `days` whole days have passed.
    bool ROIUserGracePeriodOver(int days);
    // Counts a finished rewarded video.
    void UpdateCounterOfWatchedVideo();
    void PrintDetailsForQA();
    // The host's campaign name, on the game thread.
    static void OnCampaignName(const std::string& campaign);

    // The greatest level reached at the player's first purchase (0 until set; memory only).
    void SetCurrentLevelWhenUserBecamePremium(int level);
    int GetCurrentLevelWhenUserBecamePremium() const { return levelWhenPaid_; }

private:
    RoiOrOrg() = default;
    void loadIfNeeded();
    // Changes the segment (when different) and selects its level set (only when different).
    void becomes(UserStateType type);
    static void selectLevelSet(int type);
    int daysSinceInstall() const;

    int segment_ = -1;  // -1 until loaded
    int levelWhenPaid_ = 0;
};
