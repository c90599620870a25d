/*
 * Checks the XXTEA helpers against fixed results, for the length of their output and for the way
 * back. The encrypted form carries the text's length in an extra word, which decryption uses to
 * detect bad input.
 */
#include "online/Xxtea.h"

#include <gtest/gtest.h>

#include "engine/codec/Base64.h"

namespace {

std::string encrypted(const std::string& text, const std::string& key) {
    const std::vector<uint8_t> bytes = xxtea_encrypt(text, key);
    return eng::Base64::encode(bytes.data(), bytes.size());
}

TEST(XxteaTest, MatchesTheLibraryForm) {
    struct Case {
        const char* text;
        const char* key;
        const char* base64;
    };
    // The 9 characters of `ann-token` fill three words and, with the length word, give 16 bytes.
    // The last case shows that a key shorter than 16 characters is accepted.
    for (const Case& c : {Case{"ann-token", "0123456789abcdef", "jUwFublV5mvcbim3Lp6syA=="},
                          Case{"abc", "0123456789abcdef", "pWjvkyg5xno="},
                          Case{"ann-token", "short", "fTm8j1ZFTfk48e522PLloA=="}}) {
        EXPECT_EQ(encrypted(c.text, c.key), c.base64) << c.text << " / " << c.key;
    }
}

TEST(XxteaTest, LengthIsWholeWordsPlusTheLengthWord) {
    // For n = 5 the text needs (5 + 3) / 4 = 2 words, and one more for the length makes 12 bytes.
    // Empty text is the exception and gives no bytes at all.
    for (size_t n : {1u, 3u, 4u, 5u, 16u, 17u})
        EXPECT_EQ(xxtea_encrypt(std::string(n, 'x'), "k").size(), 4 * ((n + 3) / 4 + 1)) << n;
    EXPECT_TRUE(xxtea_encrypt("", "k").empty());
}

TEST(XxteaTest, DecryptRoundTripsAndRefusesBadData) {
    const std::string key = "0123456789abcdef";
    // The lengths 1, 9 and 17 leave the last word partly filled, so the padding has to be cut off
    // again.
    for (const std::string text : {"a", "ann-token", "0123456789abcdef0"})
        EXPECT_EQ(xxtea_decrypt(xxtea_encrypt(text, key), key), text);

    std::vector<uint8_t> bytes = xxtea_encrypt("ann-token", key);
    EXPECT_FALSE(xxtea_decrypt(bytes, "another key 1234")) << "a wrong key gives a wrong length word";
    bytes.pop_back();
    EXPECT_FALSE(xxtea_decrypt(bytes, key)) << "not whole words";
    EXPECT_FALSE(xxtea_decrypt({1, 2, 3, 4}, key)) << "a single word";
}

}  // namespace
