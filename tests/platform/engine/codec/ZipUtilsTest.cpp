/*
 * Checks that compressed data survives a round trip and that damaged or oversized streams are
 * refused. Zlib streams come from the code under test, while gzip streams are made here with zlib
 * directly, because ZipUtils::inflate must accept both. Every refusal returns nullopt and logs one
 * warning, which CodecWarnings counts.
 */
#include "engine/codec/ZipUtils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace eng {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// A gzip stream (RFC 1952) of `bytes`, made by zlib's own gzip mode.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // format.
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY),
              Z_OK);
    // The buffer is large enough for the whole result, so a single deflate call with Z_FINISH can
    // complete the stream.
    std::vector<uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Inside this namespace the name hides zlib's global function of the same name, as does inflate
// below.
std::vector<uint8_t> compress(const std::vector<uint8_t>& bytes) {
    return ZipUtils::compress(bytes.data(), bytes.size());
}

std::optional<std::vector<uint8_t>> inflate(const std::vector<uint8_t>& bytes,
                                            size_t limit = ZipUtils::DEFAULT_MAX_INFLATED) {
    return ZipUtils::inflate(bytes.data(), bytes.size(), limit);
}

// Larger than one inflate chunk, so output is gathered over several rounds.
std::vector<uint8_t> sample() {
    std::vector<uint8_t> bytes;
    // The values repeat every 251 bytes, so the data compresses well without being one constant
    // run.
    for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<uint8_t>((i * 7) % 251));
    return bytes;
}

// Counts the warnings logged under "codec" while it exists.
class CodecWarnings {
public:
    CodecWarnings() {
        Log::setSink([this](LogLevel level, const std::string& module, const std::string&) {
            if (level == LogLevel::Warning && module == "codec")
                ++count_;
        });
    }
    // The sink points at this object, so it may not outlive it.
    ~CodecWarnings() { Log::setSink({}); }
    int count() const { return count_; }

private:
    int count_ = 0;
};

TEST(ZipUtilsTest, CompressMakesAZlibStreamThatInflatesBack) {
    const std::vector<uint8_t> inputs[] = {{}, bytesOf(std::string("\0a\0\0b\0", 6)), sample()};
    for (const auto& input : inputs) {
        const std::vector<uint8_t> stream = compress(input);
        // Stops the test here if the stream is too short, since the next checks read its first two
        // bytes.
        ASSERT_GE(stream.size(), 2u);
        // RFC 1950 header: deflate method, and a check value over the first two bytes.
        EXPECT_EQ(stream[0] & 0x0f, 8);
        // The bytes 0x78 0x9c, for example, make 30876, which is 31 times 996.
        EXPECT_EQ((stream[0] * 256 + stream[1]) % 31, 0);
        EXPECT_FALSE(ZipUtils::isGzip(stream.data(), stream.size()));
        EXPECT_EQ(inflate(stream), input) << input.size();
    }
}

TEST(ZipUtilsTest, InflatesGzipStreams) {
    for (const auto& input : {std::vector<uint8_t>{}, sample()}) {
        const std::vector<uint8_t> stream = gzip(input);
        EXPECT_TRUE(ZipUtils::isGzip(stream.data(), stream.size()));
        EXPECT_EQ(inflate(stream), input) << input.size();
    }
    // The first byte of the gzip mark alone is not enough to call a stream gzip.
    const uint8_t oneByte[] = {0x1f};
    EXPECT_FALSE(ZipUtils::isGzip(oneByte, 1));
}

TEST(ZipUtilsTest, RejectsDamagedStreamsWithALogLine) {
    const std::vector<uint8_t> zlibStream = compress(sample());
    const std::vector<uint8_t> gzipStream = gzip(sample());

    std::vector<uint8_t> wrongChecksum = zlibStream;
    // The last byte belongs to the checksum, so the data itself still inflates and only the
    // comparison at the end can catch this.
    wrongChecksum.back() ^= 0x01;
    std::vector<uint8_t> damagedData = gzipStream;
    damagedData[damagedData.size() / 2] ^= 0xff;
    std::vector<uint8_t> trailing = zlibStream;
    // The stream before the extra byte is complete and valid, yet leftover input must also be
    // refused.
    trailing.push_back(0);
    const std::vector<uint8_t> cases[] = {
        {},
        bytesOf("plain text, not compressed"),
        wrongChecksum,
        damagedData,
        std::vector<uint8_t>(zlibStream.begin(), zlibStream.end() - 1),      // truncated checksum
        std::vector<uint8_t>(gzipStream.begin(), gzipStream.begin() + 100),  // truncated data
        trailing,
    };
    CodecWarnings warnings;
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(inflate(cases[i]), std::nullopt) << "case " << i;
    EXPECT_EQ(warnings.count(), static_cast<int>(std::size(cases)));
}

TEST(ZipUtilsTest, InflateStopsAtTheSizeLimit) {
    const std::vector<uint8_t> zeros(1 << 20, 0);
    const std::vector<uint8_t> stream = compress(zeros);
    // Shows how little input can grow to a megabyte, which is why the limit applies to the output.
    ASSERT_LT(stream.size(), 2000u);

    CodecWarnings warnings;
    // The limit is inclusive: 1048575 is one byte too few, and 1048576 lets the whole result
    // through.
    EXPECT_EQ(inflate(stream, zeros.size() - 1), std::nullopt);
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(inflate(stream, zeros.size()), zeros);
}

}  // namespace
}  // namespace eng
