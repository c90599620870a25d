#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "boosts/BoostManager.h"
#include "engine/base/Ref.h"

class b2World;

namespace eng {
class Label;
class Menu;
class MenuItemSprite;
}  // namespace eng

class ErrorPopup;

namespace puzzle {

class ArcadeLevelLayer;
class Ball;
class BaseRezedosMode;
class BaseRezedosModeProtocol;
class BoardProtocol;

// The undo of the last shot in a level of the normal map: before every shot it keeps a copy of
// the board (every row down to the deepest that holds a bubble, with armour, countdowns, dolls and
// ropes), the cannon's three colours, the moves, the boosts' charge and the bucket counter; an undo
// paid with a rewarded video restarts the level scene, whose level builder rebuilds the board from
// that copy. It also owns the undo button under the cannon with its video tag and "X%d" badge.
//
// Process-wide singleton made on first use; the level scene's destruction clears the copy and
// destroys it. The layer, the scene protocol and the world are borrowed; the mode is held while
// the copy is. Copies are never in the scene. Game thread only.
class UndoManager {
public:
    enum BALL_TYPE { MY_BALL = 0, NEXT_BALL = 1, BOOST_BALL = 2 };
    enum ERROR_TYPE { ERROR_NO_INTERNET = 0, ERROR_NO_VIDEO = 1, ERROR_NOTHING_CHANGED = 2 };
    static constexpr float UNDO_BTN_SCALE = 0.09f;
    static constexpr float UNDO_BTN_POS_X = 0.4f;
    static constexpr float UNDO_BTN_POS_Y = 1.1f;
    // The rewarded video of an undo.
    static constexpr const char* kVideoZone = "undo_shoot_btn";
    static constexpr int kVideoType = 26;
    static constexpr int kVideoLayer = 3;

    static UndoManager* getInstance();
    static void destroyInstance();

    // Uses per level: the remote "getUndoFeatureAmount", or for a negative one the mode's coloured
    // rows / 10 rounded up (0 without a mode).
    static int UndoAmountFor(int remote, BaseRezedosMode* mode);

    // The level scene's set-up: reads the amount; with none, no button in this level. Otherwise
    // the button is built on `layer` (may be null: no button) and the level starts (below).
    void Init(ArcadeLevelLayer* layer, b2World* world, BaseRezedosMode* mode, int moves);
    // A restart without an undo: the level starts again with every undo back.
    void NewLevelStarted(b2World* world, BaseRezedosMode* mode, int moves);
    // Before every shot: the copy of the board, the cannon colours and the bucket counter.
    void SaveRezedosMapCopy(b2World* world, BaseRezedosMode* mode);
    // The cannon's three colours as they are now (also at the start of a swap).
    void SaveCannonBallsColors();
    // Releases every copy (the rows stay saved, empty) and zeroes the saved colours.
    void ClearRezedosMapCopy();

    // Moves left follow the scene unless an undo is pending, never above the max.
    void SetMovesLeft(int moves);
    // The level's move count (m >= 0): moves left become m while they are 0 or less.
    void SetMaxMoves(int moves);
    int GetMaxMoves() const { return maxMoves_; }
    int GetMovesLeft() const { return movesLeft_; }

    // An undo was paid for and the board is to be rebuilt from the saved copy.
    bool GetUndoBool() const { return undoPending_; }
    void SetUndoBool(bool pending) { undoPending_ = pending; }
    // Rebuilds the emptied `board` from the copy (looks, armour, countdowns, dolls, ropes), the
    // cannon colours, the moves (+ 1, for the shot taken back), the fired boost and the charges,
    // and the bucket; the pending undo is done.
    void SetLevelUsingUndoLogic(BoardProtocol* board);
    // The saved copy at a cell; null for an empty cell, and null (logged) for a row never saved.
    Ball* GetRezedoAtIndex(int row, int col) const;

    // The boosts' hooks: the button shows (and takes touches) only with `visible` and undos left;
    // the boost loaded on the cannon; a boost's charge is about to change (its value before is kept
    // unless an undo is pending).
    void SetUndoButtonVisiblity(bool visible);
    void UpdateLastNameAndTypeForUndo(Name name, Type type);
    void UpdateLastPercentageProgress(Name name);

    // The button: checks, then the "Sorry" popup or the rewarded video (granted at once with the
    // QA cheats on).
    void UndoBtnClicked();

    int GetUndoAmount() const { return amount_; }
    int GetUndosLeft() const { return undosLeft_; }
    bool GetSaved() const { return saved_; }
    bool GetUndoInProgress() const { return inProgress_; }
    int GetSavedCannonColor(BALL_TYPE ball) const { return cannonColours_[ball]; }
    void SetCannonBallsColor(BALL_TYPE ball, int colour) { cannonColours_[ball] = colour; }
    eng::Menu* GetUndoMenu() const { return menu_; }
    const std::string& GetBadgeText() const { return badgeText_; }
    // The message of an error type ("" above 2).
    static std::string ErrorMessage(int type);

private:
    UndoManager() = default;

    void startLevel(BaseRezedosMode* mode, int moves);
    void AddUndoButton();
    void buildUndoAmountGUI(eng::MenuItemSprite* button);
    void showUndosLeft();
    void ShowErrorPopUp(int type);
    void OnVideoCompleted();

    int cannonColours_[3] = {0, 0, 0};
    std::map<int, std::map<int, eng::RefPtr<Ball>>> savedBoard_;                   // row -> column -> copy
    std::vector<std::pair<std::pair<int, int>, std::string>> savedDolls_;          // cell, frame
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> savedRopes_;  // cell pairs
    int movesLeft_ = 0;
    int maxMoves_ = 0;
    bool undoPending_ = false;
    bool inProgress_ = false;
    bool saved_ = false;
    ArcadeLevelLayer* layer_ = nullptr;
    BaseRezedosModeProtocol* scene_ = nullptr;
    eng::RefPtr<BaseRezedosMode> mode_;
    eng::Menu* menu_ = nullptr;  // owned by the layer
    eng::MenuItemSprite* button_ = nullptr;
    ErrorPopup* errorPopup_ = nullptr;  // open error popup, owned by the scene graph
    Name lastName_ = NAME_NONE;
    Type lastType_ = TYPE_NONE;
    float bombCharge_ = 100.f;
    float fireballCharge_ = 100.f;
    eng::Label* badge_ = nullptr;  // owned by the button
    std::string badgeText_;
    int amount_ = 3;
    int undosLeft_ = 3;
    int savedBucketCounter_ = 0;
};

}  // namespace puzzle
