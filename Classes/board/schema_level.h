#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The 27-byte header of one level record of a level-set file, decoded into its packed bit fields
// (bit 0 = least significant bit of byte 0, multi-byte fields little-endian). Reserved fields the
// game does not interpret are kept as read, except bits 26-31 and the top two bits of byte 24,
// which the copy drops. A plain value; any thread.
struct schema_level {
    static constexpr size_t kSize = 27;

    uint8_t kind = 0;                // bits 0-3: 1 gives goal type 4, any other value goal type 1
    uint8_t halfColorPercent = 0;    // bits 4-10: coloured bubbles given a random second colour
    uint8_t slimePercent = 0;        // bits 11-17: coloured bubbles given slime at random
    uint8_t snowPercent = 0;         // bits 18-24: coloured bubbles given spreading ice at random
    bool royalRace = false;          // bit 25
    uint8_t colorMask = 0;           // bits 32-37: bit c - 1 set puts colour c in the level
    uint8_t reservedColorBits = 0;   // bits 38-39
    uint32_t star1 = 0;              // bytes 5-7: one-star score / 10 (24 bits)
    uint32_t star2 = 0;              // bytes 8-10: two-star score / 10
    uint32_t star3 = 0;              // bytes 11-13: three-star score / 10
    uint8_t moves = 0;               // byte 14
    uint8_t firstCannonColor = 0;    // byte 15 bits 0-2, 0 = not preset
    uint8_t secondCannonColor = 0;   // byte 15 bits 3-5, 0 = not preset
    uint8_t reservedCannonBits = 0;  // byte 15 bits 6-7
    uint64_t reserved16 = 0;         // bytes 16-23
    uint8_t reserved24 = 0;          // byte 24, low 6 bits
    uint16_t cellCount = 0;          // bytes 25-26

    // Decodes `bytes`, which holds kSize bytes.
    static schema_level fromBytes(const uint8_t* bytes);
    // Encodes into `bytes` (kSize bytes); each field is cut to its width.
    void toBytes(uint8_t* bytes) const;

    // The level goal type (4 or 1) that the kind selects.
    int goalType() const { return kind == 1 ? 4 : 1; }
    // The colours 1-6 the mask holds, ascending.
    std::vector<int> colors() const;

    bool operator==(const schema_level&) const = default;
};
