#pragma once

#include <cstddef>

namespace eng {

class Scene;

// Draws one frame of the scene graph. The director calls it once per frame with the running
// scene, after the frame's updates and scene change. Game thread.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void drawFrame(Scene* scene) = 0;
    // The draw commands of the last frame drawn (the frame-statistics display); 0 when unknown.
    virtual size_t getLastCommandCount() const { return 0; }
};

}  // namespace eng
