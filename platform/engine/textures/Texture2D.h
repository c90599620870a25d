#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// An image in memory: RGBA8 pixels, top row first, with the key it was loaded under (a file name
// or a caller's key). Its size and key never change; its owner may redraw the pixels in place
// (a label's text), which bumps the version so that a back end keeping a copy reads them again.
// Game thread.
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
    // Swaps in `rgba` (width * height * 4 bytes; else refused, logged, and nothing changes): the
    // caller gets the old pixels back to draw the next picture into.
    void swapPixels(std::vector<uint8_t>& rgba);
    // Counts swapPixels calls: a back end that uploaded version v uploads again when it differs.
    unsigned getVersion() const { return version_; }

private:
    Texture2D() = default;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string key_;
    unsigned version_ = 0;
};

}  // namespace eng
