#pragma once

#include <string>

// The key-value store's entries as one JSON object, in the form a store preset (--store) reads:
// "true"/"false" as bools, whole and decimal numbers as numbers, anything else as a string.
// Game thread, once the run has ended.
class StoreDump {
public:
    // Writes every entry to `path` (replaced). False, with `error` saying why, when it cannot.
    static bool write(const std::string& path, std::string& error);
    // Whether `path` can be written (made empty when it did not exist), for the check before any
    // frame.
    static bool writable(const std::string& path);
};
