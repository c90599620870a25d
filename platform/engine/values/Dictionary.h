#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Refs under string keys, kept in the order the keys were first set. The dictionary retains every
// object it holds and releases it when it is replaced, removed, or the dictionary is destroyed.
// Do not set or remove while iterating. Game thread.
class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, Ref*>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // An empty autoreleased dictionary.
    static Dictionary* create();
    ~Dictionary() override;

    // Retains `object` under `key`. A key already present keeps its position and its old object
    // is released. A null object is refused (logged).
    void setObject(Ref* object, const std::string& key);
    // The object under `key`, not retained for the caller; null when the key is absent.
    Ref* objectForKey(const std::string& key) const;
    // Releases and removes the object under `key`; an absent key changes nothing.
    void removeObjectForKey(const std::string& key);
    size_t count() const { return entries_.size(); }
    // The keys in order.
    std::vector<std::string> allKeys() const;

    // Entries (key, object) in order.
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    Dictionary() = default;

    std::vector<Entry> entries_;
    // Key -> position in entries_.
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace eng
