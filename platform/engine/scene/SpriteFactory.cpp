/*
 * Looks up textures and frames in the shared caches for the sprite factories, turning a miss into
 * a log line and a null that the factories pass on to their caller.
 */
#include "engine/scene/SpriteFactory.h"

#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng::sprite_factory {

Texture2D* loadImage(const std::string& file, const SpriteKind& kind) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture)
        ENG_LOGW(kind.module, "no %s: image \"%s\" cannot be loaded", kind.name, file.c_str());
    return texture;
}

SpriteFrame* cachedFrame(const std::string& name, const SpriteKind& kind) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame)
        ENG_LOGW(kind.module, "no %s: frame \"%s\" is not cached", kind.name, name.c_str());
    return frame;
}

// Takes a reference because createWithTexture tests the pointer for null before it calls this.
Rect wholeTexture(const Texture2D& texture) {
    const Size size = texture.getContentSize();
    return Rect(0.f, 0.f, size.width, size.height);
}

}  // namespace eng::sprite_factory
