/*
 * Converts between bytes and Base64 text by packing three bytes, or four symbols, into one 24-bit
 * group. Encoding pads a short last group with "=". Decoding first strips white space, then checks
 * the length, counts the padding and unpacks the rest, giving up at the first bad character.
 */
#include "engine/codec/Base64.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64::encode(const uint8_t* data, size_t len) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((len + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= len; i += 3) {
        const uint32_t group = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    const size_t rest = len - i;
    if (rest > 0) {
        // The missing bytes count as zero bits. One byte 77 ("M") gives the values 19 and 16, so
        // "TQ=="; two bytes fill three symbols and need one "=".
        const uint32_t group = (uint32_t{data[i]} << 16) | (rest == 2 ? uint32_t{data[i + 1]} << 8 : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> Base64::decode(const std::string& text) {
    std::string symbols;
    symbols.reserve(text.size());
    for (const char c : text) {
        if (!isSpace(c))
            symbols += c;
    }
    // Checked before the padding is counted, so the data symbols of an unpadded text always end on
    // a full group. Empty text passes and decodes to no bytes.
    if (symbols.size() % 4 != 0) {
        ENG_LOGW("codec", "Base64 text of %zu characters is not whole groups of four", symbols.size());
        return std::nullopt;
    }
    // Only the last two places are looked at. An "=" anywhere else stays among the data symbols,
    // where valueOf gives -1 and the text is refused.
    size_t padding = 0;
    if (!symbols.empty() && symbols.back() == '=')
        ++padding;
    if (symbols.size() >= 2 && symbols[symbols.size() - 2] == '=')
        ++padding;

    std::vector<uint8_t> bytes;
    bytes.reserve(symbols.size() / 4 * 3);
    const size_t dataSymbols = symbols.size() - padding;
    uint32_t group = 0;
    for (size_t i = 0; i < dataSymbols; ++i) {
        const int value = valueOf(symbols[i]);
        if (value < 0) {
            // The position counts symbols after white space was removed, not characters of the
            // original text.
            ENG_LOGW("codec", "Base64 text has a bad character at %zu", i);
            return std::nullopt;
        }
        group = (group << 6) | static_cast<uint32_t>(value);
        if (i % 4 == 3) {
            // Each cast keeps the low 8 bits, which picks one byte out of the group.
            bytes.push_back(static_cast<uint8_t>(group >> 16));
            bytes.push_back(static_cast<uint8_t>(group >> 8));
            bytes.push_back(static_cast<uint8_t>(group));
            group = 0;
        }
    }
    // The last group: 2 symbols carry one byte, 3 carry two.
    if (padding == 2) {
        // Two symbols hold 12 bits, of which the low 4 are filler: "TQ==" gives 19 * 64 + 16 =
        // 1232, and 1232 >> 4 = 77.
        bytes.push_back(static_cast<uint8_t>(group >> 4));
    } else if (padding == 1) {
        // Three symbols hold 18 bits, of which the low 2 are filler, so the bytes start at bits 10
        // and 2.
        bytes.push_back(static_cast<uint8_t>(group >> 10));
        bytes.push_back(static_cast<uint8_t>(group >> 2));
    }
    return bytes;
}

}  // namespace eng
