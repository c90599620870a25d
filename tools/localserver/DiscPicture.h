#pragma once

#include <cstdint>
#include <string>

namespace localserver {

// A profile picture for the local server: a PNG of `size` x `size` RGBA pixels holding a disc in
// the user's own colour (picked from the id, so a user always looks the same) on a transparent
// ground. Stateless; any thread.
class DiscPicture {
public:
    // The PNG file's bytes; `size` is clamped to 1..512.
    static std::string png(const std::string& userId, int size);
    // The user's colour as 0xRRGGBB.
    static uint32_t colourOf(const std::string& userId);
};

}  // namespace localserver
