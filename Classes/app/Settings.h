#pragma once

namespace classic {

// How the player aims: 0 a crosshair, 1 laser dots, 2 no guide.
enum EAIM_METHOD : int {
    EAIM_CROSSHAIR = 0,
    EAIM_LASER_DOTS = 1,
    EAIM_NONE = 2,
};

// The player's drawing and aiming choices, kept in the settings store and read once per run:
// the aiming method ("puzzleModeAim", the one in force in every mode) and colour-blind mode
// ("ColorBlind"). One process-wide instance made on first use; game thread only.
class Settings {
public:
    // Made on first use, which reads the settings (a stored method outside 0..2 reads as 1).
    static Settings* getInstance();
    // Drops the instance so the next use reads the settings again (tests).
    static void destroyInstance();

    EAIM_METHOD GetAimingMethod() const { return PuzzleAimingMethod(); }
    EAIM_METHOD PuzzleAimingMethod() const { return puzzleAim_; }
    // Stores and persists a method other than the current one; the current one writes nothing,
    // and a value outside 0..2 is refused (logged).
    void SetAimingMethod(int method) { SetPuzzleAimingMethod(method); }
    void SetPuzzleAimingMethod(int method);

    bool GetColorblind() const { return colorblind_; }
    // Stores and persists a change; the current value writes nothing.
    void SetColorblind(bool on);

private:
    Settings();

    static Settings* shared;

    EAIM_METHOD puzzleAim_;
    bool colorblind_;
};

}  // namespace classic
