/*
 * Pairs a vector of entries, which keeps the order, with a hash map from key to vector position,
 * which makes lookups quick. Both must change together: a new key is appended at the position
 * recorded for it, and a removal shifts the later positions.
 */
#include "engine/values/Dictionary.h"

#include "engine/base/Log.h"

namespace eng {

Dictionary* Dictionary::create() {
    auto* dictionary = new Dictionary();
    dictionary->autorelease();
    return dictionary;
}

Dictionary::~Dictionary() {
    for (const Entry& entry : entries_) entry.second->release();
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        ENG_LOGW("values", "Dictionary: null object not set for key %s", key.c_str());
        return;
    }
    object->retain();
    // The current size is the position a new entry will get. For a known key try_emplace changes
    // nothing and returns the existing position.
    const auto [it, added] = index_.try_emplace(key, entries_.size());
    if (added) {
        entries_.emplace_back(key, object);
        return;
    }
    // Retained first, so replacing an object by itself never frees it.
    Ref*& held = entries_[it->second].second;
    held->release();
    held = object;
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end())
        return;
    const size_t position = it->second;
    Ref* object = entries_[position].second;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    index_.erase(it);
    // The erase moved later entries down by one. With a, b, c at 0, 1, 2, removing a leaves b at 0
    // and c at 1. This visits the whole index, so removal takes linear time.
    for (auto& [_, at] : index_) {
        if (at > position)
            --at;
    }
    object->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Entry& entry : entries_) keys.push_back(entry.first);
    return keys;
}

}  // namespace eng
