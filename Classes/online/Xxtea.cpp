/*
 * Encrypts and decrypts byte strings by packing them into 32-bit words, running the block cipher
 * over the whole array in place and unpacking the result. Encryption appends the byte length as a
 * last word, and decryption uses that word both to cut off the padding and to reject data that
 * does not fit.
 */
#include "online/Xxtea.h"

#include <array>

namespace {

constexpr uint32_t kDelta = 0x9e3779b9;

using Key = std::array<uint32_t, 4>;

uint32_t mix(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const Key& key) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

Key keyWords(const std::string& key) {
    Key words{};
    for (size_t i = 0; i < key.size() && i < 16; ++i)
        words[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(key[i])) << (8 * (i % 4));
    return words;
}

std::vector<uint32_t> toWords(const uint8_t* bytes, size_t len) {
    std::vector<uint32_t> words((len + 3) / 4, 0);
    // Shifts build the words, so the result does not depend on the machine's byte order.
    for (size_t i = 0; i < len; ++i) words[i / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * (i % 4));
    return words;
}

std::vector<uint8_t> toBytes(const std::vector<uint32_t>& words, size_t len) {
    std::vector<uint8_t> bytes(len);
    for (size_t i = 0; i < len; ++i) bytes[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    return bytes;
}

void encryptWords(std::vector<uint32_t>& v, const Key& key) {
    // The index of the last word. The vector must not be empty, or the unsigned subtraction wraps;
    // both callers pass at least two words.
    const uint32_t n = static_cast<uint32_t>(v.size()) - 1;
    if (n < 1)
        return;
    uint32_t z = v[n], y = 0, sum = 0;
    // Short data gets more rounds: 2 words give 6 + 52 / 2 = 32, and 53 words or more give 6.
    for (uint32_t rounds = 6 + 52 / (n + 1); rounds > 0; --rounds) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = 0;
        for (; p < n; ++p) {
            y = v[p + 1];
            z = v[p] += mix(sum, y, z, p, e, key);
        }
        // The last word's next neighbour is the first one, already changed in this round; p equals
        // n here.
        y = v[0];
        z = v[n] += mix(sum, y, z, p, e, key);
    }
}

void decryptWords(std::vector<uint32_t>& v, const Key& key) {
    const uint32_t n = static_cast<uint32_t>(v.size()) - 1;
    if (n < 1)
        return;
    uint32_t z = 0, y = v[0];
    // Starts at the sum encryption ended with and steps back to zero, undoing the rounds in
    // reverse order.
    for (uint32_t sum = (6 + 52 / (n + 1)) * kDelta; sum != 0; sum -= kDelta) {
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = n;
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mix(sum, y, z, p, e, key);
        }
        z = v[n];
        y = v[0] -= mix(sum, y, z, p, e, key);
    }
}

}  // namespace

std::vector<uint8_t> xxtea_encrypt(const std::string& data, const std::string& key) {
    if (data.empty())
        return {};
    std::vector<uint32_t> words = toWords(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    words.push_back(static_cast<uint32_t>(data.size()));
    encryptWords(words, keyWords(key));
    return toBytes(words, words.size() * 4);
}

std::optional<std::string> xxtea_decrypt(const std::vector<uint8_t>& data, const std::string& key) {
    if (data.size() < 8 || data.size() % 4 != 0)
        return std::nullopt;
    std::vector<uint32_t> words = toWords(data.data(), data.size());
    decryptWords(words, keyWords(key));
    const size_t room = (words.size() - 1) * 4;
    const size_t length = words.back();
    // With two data words the room is 8, so lengths 5 to 8 pass, while 4 would have needed one
    // word only. A wrong key usually fails here.
    if (length > room || length + 3 < room)
        return std::nullopt;
    const std::vector<uint8_t> bytes = toBytes(words, length);
    return std::string(bytes.begin(), bytes.end());
}
