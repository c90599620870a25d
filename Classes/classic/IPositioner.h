#pragma once

#include <vector>

namespace eng {
class Menu;
class Node;
class Sprite;
}  // namespace eng

namespace classic {

// The layout service of the classic screens: one operation per screen element that scales a
// node and places it by fractions of the visible screen or relative to a reference node, plus
// the ball diameter that fits the board on the screen. Each operation changes only the node it
// places; scales are applied before the placed node's bounding box is read. Kept apart from the
// puzzle screens' positioner (app/IPositioner).
//
// Units: points, positions in the parent's space. Ownership: getInstance() makes the one
// positioner on first use (an ITestResPositioner, for every window size) and keeps it in
// `positioner` for the run. Threading: game thread only.
class IPositioner {
public:
    virtual ~IPositioner() = default;

    static IPositioner* getInstance();

    virtual void PositionHelloWorldSceneCloseButton(eng::Node* node) const = 0;
    virtual void PositionMenuSky(eng::Node* node) const = 0;
    virtual void PositionMenuGrey(eng::Node* node) const = 0;
    virtual void PositionMenuSkyClouds(eng::Node* node) const = 0;
    virtual void PositionMenuSkyClouds2(eng::Node* node) const = 0;
    virtual void PositionMenuButtom(eng::Node* node) const = 0;
    virtual void PositionMenuMiddle(eng::Node* node) const = 0;
    virtual void PositionMenuBaloon(eng::Sprite* sprite, float scale) const = 0;
    virtual void PositionMenuSpin1(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionMenuSpin2(eng::Node* node, eng::Node* ref) const = 0;
    // The ball diameter D for the board (see ITestResPositioner); may add rows to the classic
    // shared row count.
    virtual float GetBallWidth(bool fitHeight, eng::Node* bottom) const = 0;
    virtual void PositionLevelBackground(eng::Node* node) const = 0;
    virtual void PositionLevelsTop(eng::Node* node) const = 0;
    virtual void PositionLevelsBottom(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsInGameBottom(eng::Node* node) const = 0;
    virtual void PositionLevelsCannonBack(eng::Node* node) const = 0;
    virtual void PositionLevelsCannonFront(eng::Node* node) const = 0;
    virtual void PositionLevelsCannonMiddle(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsGameBG(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsGoldTop(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsGoldBottom(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsTopVilon(eng::Node* node) const = 0;
    virtual void PositionLevelsLeftBeam(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsRightBeam(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsBear(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsGirrafe(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsLifeBaloons(const std::vector<eng::Node*>& balloons, eng::Node* ref) const = 0;
    virtual void PositionLevelsBoostMenu(eng::Menu* menu, eng::Node* ref, float padding) const = 0;
    virtual void PositionLevelsBostsBack(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsRopes1(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsRopes2(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionTopLights(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsBostCell1(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsBostCell2(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsBostCell3(eng::Node* node, eng::Node* ref) const = 0;
    virtual void PositionLevelsBostsDescTextCell(eng::Node* node, eng::Node* ref) const = 0;
    // Points.
    virtual float GetMenuButtonFontSize() const = 0;

protected:
    // Reads the director's visible origin and size now.
    IPositioner();

    float originX;
    float originY;
    float visibleWidth;
    float visibleHeight;

    static IPositioner* positioner;
};

}  // namespace classic
