#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Camera;

// The root of a screen. Its content size is the window's, its origin is its position whatever
// the anchor, and its first child is the default camera. Game thread.
class Scene : public Node {
public:
    static Scene* create();
    Camera* getDefaultCamera() const { return camera_; }

protected:
    Scene() = default;
    bool init() override;

private:
    Camera* camera_ = nullptr;
};

}  // namespace eng
