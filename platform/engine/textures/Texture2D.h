#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// An image in memory: RGBA8 pixels, top row first, with the key it was loaded under (a file name
// or a caller's key). Immutable once made. Game thread.
class Texture2D : public Ref {
public:
    // Autoreleased; pixels must hold width * height * 4 bytes, or be empty for a texture that
    // only has a size.
    static Texture2D* create(int width, int height, std::vector<uint8_t> rgba, const std::string& key);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // In points (one point is one pixel).
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    const std::string& getKey() const { return key_; }

private:
    Texture2D() = default;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string key_;
};

}  // namespace eng
