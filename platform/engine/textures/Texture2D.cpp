/*
 * Holds pixel bytes whose count must match the fixed size, checked both at creation and at each
 * later exchange of the pixels.
 */
#include "engine/textures/Texture2D.h"

#include "engine/base/Log.h"

namespace eng {

Texture2D* Texture2D::create(int width, int height, std::vector<uint8_t> rgba, const std::string& key) {
    if (width < 0 || height < 0) {
        ENG_LOGE("texture", "bad size %dx%d for \"%s\"", width, height, key.c_str());
        return nullptr;
    }
    // Widened before multiplying, so the product is not computed in int; 64x32 expects 8192 bytes.
    const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (!rgba.empty() && rgba.size() != expected) {
        ENG_LOGE("texture", "pixel data of \"%s\" is %zu bytes, expected %zu", key.c_str(), rgba.size(),
                 expected);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_ = std::move(rgba);
    texture->key_ = key;
    texture->autorelease();
    return texture;
}

void Texture2D::swapPixels(std::vector<uint8_t>& rgba) {
    const size_t expected = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    if (rgba.size() != expected) {
        ENG_LOGE("texture", "new pixels of \"%s\" are %zu bytes, expected %zu", key_.c_str(), rgba.size(),
                 expected);
        return;
    }
    // Exchanges the buffers without copying pixels. A texture created without pixels takes a full
    // buffer here and hands back an empty one, so the caller must size it again before drawing.
    pixels_.swap(rgba);
    ++version_;
}

}  // namespace eng
