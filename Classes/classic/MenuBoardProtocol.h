#pragma once

namespace eng {
class Node;
}

// The classic in-game menu's aiming target, as the classic mode sees it: the marker that follows
// the finger while aiming. Borrowed by the mode. Game thread only.
class MenuBoardProtocol {
public:
    virtual ~MenuBoardProtocol() = default;
    virtual void SetTargetVisibility(const bool& visible) = 0;
    virtual bool GetTargetVisibility() = 0;
    // May be null.
    virtual eng::Node* GetTarget() = 0;
};
