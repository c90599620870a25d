#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "engine/base/Ref.h"

namespace eng {

class Label;
class Scene;

// The frame-statistics display: frames per second, the frame's work time in milliseconds and the
// draw commands of the last frame drawn, in the bottom-left corner above everything else. The
// text is refreshed twice a second; the label moves to each new running scene.
//
// Ownership: the director owns it while the display is on; it holds its label. Game thread.
class FrameStats {
public:
    FrameStats();
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Start of a frame's work.
    void beginFrame();
    // After the frame's updates: counts the frame of `dt` seconds and keeps the label on `scene`.
    void endFrame(Scene* scene, float dt, size_t drawCommands);
    // The text shown (tests).
    const std::string& getText() const;

private:
    RefPtr<Label> label_;
    std::chrono::steady_clock::time_point frameStart_;
    float windowSeconds_ = 0.f;
    float workSeconds_ = 0.f;
    int windowFrames_ = 0;
};

}  // namespace eng
