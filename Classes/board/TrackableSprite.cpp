#include "board/TrackableSprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

TrackableSprite* TrackableSprite::create() {
    return createWith(new TrackableSprite());
}

TrackableSprite* TrackableSprite::create(const std::string& file) {
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file);
    if (!texture)
        ENG_LOGW("board", "no bubble sprite: image \"%s\" cannot be loaded", file.c_str());
    return createWithTexture(texture);
}

TrackableSprite* TrackableSprite::create(const std::string& file, const eng::Rect& rect) {
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file);
    if (!texture)
        ENG_LOGW("board", "no bubble sprite: image \"%s\" cannot be loaded", file.c_str());
    return createWithTexture(texture, rect);
}

TrackableSprite* TrackableSprite::createWithTexture(eng::Texture2D* texture) {
    if (!texture)
        return nullptr;
    const eng::Size size = texture->getContentSize();
    return createWithTexture(texture, eng::Rect(0.f, 0.f, size.width, size.height));
}

TrackableSprite* TrackableSprite::createWithTexture(eng::Texture2D* texture, const eng::Rect& rect) {
    if (!texture)
        return nullptr;
    TrackableSprite* sprite = create();
    sprite->setTexture(texture);
    sprite->setTextureRect(rect);
    return sprite;
}

TrackableSprite* TrackableSprite::createWithSpriteFrame(eng::SpriteFrame* frame) {
    if (!frame)
        return nullptr;
    TrackableSprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

TrackableSprite* TrackableSprite::createWithSpriteFrameName(const std::string& name) {
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame)
        ENG_LOGW("board", "no bubble sprite: frame \"%s\" is not cached", name.c_str());
    return createWithSpriteFrame(frame);
}

void TrackableSprite::AddTrackerNode(eng::Node* node) {
    if (!node)
        return;
    node->setPosition(getPosition());
    trackers_.push_back(node);
}

void TrackableSprite::DeleteTrackerNode(eng::Node* node) {
    auto found = std::find(trackers_.begin(), trackers_.end(), node);
    if (found != trackers_.end())
        trackers_.erase(found);
}

void TrackableSprite::SetUsePhysics(bool usePhysics) {
    usePhysics_ = usePhysics;
    setPosition(getPosition());
}
