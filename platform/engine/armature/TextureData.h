#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {

// The size and pivot of an image shown on bones, by image name. The pivot (0..1 of the size,
// from the bottom left) is the point of the image that sits on the bone's origin. Value type.
struct TextureData {
    std::string name;
    float width = 0.f;
    float height = 0.f;
    Vec2 anchor{0.5f, 0.5f};
};

}  // namespace eng
