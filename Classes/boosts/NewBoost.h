#pragma once

#include <optional>
#include <string>

// The boost kinds.
enum Name : int { NAME_NONE = 0, NAME_BOMB = 1, NAME_FIREBALL = 2 };

// A boost's availability: none, for this level only, owned. 3 is accepted wherever an owned count
// is meant and behaves as owned.
enum Type : int { TYPE_NONE = 0, TYPE_LEVEL = 1, TYPE_OWNED = 2, TYPE_OWNED_TOO = 3 };

// One boost kind's counts: owned (kept across levels and restarts in the settings key
// "%d_boost" as the JSON text {"count":n}), for this level only, and granted for the next level
// only (moved into this level's count when a level starts). Also the kind's lantern tutorial flag
// ("pressed_on_bomb_lantern" / "pressed_on_fireball_lantern"), its uses in this level, whether it
// was earned by play in this level and its ring's progress (0-100).
//
// A plain record owned by the boost manager. Game thread only.
class NewBoost {
public:
    explicit NewBoost(Name name);

    // Counts and flags zero, then the owned count and the tutorial flag read from the store; the
    // next level's grant becomes this level's.
    void init();
    // Reads the owned count from the store: a missing, empty or unparsable value, or one without
    // "count", leaves it unchanged.
    void InitCountOfRevertBoost();
    // Adds `n` to the owned count, then writes the key and flushes the store.
    void SetCountOfRevertBoost(int n);
    // Owned types (2, 3): the owned count grows by `n` and is written. Other types: this level's
    // count (or, with `forNextLevel`, the next level's) grows by `n`; a negative `n` clears the
    // earned-by-play flag. The type is derived afresh.
    void increaseOrDecreaseCount(int type, int n, bool forNextLevel);
    // A level starts: the next level's grant becomes this level's count (else 0).
    void ResetUnRevertBoost();
    // The owned count is 0 in memory only (the key keeps its value).
    void ResetRevertBoost();

    // 1 with a level count, else 2 with an owned count, else 0.
    void UpdateType();
    Type GetType() const { return type_; }
    Name GetName() const { return name_; }
    int GetCountOfRevertBoost() const { return owned_; }
    int GetCountOfUnrevertBoost() const { return level_; }
    int GetPendingLevelCount() const { return pending_; }
    bool IsUnrevertBoostActive() const { return level_ > 0; }
    bool GetHadEarnedBoostByPlaying() const { return earnedByPlaying_; }
    void SetHadEarnedBoostByPlaying(bool earned) { earnedByPlaying_ = earned; }
    bool GetShouldUpdateCount() const { return shouldUpdate_; }
    void SetShouldUpdateCount(bool update) { shouldUpdate_ = update; }
    int GetNumberOfBoostUseInCurrentLevel() const { return usesThisLevel_; }
    void IncreaseOrDecreaseBoostUseInCurrentLevel(int n) { usesThisLevel_ += n; }
    void ResetBoostUseInCurrentLevel() { usesThisLevel_ = 0; }

    // Tells the undo manager the ring's progress is about to change, then stores `progress`.
    void SetTimerProgress(float progress);
    float GetTimerProgress() const { return timerProgress_; }

    void InitTutorial();
    bool GetTutorialShown() const { return tutorialShown_; }
    // Shown, and the key written (not flushed).
    void SetTutorialShown();
    // A level-only boost whose tutorial was not shown.
    bool IsTutorialActive() const { return level_ > 0 && !tutorialShown_; }

    // The settings key of the owned count ("1_boost", "2_boost").
    static std::string KeyFor(Name name);
    // The owned count in `text` ({"count":n}); none for an empty or unparsable text or one
    // without a numeric "count".
    static std::optional<int> CountFromText(const std::string& text);

private:
    void writeOwnedCount() const;
    const char* tutorialKey() const;

    bool shouldUpdate_ = false;
    bool tutorialShown_ = false;
    bool earnedByPlaying_ = false;
    int owned_ = 0;
    int level_ = 0;
    int pending_ = 0;
    Name name_;
    Type type_ = TYPE_NONE;
    int usesThisLevel_ = 0;
    float timerProgress_ = 0.f;
};
