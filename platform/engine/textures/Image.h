#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// A decoded picture: straight (not premultiplied) RGBA8 pixels, top row first. Made from PNG or
// JPEG bytes, or from a file. Made with `new` (count 1) and released by its owner; decoding
// touches no shared state, so an image may be made and filled on any thread, but counted only
// on the game thread.
class Image : public Ref {
public:
    // The most pixels a picture may have on either side; larger ones are refused from their header.
    static constexpr int MAX_SIDE = 8192;

    Image() = default;

    // Decodes `length` bytes of a PNG or JPEG (NUL bytes are ordinary data); the type is told by
    // the bytes' signature and no other type is decoded. False, with a logged line, when the bytes
    // are no PNG or JPEG, or one larger than MAX_SIDE on a side; the image is then left empty.
    bool initWithImageData(const uint8_t* data, size_t length);
    // Reads `path` through FileUtils (a name is resolved first) and decodes it. Game thread.
    bool initWithImageFile(const std::string& path);

    bool hasData() const { return !pixels_.empty(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // width * height * 4 bytes, R G B A each.
    const std::vector<uint8_t>& getData() const { return pixels_; }
    // The pixels with each colour multiplied by its alpha, as textures keep them.
    std::vector<uint8_t> premultipliedData() const;

private:
    void clear();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace eng
