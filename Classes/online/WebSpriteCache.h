#pragma once

#include <map>
#include <string>

namespace eng {
class Texture2D;
}

// The pictures WebSprite widgets have shown, by key (a social-network id or a URL), so a list
// scrolled back shows them without a request. At most kCapacity entries; a new key beyond that
// evicts the smallest key in byte order. Holds one reference on each texture it keeps.
//
// Ownership: one process-wide instance, made on first use and never destroyed. Game thread only.
class WebSpriteCache {
public:
    static constexpr size_t kCapacity = 10;

    static WebSpriteCache* getInstance();

    // The texture kept for `key`, or null; a lookup does not change what is evicted next.
    eng::Texture2D* get(const std::string& key) const;
    void put(const std::string& key, eng::Texture2D* texture);
    size_t size() const { return entries_.size(); }
    // Lets go of every texture (tests).
    void clear();

private:
    WebSpriteCache() = default;

    std::map<std::string, eng::Texture2D*> entries_;
};
