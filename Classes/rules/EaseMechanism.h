#pragma once

class LevelInitializer;

namespace puzzle {

class BoardProtocol;

// The easing of the newest level of the normal map for a player who keeps losing it. Losses are
// counted in the settings store ("lost_levels_count", "last_ease_update_time" in seconds since the
// epoch, "curr_ease_level"); from the remote number of losses on, the next builds of that level are
// eased, by fewer colours or by the builder's easing edit, and the easing step grows by one for
// every 10 hours it stays in force. Four remote switches are read once per process, each after its
// crash-log line; remote integers are clamped to 0..1000.
//
// Process-wide singleton made on first use (destroyInstance for tests). Game thread only.
class EaseMechanism {
public:
    // Losses of the newest level that a purchase or an update counts as made.
    static constexpr int LOOSES_BEFORE_EASE = 5;
    // Seconds an easing step lasts before the next build raises it.
    static constexpr double kStepSeconds = 36000.0;

    static EaseMechanism* getInstance();
    static void destroyInstance();

    // A loss or a win of the normal map, with the level concerned; only the newest level counts.
    void ReportLose(int level);
    void ReportWin(int level);
    // Makes the newest level easy at once: the step at least `level`, the last change 10 hours
    // ago, the losses at LOOSES_BEFORE_EASE.
    void ForceEaseCurrentLevel(int level);
    // Builds `level` on `board`, eased first when in ease mode (null arguments do nothing).
    void SetLevel(LevelInitializer* level, BoardProtocol* board);
    // Active, the current level the newest one (greatest + 1) of the normal map, and at least the
    // remote number of losses counted.
    bool isEaseMode();
    bool isEaseMechanismBestColor() const { return bestColor_; }
    bool isEaseMechanismColorsDecreasing() const { return colorsDecreasing_; }
    bool isEaseMechanismActive();
    int getLoosesBeforeEase();

private:
    EaseMechanism() = default;
    void init();

    bool bestColor_ = false;
    bool colorsDecreasing_ = true;
    int active_ = -1;            // -1 not yet asked
    int loosesBeforeEase_ = -1;  // -1 not yet asked
};

}  // namespace puzzle
