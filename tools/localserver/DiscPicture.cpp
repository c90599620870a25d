/*
 * Draws a filled circle into raw RGBA rows, compresses them and wraps the result in the three
 * chunks a minimal PNG needs: header, image data and end. The colour comes from a hash of the user
 * id alone, so no state is kept and the same id and size give the same pixels.
 */
#include "DiscPicture.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "engine/codec/ZipUtils.h"

namespace localserver {
namespace {

// PNG stores its integers high byte first.
void putWord(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// One chunk: length, type, data, and the CRC of type and data.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putWord(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putWord(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                             static_cast<uInt>(typed.size()))));
}

}  // namespace

uint32_t DiscPicture::colourOf(const std::string& userId) {
    // FNV-1a, then a bright colour: each channel in 64..255.
    uint32_t hash = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended, which would change the hash
    // wherever char is signed.
    for (const char c : userId) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    // Scales a hash byte into the bright range: 0 gives 64, 128 gives 64 + 95 = 159, and 255 gives
    // 255.
    const auto channel = [hash](int shift) { return 64u + ((hash >> shift) & 0xffu) * 191u / 255u; };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

std::string DiscPicture::png(const std::string& userId, int size) {
    // The lower bound keeps the image from being empty, which PNG does not allow.
    const int side = std::clamp(size, 1, 512);
    const uint32_t colour = colourOf(userId);
    // Rows of RGBA pixels, each after its filter byte (0: none).
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(side) * (side * 4 + 1));
    const float centre = side / 2.f;
    const float radius = side / 2.f;
    for (int y = 0; y < side; ++y) {
        rows.push_back(0);
        for (int x = 0; x < side; ++x) {
            const float dx = x + 0.5f - centre;
            const float dy = y + 0.5f - centre;
            // Measured from the pixel's centre: at side 4 a corner pixel has 1.5² + 1.5² = 4.5,
            // above 4, and stays transparent, while at side 1 the single pixel is filled.
            const bool inside = dx * dx + dy * dy <= radius * radius;
            rows.push_back(inside ? static_cast<uint8_t>(colour >> 16) : 0);
            rows.push_back(inside ? static_cast<uint8_t>(colour >> 8) : 0);
            rows.push_back(inside ? static_cast<uint8_t>(colour) : 0);
            rows.push_back(inside ? 255 : 0);
        }
    }
    const std::vector<uint8_t> packed = eng::ZipUtils::compress(rows.data(), rows.size());

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    putWord(header, static_cast<uint32_t>(side));
    putWord(header, static_cast<uint32_t>(side));
    // The length is passed explicitly because the bytes include zeros, at which a plain C string
    // would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", std::string(packed.begin(), packed.end()));
    putChunk(out, "IEND", "");
    return out;
}

}  // namespace localserver
