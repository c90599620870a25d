#pragma once

#include <string>

namespace eng {

class Sprite;
struct TextureData;

// Makes the sprite that shows a bone's image. Game thread.
class BoneDisplay {
public:
    // `image` is looked up as a sprite-frame name, else loaded as an image file through the texture
    // cache; `texture` (may be null) gives the pivot and, when no image is found, the size. An image
    // found nowhere is logged and leaves an empty sprite. Autoreleased.
    static Sprite* create(const std::string& image, const TextureData* texture);
};

}  // namespace eng
