/*
 * Compresses buffers in one call and inflates them piece by piece through a fixed chunk, so the
 * output grows only as data arrives and can be held to a limit. InflateStream owns the zlib state,
 * which lets inflate return early from any failure. An inflate succeeds only if the stream reaches
 * its end and uses up the whole input.
 */
#include "engine/codec/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

#include "engine/base/Log.h"

namespace eng {
namespace {

// Window bits that make zlib accept either a zlib or a gzip header.
constexpr int kAutoDetectWindowBits = MAX_WBITS + 32;

// Ends the inflate stream however the function returns.
class InflateStream {
public:
    InflateStream() { ok_ = inflateInit2(&stream_, kAutoDetectWindowBits) == Z_OK; }
    ~InflateStream() {
        // Only a stream that was set up may be ended.
        if (ok_)
            inflateEnd(&stream_);
    }
    // zlib's internal state is tied to this very z_stream, and a copy would end it a second time.
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    bool ok() const { return ok_; }
    z_stream* get() { return &stream_; }

private:
    // Zeroed before inflateInit2 runs, which makes zlib use its default allocator and see no input
    // yet.
    z_stream stream_{};
    bool ok_ = false;
};

}  // namespace

std::vector<uint8_t> ZipUtils::compress(const uint8_t* data, size_t len) {
    // The worst-case size, so the output buffer cannot be too small; compress2 then overwrites
    // `size` with the length really used, and the vector is cut to it.
    uLongf size = compressBound(len);
    std::vector<uint8_t> out(size);
    const int result = compress2(out.data(), &size, data, len, Z_DEFAULT_COMPRESSION);
    if (result != Z_OK) {
        ENG_LOGE("codec", "zlib could not compress %zu bytes (%d)", len, result);
        return {};
    }
    out.resize(size);
    return out;
}

std::optional<std::vector<uint8_t>> ZipUtils::inflate(const uint8_t* data, size_t len, size_t maxInflated) {
    InflateStream inflater;
    if (!inflater.ok()) {
        ENG_LOGE("codec", "zlib could not start inflating");
        return std::nullopt;
    }
    z_stream* stream = inflater.get();
    std::vector<uint8_t> out;
    std::array<uint8_t, 16384> chunk;
    size_t fed = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // zlib counts input in uInt, so a huge input goes in slices.
        if (stream->avail_in == 0 && fed < len) {
            const size_t slice = std::min<size_t>(len - fed, std::numeric_limits<uInt>::max());
            // zlib's input pointer is not const by default, but inflating does not write through
            // it.
            stream->next_in = const_cast<Bytef*>(data + fed);
            stream->avail_in = static_cast<uInt>(slice);
            fed += slice;
        }
        // The chunk is reused on each pass, so its bytes must be copied to `out` before the next
        // one.
        stream->next_out = chunk.data();
        stream->avail_out = static_cast<uInt>(chunk.size());
        // The leading :: selects zlib's function; without it the name would mean this method.
        result = ::inflate(stream, Z_NO_FLUSH);
        if (result == Z_BUF_ERROR) {
            // No progress was possible with the whole input given: the stream stops early.
            ENG_LOGW("codec", "Compressed data of %zu bytes ends before its stream does", len);
            return std::nullopt;
        }
        // Also taken when the stream asks for a preset dictionary, as none is ever supplied.
        if (result != Z_OK && result != Z_STREAM_END) {
            ENG_LOGW("codec", "Compressed data of %zu bytes is corrupt (%d)", len, result);
            return std::nullopt;
        }
        const size_t produced = chunk.size() - stream->avail_out;
        // `out` never grows past the limit, so the subtraction cannot wrap. With a limit of 20000
        // and 16384 bytes held, 3616 more are allowed; a pass that produces 4000 is refused before
        // it is copied.
        if (produced > maxInflated - out.size()) {
            ENG_LOGW("codec", "Compressed data inflates past the limit of %zu bytes", maxInflated);
            return std::nullopt;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));
    }
    // Counts input not yet fed plus input fed but not consumed: a 100-byte stream in 105 bytes
    // leaves avail_in at 5.
    if (stream->avail_in != 0 || fed < len) {
        ENG_LOGW("codec", "Compressed data has %zu bytes after its stream", len - fed + stream->avail_in);
        return std::nullopt;
    }
    return out;
}

bool ZipUtils::isGzip(const uint8_t* data, size_t len) {
    // The length test comes first, so shorter input is never read.
    return len >= 2 && data[0] == 0x1f && data[1] == 0x8b;
}

}  // namespace eng
