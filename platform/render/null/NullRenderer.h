#pragma once

#include "engine/render/Renderer.h"

namespace eng {

// Draws nothing: tests and headless runs without screenshots. Counts the frames it was asked for.
class NullRenderer : public Renderer {
public:
    void drawFrame(Scene* scene) override;
    unsigned long long framesDrawn() const { return frames_; }

private:
    unsigned long long frames_ = 0;
};

}  // namespace eng
