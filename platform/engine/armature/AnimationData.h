#pragma once

#include <string>
#include <vector>

#include "engine/armature/BonePose.h"

namespace eng {

// A key frame of one bone: its pose at `frameIndex` and the curve (a TweenEasing code) that leads
// from it to the bone's next key frame.
struct FrameData {
    int frameIndex = 0;
    int tween = 0;
    BonePose pose;
};

// The key frames of one bone in one movement, in increasing frame index.
struct MovementBoneData {
    std::string bone;
    std::vector<FrameData> frames;
};

// One named animation of a skeleton. It lasts `frameCount` frames, played at 60 frames per second
// times `speed`; `durationTo` is the default blend, in frames, from the pose on show into its first
// frame; `loop` makes it repeat until stopped.
struct MovementData {
    std::string name;
    int frameCount = 0;
    float speed = 1.f;
    int durationTo = 0;
    bool loop = false;
    std::vector<MovementBoneData> bones;
};

// The movements of the skeleton of the same name. Value type.
struct AnimationData {
    std::string name;
    std::vector<MovementData> movements;

    // Null when there is no movement of that name.
    const MovementData* findMovement(const std::string& movement) const {
        for (const MovementData& m : movements) {
            if (m.name == movement)
                return &m;
        }
        return nullptr;
    }
};

}  // namespace eng
