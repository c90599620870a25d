#pragma once

#include <string>

// The player's acquisition segment, stored as "seg_type_of_user".
enum UserStateType { NO_STATE = 0, ORG_LT = 1, ORG_HT = 2, ROI = 3, CPI = 4, HYB = 5 };

// The user segmentation: sorts the player by install campaign, country and payment, and chooses
// the level set from the segment.
//
// This body loads the stored segment and changes it on request; the campaign and country rules
// are added to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class RoiOrOrg {
public:
    static RoiOrOrg* getInstance();
    // Forgets the singleton (tests; the game never calls it).
    static void destroyInstance();

    // Loads the segment when it is not loaded yet.
    void Start();
    // The segment (UserStateType), loaded on first use.
    int GetTypeOfUser();
    // CPI, NO_STATE and ORG_LT are offered rewarded videos in place of some purchases.
    bool IsUserSegemetGoodForVideos();
    // A different segment is stored, flushed, reported to analytics ("setSegmentationType" with
    // its name) and chooses the level set: 1 for ORG_LT and CPI, 2 otherwise.
    void ChangeUserType(UserStateType type);
    // The segment's name: "NO_STATE", "ORG_LT", "ORG_HT", "ROI", "CPI", "HYB", else "BUG".
    static const char* GetStateOfUser(int type);

    // The stored country ("user_country") unless it is "NONE"; otherwise the host's answer.
    std::string getUserCountry() const;
    // True when `country` is one of the comma-separated items of `list` (spaces ignored); false
    // for an empty list.
    static bool IsRelevantCountry(std::string list, std::string country);

    // The greatest level reached at the player's first purchase (0 until set; memory only).
    void SetCurrentLevelWhenUserBecamePremium(int level) { levelWhenPaid_ = level; }
    int GetCurrentLevelWhenUserBecamePremium() const { return levelWhenPaid_; }

private:
    RoiOrOrg() = default;
    void loadIfNeeded();

    int segment_ = -1;  // -1 until loaded
    int levelWhenPaid_ = 0;
};
