#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/store/KeyValueBackend.h"

namespace eng {

// Keeps the entries in memory only; they are lost when the backend is destroyed. Used when the store
// file cannot be opened, so the game keeps running with settings that last for this run. Game thread.
class MemoryBackend : public KeyValueBackend {
public:
    // Always succeeds; the path is not used.
    bool open(const std::string& path) override;
    std::optional<std::string> get(const std::string& key) override;
    std::vector<std::pair<std::string, std::string>> getWithPrefix(const std::string& prefix) override;
    bool begin() override;
    bool put(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;
    bool commit() override;
    void rollback() override;

private:
    std::map<std::string, std::string> entries_;
    // The entries as they were at begin(), while a transaction is open.
    std::optional<std::map<std::string, std::string>> saved_;
};

}  // namespace eng
