#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Base64 of RFC 4648 with the standard alphabet ("+", "/") and "=" padding. Stateless; any thread.
class Base64 {
public:
    // The text of `len` bytes at `data` (null is allowed when len is 0), in one line.
    static std::string encode(const uint8_t* data, size_t len);

    // The bytes of `text`. Spaces, tabs and line breaks anywhere are skipped; what is left must be
    // whole groups of four alphabet characters, with one or two "=" only at the very end. Anything
    // else is logged under "codec" and gives nothing.
    static std::optional<std::vector<uint8_t>> decode(const std::string& text);
};

}  // namespace eng
