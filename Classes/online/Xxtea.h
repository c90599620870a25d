#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// XXTEA (corrected Block TEA) in the byte form of the widely used xxtea library: the bytes are
// read as little-endian 32-bit words, zero-filled to a whole word, with the byte length appended
// as one more word; a key shorter than 16 bytes is zero-filled (longer: its first 16 bytes); the
// result is every word written back little-endian, 4 * (ceil(n / 4) + 1) bytes for n bytes.
// Stateless; any thread.

// The encrypted bytes of `data`; empty for empty data.
std::vector<uint8_t> xxtea_encrypt(const std::string& data, const std::string& key);

// The plain bytes, or nothing when `data` is not a whole number of words (at least two) or its
// stored length word does not fit the data.
std::optional<std::string> xxtea_decrypt(const std::vector<uint8_t>& data, const std::string& key);
