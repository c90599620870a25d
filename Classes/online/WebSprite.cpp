#include "online/WebSprite.h"

#include "engine/base/Log.h"
#include "engine/textures/TextureCache.h"

namespace {

constexpr size_t kMaxIdLength = 64;

bool idCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
}

}  // namespace

bool WebSprite::isValidFriendId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength)
        return false;
    for (char c : id)
        if (!idCharacter(c))
            return false;
    return true;
}

WebSprite* WebSprite::createWithFriendId(const std::string& id, const Loaded& loaded, const eng::Size& size) {
    if (!isValidFriendId(id)) {
        ENG_LOGW("online", "a friend id that is not of [0-9A-Za-z_-]{1,64} gets no picture (%zu characters)",
                 id.size());
        return nullptr;
    }
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(kDefaultPicture);
    WebSprite* sprite = texture ? createWith(new WebSprite()) : nullptr;
    if (!sprite) {
        ENG_LOGW("online", "the default friend picture %s is missing", kDefaultPicture);
        return nullptr;
    }
    sprite->setTexture(texture);
    sprite->friendId_ = id;
    const eng::Size own = sprite->getContentSize();
    if (own.width > 0 && own.height > 0)
        sprite->setScale(size.width / own.width, size.height / own.height);
    if (loaded)
        loaded(sprite);
    return sprite;
}

void WebSprite::replaceResourceWithFriendId(const std::string& id) {
    if (!isValidFriendId(id)) {
        ENG_LOGW("online", "a friend id that is not of [0-9A-Za-z_-]{1,64} gets no picture (%zu characters)",
                 id.size());
        return;
    }
    friendId_ = id;
}
