#include "engine/textures/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {
namespace {

// The decoders load on first use; loading them once up front keeps that out of concurrent decodes.
void loadDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

void Image::clear() {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    clear();
    if (!data || length == 0 || length > static_cast<size_t>(std::numeric_limits<int>::max())) {
        ENG_LOGW("image", "no image bytes to decode (%zu bytes)", length);
        return false;
    }
    loadDecoders();
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(length));
    SDL_Surface* decoded = source ? IMG_Load_RW(source, 1) : nullptr;
    if (!decoded) {
        ENG_LOGW("image", "cannot decode %zu bytes: %s", length, SDL_GetError());
        return false;
    }
    // RGBA32 is R, G, B, A in memory order whatever the byte order of the machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        ENG_LOGW("image", "cannot convert a decoded image to RGBA: %s", SDL_GetError());
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    pixels_.resize(rowBytes * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    const auto* rows = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels_.data() + rowBytes * static_cast<size_t>(y), rows + static_cast<size_t>(rgba->pitch) * y, rowBytes);
    SDL_UnlockSurface(rgba);
    width_ = rgba->w;
    height_ = rgba->h;
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        ENG_LOGW("image", "nothing read from \"%s\"", path.c_str());
        clear();
        return false;
    }
    if (initWithImageData(bytes.data(), bytes.size())) return true;
    ENG_LOGW("image", "no PNG or JPEG image in \"%s\"", path.c_str());
    return false;
}

std::vector<uint8_t> Image::premultipliedData() const {
    std::vector<uint8_t> out = pixels_;
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned alpha = out[i + 3];
        for (size_t c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>((out[i + c] * alpha + 127u) / 255u);
    }
    return out;
}

}  // namespace eng
