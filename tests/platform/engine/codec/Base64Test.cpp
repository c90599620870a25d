/*
 * Checks Base64 encoding and strict decoding, where white space is skipped and any other fault
 * gives nullopt and a warning under "codec". The helpers turn text into bytes and back into calls
 * on the codec, so cases can be written as plain strings.
 */
#include "engine/codec/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace eng {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string encodeText(const std::string& text) {
    return Base64::encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Base64Test, MatchesTheRfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(encodeText(plain), encoded) << plain;
        EXPECT_EQ(Base64::decode(encoded), bytesOf(plain)) << encoded;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    // Each length leaves a different remainder, and the bytes cover NUL, "+" and "/".
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    // 3 and 255 bytes fill whole groups of three, 1 and 256 leave one byte over, and 2 leaves two.
    for (size_t len : {size_t{1}, size_t{2}, size_t{3}, size_t{255}, size_t{256}}) {
        const std::vector<uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(len));
        const std::string text = Base64::encode(bytes.data(), bytes.size());
        // The output stays on one line even for 256 bytes, which give 344 symbols.
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(Base64::decode(text), bytes) << len;
    }
    // The bits 11111011 11111111 split into 62, 63 and 60, which are "+", "/" and "8"; one "="
    // fills the group.
    EXPECT_EQ(encodeText(std::string("\xfb\xff", 2)), "+/8=");
}

TEST(Base64Test, DecodeSkipsWhitespace) {
    EXPECT_EQ(Base64::decode("Zm9v\nYmFy\r\n"), bytesOf("foobar"));
    // White space may also split a group: without it this reads "Zm9vYmE=".
    EXPECT_EQ(Base64::decode(" Zm9v\tYm E= "), bytesOf("fooba"));
    // Text of white space alone is valid and gives no bytes, which differs from the nullopt of a
    // failure.
    EXPECT_EQ(Base64::decode("\n"), std::vector<uint8_t>{});
}

TEST(Base64Test, DecodeRejectsMalformedTextWithALogLine) {
    int warnings = 0;
    Log::setSink([&](LogLevel level, const std::string& module, const std::string&) {
        if (level == LogLevel::Warning && module == "codec")
            ++warnings;
    });
    const char* malformed[] = {
        "Zm9",       // not whole groups
        "Zm9vY",     // one symbol past a group
        "Zm9v!A==",  // not in the alphabet
        "Zm-v",      // the URL-safe alphabet is not this one
        "Zg==Zg==",  // padding before the end
        "Z===",      // too much padding
        "====",
    };
    for (const char* text : malformed) EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
    // The sink refers to the local counter, so it must be removed before the test returns.
    Log::setSink({});
    EXPECT_EQ(warnings, static_cast<int>(std::size(malformed)));
}

}  // namespace
}  // namespace eng
