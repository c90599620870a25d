/*
 * Keeps entries in a sorted map and gives transactions by copying it: begin() saves a full copy,
 * writes change the live map directly, commit() drops the copy and rollback() puts it back.
 */
#include "engine/store/null/MemoryBackend.h"

namespace eng {

bool MemoryBackend::open(const std::string&) {
    return true;
}

std::optional<std::string> MemoryBackend::get(const std::string& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::pair<std::string, std::string>> MemoryBackend::getWithPrefix(const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> found;
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it)
        found.emplace_back(*it);
    return found;
}

bool MemoryBackend::begin() {
    saved_ = entries_;
    return true;
}

bool MemoryBackend::put(const std::string& key, const std::string& value) {
    entries_[key] = value;
    return true;
}

bool MemoryBackend::remove(const std::string& key) {
    entries_.erase(key);
    return true;
}

bool MemoryBackend::commit() {
    saved_.reset();
    return true;
}

void MemoryBackend::rollback() {
    if (saved_)
        entries_ = std::move(*saved_);
    // A moved-from optional still holds a value, so without this a second rollback() would
    // overwrite the entries with the moved-from map.
    saved_.reset();
}

}  // namespace eng
