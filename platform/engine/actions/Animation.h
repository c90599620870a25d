#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class SpriteFrame;

// The frames of a flip-book animation, shown one after another for a fixed time each, repeated a
// number of loops. Retains its frames; immutable once made. Game thread.
class Animation : public Ref {
public:
    // Autoreleased. Null frames are skipped (logged); a negative delay (seconds per frame) counts
    // as 0 and loops of 0 as 1.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);
    ~Animation() override;

    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    // Frames times delay times loops, in seconds.
    float getDuration() const;

private:
    Animation() = default;

    std::vector<SpriteFrame*> frames_;  // retained
    float delayPerUnit_ = 0.f;
    unsigned loops_ = 1;
};

}  // namespace eng
