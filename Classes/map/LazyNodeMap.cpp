/*
 * Manages one image sprite that is retained apart from being shown. Both the background load and
 * forceLoad end with the sprite attached under this node; releaseViewLoad detaches it but keeps
 * it, so a later forceLoad re-adds it without reading the file again.
 */
#include "map/LazyNodeMap.h"

#include "engine/scene/Sprite.h"
#include "engine/textures/TextureCache.h"

namespace puzzle {

LazyNodeMap* LazyNodeMap::create(const char* image) {
    return createWith(new LazyNodeMap(image ? image : ""));
}

bool LazyNodeMap::isLoaded() const {
    return sprite_.get() && sprite_->getParent();
}

bool LazyNodeMap::isCaching() const {
    return caching_ || isLoaded();
}

void LazyNodeMap::asyncLoad() {
    // A detached but retained sprite also stops here; forceLoad is what brings it back.
    if (caching_ || sprite_.get())
        return;
    caching_ = true;
    // The cache calls back on the game thread in a later frame; the node stays alive for it.
    eng::RefPtr<LazyNodeMap> self(this);
    eng::TextureCache::getInstance()->addImageAsync(
        image_, [self](eng::Texture2D* texture) { self->ImageLoaded(texture); });
}

void LazyNodeMap::ImageLoaded(eng::Texture2D* texture) {
    caching_ = false;
    // A forceLoad during the background load has already made the sprite, so the late texture is
    // dropped.
    if (sprite_.get() || !texture)
        return;
    sprite_.reset(eng::Sprite::createWithTexture(texture));
    forceLoad();
}

void LazyNodeMap::forceLoad() {
    if (!sprite_.get()) {
        eng::Sprite* sprite = eng::Sprite::create(image_);
        if (!sprite)
            return;
        sprite_.reset(sprite);
    }
    if (sprite_->getParent())
        return;
    sprite_->setAnchorPoint(eng::Vec2(0.f, 0.f));
    addChild(sprite_.get());
}

void LazyNodeMap::releaseLoad() {
    if (!sprite_.get())
        return;
    // Detach before the reset, which gives up this node's reference.
    sprite_->removeFromParentAndCleanup(true);
    sprite_.reset(nullptr);
}

void LazyNodeMap::TouchedEvent(const eng::Vec2& /*point*/) {}

void LazyNodeMap::releaseViewLoad() {
    if (isLoaded())
        sprite_->removeFromParentAndCleanup(false);
}

}  // namespace puzzle
