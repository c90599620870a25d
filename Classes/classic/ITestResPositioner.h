#pragma once

#include "classic/IPositioner.h"

namespace classic {

// The classic positioner of every window size. W, H: visible width and height; D: the ball
// diameter of classic::SharedMembers; "fit width" is the uniform scale W / content width.
//
// GetBallWidth(fitHeight, bottom): k = 1.0 when the puzzle game-mode field is not 0, else 0.85;
// the width fit is window width / (k x columns + 2). With fitHeight, b is the y of `bottom` (the
// banner height without a node) and c = 2.0 (game mode not 0) or -1.3; the height fit
// (H - b) / (k x rows + c) is taken once it is no larger than the width fit; otherwise game mode
// not 0 takes the width fit, and game mode 0 adds a row to the shared row count and tries again.
// GetMenuButtonFontSize is W x 23 / 320.
//
// Reads the view's visible area when made (tests make one per window size). Game thread only.
class ITestResPositioner : public IPositioner {
public:
    ITestResPositioner() = default;

    void PositionHelloWorldSceneCloseButton(eng::Node* node) const override;
    void PositionMenuSky(eng::Node* node) const override;
    void PositionMenuGrey(eng::Node* node) const override;
    void PositionMenuSkyClouds(eng::Node* node) const override;
    void PositionMenuSkyClouds2(eng::Node* node) const override;
    void PositionMenuButtom(eng::Node* node) const override;
    void PositionMenuMiddle(eng::Node* node) const override;
    void PositionMenuBaloon(eng::Sprite* sprite, float scale) const override;
    void PositionMenuSpin1(eng::Node* node, eng::Node* ref) const override;
    void PositionMenuSpin2(eng::Node* node, eng::Node* ref) const override;
    float GetBallWidth(bool fitHeight, eng::Node* bottom) const override;
    void PositionLevelBackground(eng::Node* node) const override;
    void PositionLevelsTop(eng::Node* node) const override;
    void PositionLevelsBottom(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsInGameBottom(eng::Node* node) const override;
    void PositionLevelsCannonBack(eng::Node* node) const override;
    void PositionLevelsCannonFront(eng::Node* node) const override;
    void PositionLevelsCannonMiddle(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsGameBG(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsGoldTop(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsGoldBottom(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsTopVilon(eng::Node* node) const override;
    void PositionLevelsLeftBeam(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsRightBeam(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsBear(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsGirrafe(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsLifeBaloons(const std::vector<eng::Node*>& balloons, eng::Node* ref) const override;
    void PositionLevelsBoostMenu(eng::Menu* menu, eng::Node* ref, float padding) const override;
    void PositionLevelsBostsBack(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsRopes1(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsRopes2(eng::Node* node, eng::Node* ref) const override;
    void PositionTopLights(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsBostCell1(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsBostCell2(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsBostCell3(eng::Node* node, eng::Node* ref) const override;
    void PositionLevelsBostsDescTextCell(eng::Node* node, eng::Node* ref) const override;
    float GetMenuButtonFontSize() const override;
};

}  // namespace classic
