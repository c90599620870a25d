#pragma once

#include <string>

class BasePopUp;

namespace puzzle {
class ArcadeLevelLayer;
}

// One out-of-moves offer package.
struct OutOfMovesPackage {
    std::string price = "15";  // coins, as decimal text
    int shots = 5;
    int fireballs = 0;
    int bombs = 0;
    int panelKind = 1;
    std::string title;
    std::string line1;
    std::string line2;
    std::string amount1;
    std::string amount2;
};

// The escalating out-of-moves offer: the current step and its package.
//
// Interim body: step 1's package only; filling the popup, the video variant and the delivery of a
// package do nothing yet (the level scene's own offer of 5 moves and a fireball is used).
//
// Ownership: a process-wide singleton created on first use. Game thread only.
class OutOfMovesManager {
public:
    static OutOfMovesManager* getInstance();
    // Back to the first step.
    void resetData();
    void InitCorrectOutOfMovesPopup(BasePopUp* popup);
    // The popup's buy button becomes the video button.
    bool ChangePopupForCpiOrVidIsActive() const { return false; }
    void provideContent(puzzle::ArcadeLevelLayer* layer);
    void increaseOOMType();
    int getOOMType() const { return oomType_; }
    const OutOfMovesPackage& getOOMPackage() const { return package_; }

private:
    OutOfMovesManager() = default;
    OutOfMovesPackage package_;
    int oomType_ = 1;
};
