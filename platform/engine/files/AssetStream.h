#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

// One open packaged file, read front to back. Owned by whoever opened it (a std::unique_ptr from
// AssetReader::open); the file is closed when the stream is destroyed. Game thread.
class AssetStream {
public:
    AssetStream() = default;
    AssetStream(const AssetStream&) = delete;
    AssetStream& operator=(const AssetStream&) = delete;
    virtual ~AssetStream() = default;

    // Copies up to `n` bytes into `buf` and returns how many were copied; 0 at the end of the file
    // (or on a read error, which is logged).
    virtual size_t read(void* buf, size_t n) = 0;
    // Length of the whole file in bytes, as it was when opened.
    virtual uint64_t size() const = 0;
};

}  // namespace eng
