/*
 * Converts between the packed bytes of a level header and its separate fields. Both directions
 * treat the first five bytes as one 40-bit number, because some fields cross byte borders, and
 * reach the rest by byte offset. The shifts in fromBytes and toBytes must match, or a header would
 * change on a round trip.
 */
#include "board/schema_level.h"

namespace {

// Starts at the last byte because each step shifts the earlier ones up: 0x34 0x12 gives 0x12, then
// 0x1234. A count above 8 would not fit the result.
uint64_t readLittle(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

void writeLittle(uint8_t* bytes, int count, uint64_t value) {
    for (int i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// The result is one byte, so width may be at most 8. For 0x325, first 4 and width 7 give 0x32,
// which is 50.
uint8_t bits(uint64_t value, int first, int width) {
    return static_cast<uint8_t>((value >> first) & ((1u << width) - 1));
}

}  // namespace

schema_level schema_level::fromBytes(const uint8_t* bytes) {
    schema_level header;
    const uint64_t flags = readLittle(bytes, 5);  // bits 0-39
    header.kind = bits(flags, 0, 4);
    header.halfColorPercent = bits(flags, 4, 7);
    header.slimePercent = bits(flags, 11, 7);
    header.snowPercent = bits(flags, 18, 7);
    header.royalRace = bits(flags, 25, 1) != 0;
    header.colorMask = bits(flags, 32, 6);
    header.reservedColorBits = bits(flags, 38, 2);
    header.star1 = static_cast<uint32_t>(readLittle(bytes + 5, 3));
    header.star2 = static_cast<uint32_t>(readLittle(bytes + 8, 3));
    header.star3 = static_cast<uint32_t>(readLittle(bytes + 11, 3));
    header.moves = bytes[14];
    header.firstCannonColor = bits(bytes[15], 0, 3);
    header.secondCannonColor = bits(bytes[15], 3, 3);
    header.reservedCannonBits = bits(bytes[15], 6, 2);
    header.reserved16 = readLittle(bytes + 16, 8);
    header.reserved24 = bits(bytes[24], 0, 6);
    header.cellCount = static_cast<uint16_t>(readLittle(bytes + 25, 2));
    return header;
}

void schema_level::toBytes(uint8_t* bytes) const {
    // Each field is cut before it is shifted, so a value that is too large cannot spill into its
    // neighbour: a percentage of 130 is stored as 2. The widening to 64 bits is needed for the
    // shifts by 32 and 38.
    const uint64_t flags = uint64_t{bits(kind, 0, 4)} | uint64_t{bits(halfColorPercent, 0, 7)} << 4 |
                           uint64_t{bits(slimePercent, 0, 7)} << 11 |
                           uint64_t{bits(snowPercent, 0, 7)} << 18 | uint64_t{royalRace} << 25 |
                           uint64_t{bits(colorMask, 0, 6)} << 32 |
                           uint64_t{bits(reservedColorBits, 0, 2)} << 38;
    writeLittle(bytes, 5, flags);
    writeLittle(bytes + 5, 3, star1 & 0xFFFFFF);
    writeLittle(bytes + 8, 3, star2 & 0xFFFFFF);
    writeLittle(bytes + 11, 3, star3 & 0xFFFFFF);
    bytes[14] = moves;
    bytes[15] = static_cast<uint8_t>(bits(firstCannonColor, 0, 3) | bits(secondCannonColor, 0, 3) << 3 |
                                     bits(reservedCannonBits, 0, 2) << 6);
    writeLittle(bytes + 16, 8, reserved16);
    bytes[24] = bits(reserved24, 0, 6);
    writeLittle(bytes + 25, 2, cellCount);
}

// A mask of binary 000101 gives 1 and 3; bits above the sixth are ignored.
std::vector<int> schema_level::colors() const {
    std::vector<int> list;
    for (int c = 1; c <= 6; ++c)
        if (colorMask & (1u << (c - 1)))
            list.push_back(c);
    return list;
}
