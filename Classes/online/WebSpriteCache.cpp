/*
 * Maps keys to textures, retaining a texture when it enters and releasing it when it is replaced,
 * evicted or cleared.
 */
#include "online/WebSpriteCache.h"

#include "engine/textures/Texture2D.h"

WebSpriteCache* WebSpriteCache::getInstance() {
    static WebSpriteCache* instance = new WebSpriteCache();
    return instance;
}

eng::Texture2D* WebSpriteCache::get(const std::string& key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
}

void WebSpriteCache::put(const std::string& key, eng::Texture2D* texture) {
    if (!texture)
        return;
    // Retained before the old entry is released: when the same texture is put again under its key,
    // releasing first could destroy it.
    texture->retain();
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second->release();
        it->second = texture;
        return;
    }
    if (entries_.size() >= kCapacity) {
        entries_.begin()->second->release();
        entries_.erase(entries_.begin());
    }
    entries_.emplace(key, texture);
}

void WebSpriteCache::clear() {
    for (auto& [key, texture] : entries_) texture->release();
    entries_.clear();
}
