#pragma once

#include <string>

// A tester's starting progress: the members of a JSON object written to the key-value store before
// the game starts, each typed as in JSON (true/false a bool, a whole number an integer, one beyond
// 32 bits a large integer, any other number a double, a string a string). Game thread, before the
// first frame.
class StorePreset {
public:
    // Writes every member of the file's object and flushes. False, with `error` saying why and
    // nothing written, when the file cannot be read, is no JSON object or holds a member of
    // another type (null, an array, an object).
    static bool apply(const std::string& path, std::string& error);
};
