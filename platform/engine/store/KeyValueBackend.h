#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    // Every committed entry whose key starts with `prefix`, in key order, read at once (one query,
    // so reading a family of keys costs one round trip). Nothing on a read failure (logged).
    virtual std::vector<std::pair<std::string, std::string>> getWithPrefix(const std::string& prefix) = 0;
    virtual bool begin() = 0;
    virtual bool put(const std::string& key, const std::string& value) = 0;
    virtual bool remove(const std::string& key) = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;
};

}  // namespace eng
