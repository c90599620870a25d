#pragma once

namespace eng {

class Scene;

// Draws one frame of the scene graph. The director calls it once per frame with the running
// scene, after the frame's updates and scene change. Game thread.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void drawFrame(Scene* scene) = 0;
};

}  // namespace eng
