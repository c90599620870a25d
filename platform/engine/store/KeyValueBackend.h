#pragma once

#include <optional>
#include <string>

namespace eng {

// Where UserDefault keeps its entries: string keys to byte-string values. Writes are grouped by the
// caller as begin(), put()/remove()..., commit() (or rollback() after a failed write), so a stored
// state is always the one of a whole commit. Owned by UserDefault. Game thread.
class KeyValueBackend {
public:
    KeyValueBackend() = default;
    KeyValueBackend(const KeyValueBackend&) = delete;
    KeyValueBackend& operator=(const KeyValueBackend&) = delete;
    virtual ~KeyValueBackend() = default;

    // Opens (creating when needed) the store at `path`; false, logged, when it cannot be used.
    virtual bool open(const std::string& path) = 0;
    // The committed value of `key`, or nothing when it is absent or cannot be read.
    virtual std::optional<std::string> get(const std::string& key) = 0;
    virtual bool begin() = 0;
    virtual bool put(const std::string& key, const std::string& value) = 0;
    virtual bool remove(const std::string& key) = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;
};

}  // namespace eng
