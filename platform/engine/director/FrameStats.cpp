/*
 * Measures the work time from beginFrame to endFrame, sums it with the frame times over a window
 * of at least half a second, then writes the averages into a label. beginFrame has to run first in
 * a frame, since endFrame measures from the moment it stored.
 */
#include "engine/director/FrameStats.h"

#include <climits>
#include <cstdio>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace eng {

namespace {
constexpr float kRefreshSeconds = 0.5f;
}  // namespace

FrameStats::FrameStats() : label_(Label::createWithSystemFont("FPS -", "Arial", 20.f)) {
    label_->setAnchorPoint(Vec2(0.f, 0.f));
    label_->setColor(Color3B{255, 255, 255});
}

FrameStats::~FrameStats() {
    if (label_->getParent())
        label_->removeFromParentAndCleanup(true);
}

void FrameStats::beginFrame() {
    frameStart_ = std::chrono::steady_clock::now();
}

void FrameStats::endFrame(Scene* scene, float dt, size_t drawCommands) {
    workSeconds_ += std::chrono::duration<float>(std::chrono::steady_clock::now() - frameStart_).count();
    windowSeconds_ += dt;
    ++windowFrames_;
    if (windowSeconds_ >= kRefreshSeconds) {
        char text[96];
        // Thirty frames adding up to 0.5 s with 0.15 s of work print 60.0 and 5.00 ms; the draw
        // count is this call's value, not an average.
        std::snprintf(text, sizeof text, "FPS %.1f  %.2f ms  %zu draws", windowFrames_ / windowSeconds_,
                      1000.f * workSeconds_ / static_cast<float>(windowFrames_), drawCommands);
        label_->setString(text);
        windowSeconds_ = workSeconds_ = 0.f;
        windowFrames_ = 0;
    }
    if (scene && label_->getParent() != scene) {
        // Leaves the old scene without cleanup, because the same label goes on being used in the
        // new one.
        if (label_->getParent())
            label_->removeFromParentAndCleanup(false);
        scene->addChild(label_.get(), INT_MAX);
    }
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    label_->setPosition(origin.x + 4.f, origin.y + 4.f);
}

const std::string& FrameStats::getText() const {
    return label_->getString();
}

}  // namespace eng
