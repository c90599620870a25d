#include "engine/textures/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {
namespace {

// The decoders load on first use; loading them once up front keeps that out of concurrent decodes.
void loadDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

enum class Format { Png, Jpeg };

// What a picture's header says: its type and size. Read before any decoder sees the bytes, so
// only the two types asked for are decoded and a huge picture is refused without its pixels.
struct Header {
    Format format = Format::Png;
    uint32_t width = 0;
    uint32_t height = 0;
};

uint32_t bigEndian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// A PNG starts with its signature and then its IHDR chunk: length 13, type, width, height.
std::optional<Header> pngHeader(const uint8_t* data, size_t length) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length < 24 || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    if (std::memcmp(data + 12, "IHDR", 4) != 0)
        return Header{Format::Png, 0, 0};
    return Header{Format::Png, bigEndian(data + 16, 4), bigEndian(data + 20, 4)};
}

bool isFrameMarker(uint8_t marker) {
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// A JPEG starts with SOI; its size is in the first frame header, found by walking the segments.
std::optional<Header> jpegHeader(const uint8_t* data, size_t length) {
    if (length < 3 || data[0] != 0xff || data[1] != 0xd8 || data[2] != 0xff)
        return std::nullopt;
    size_t at = 2;
    while (at + 4 <= length) {
        if (data[at] != 0xff)
            break;
        const uint8_t marker = data[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda)
            break;  // the image ended or its data began: no frame
        const size_t segment = bigEndian(data + at + 2, 2);
        if (isFrameMarker(marker)) {
            if (segment < 7 || at + 2 + segment > length)
                break;
            return Header{Format::Jpeg, bigEndian(data + at + 7, 2), bigEndian(data + at + 5, 2)};
        }
        at += 2 + segment;
    }
    return Header{Format::Jpeg, 0, 0};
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
    std::optional<Header> header = pngHeader(data, length);
    if (!header)
        header = jpegHeader(data, length);
    if (!header) {
        ENG_LOGW("image", "%zu bytes are no PNG or JPEG image", length);
        return false;
    }
    const char* type = header->format == Format::Png ? "PNG" : "JPEG";
    if (header->width == 0 || header->height == 0) {
        ENG_LOGW("image", "%s of %zu bytes gives no size in its header", type, length);
        return false;
    }
    if (header->width > static_cast<uint32_t>(MAX_SIDE) || header->height > static_cast<uint32_t>(MAX_SIDE)) {
        ENG_LOGW("image", "%s of %ux%u pixels is larger than %dx%d; not decoded", type, header->width,
                 header->height, MAX_SIDE, MAX_SIDE);
        return false;
    }
    loadDecoders();
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(length));
    SDL_Surface* decoded = nullptr;
    if (source) {
        decoded = header->format == Format::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
        SDL_RWclose(source);
    }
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
        std::memcpy(pixels_.data() + rowBytes * static_cast<size_t>(y),
                    rows + static_cast<size_t>(rgba->pitch) * y, rowBytes);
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
    if (initWithImageData(bytes.data(), bytes.size()))
        return true;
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
