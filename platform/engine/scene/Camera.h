#pragma once

#include "engine/scene/Node.h"

namespace eng {

// The default camera every scene holds as its first child. It draws nothing; it is there so the
// game's layer is the scene's second child, as the game expects.
class Camera : public Node {
public:
    static Camera* create();
};

}  // namespace eng
