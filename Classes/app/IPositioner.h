#pragma once

namespace eng {
class Node;
}

// Knows the screen's usable area and derives sizes from it: the bubble diameter of a level and
// the font sizes of text buttons. The visible origin and size (points) are read from the
// director's view when the object is made and kept.
//
// Ownership: getInstance() makes one positioner on first use and keeps it for the run.
// Threading: game thread only.
class IPositioner {
public:
    virtual ~IPositioner() = default;

    // The game's positioner (an ITestResPositioner for every window size).
    static IPositioner* getInstance();

    // The bubble diameter in points. With `cannonBase` (the level scene's cannon base node) the
    // columns fill the window width unless the rows no longer fit between the top and the base,
    // and the shared row count follows (see ITestResPositioner). Without a node, the smaller of
    // the width-bound and the height-bound size under the banner.
    virtual double GetBallWidth(eng::Node* cannonBase) const = 0;
    // Points.
    virtual float GetComicsSkipFontSize() const = 0;
    virtual float GetMenuButtonFontSize() const = 0;

protected:
    IPositioner();

    float visibleOriginX;
    float visibleOriginY;
    float visibleWidth;
    float visibleHeight;

private:
    static IPositioner* positioner;
};
