#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

// zlib compression for server payloads and stored blobs. Stateless; any thread.
class ZipUtils {
public:
    // The largest output inflate() gives by default, in bytes: a guard against a small stream that
    // expands into gigabytes.
    static constexpr size_t DEFAULT_MAX_INFLATED = size_t{64} << 20;

    // A zlib stream (RFC 1950: header, deflate data, Adler-32) of `len` bytes at `data`, at zlib's
    // default level. Empty only when zlib itself fails, which is logged under "codec".
    static std::vector<uint8_t> compress(const uint8_t* data, size_t len);

    // The bytes of one zlib or gzip stream (told apart by its header). Nothing, logged under "codec",
    // when the stream is corrupt, ends early, is followed by further bytes, or would inflate to more
    // than `maxInflated` bytes.
    static std::optional<std::vector<uint8_t>> inflate(const uint8_t* data, size_t len,
                                                       size_t maxInflated = DEFAULT_MAX_INFLATED);

    // Whether the bytes start with the gzip magic number (RFC 1952).
    static bool isGzip(const uint8_t* data, size_t len);
};

}  // namespace eng
