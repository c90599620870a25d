#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

// One bone of a skeleton in its setup pose. Position is in the parent bone's space (the armature's
// for a root bone), in points; skews in degrees (see Armature for their meaning); `display` names
// the image shown on the bone: a sprite-frame name, else an image file ("" shows nothing).
struct BoneData {
    std::string name;
    std::string parent;  // "" for a root bone
    int z = 0;
    Vec2 position;
    float skewX = 0.f, skewY = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    std::string display;
};

// A skeleton: bones listed parents before children. Value type.
struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;
};

}  // namespace eng
