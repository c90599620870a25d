/*
 * Picks a bone's image from the sprite-frame cache first and from a file second, and falls back to
 * an empty sprite so that a bone gets a node to pose even without an image.
 */
#include "engine/armature/BoneDisplay.h"

#include "engine/armature/TextureData.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace eng {

Sprite* BoneDisplay::create(const std::string& image, const TextureData* texture) {
    Sprite* sprite = nullptr;
    if (!image.empty()) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image)) {
            sprite = Sprite::createWithSpriteFrame(frame);
        } else if (FileUtils::getInstance()->isFileExist(image)) {
            sprite = Sprite::createWithTexture(TextureCache::getInstance()->addImage(image));
        }
        if (!sprite)
            ENG_LOGW("armature", "no sprite frame or image file \"%s\" for a bone", image.c_str());
    }
    // Also reached for an empty name, which is not logged. The texture's size stands in for the
    // absent image's size.
    if (!sprite) {
        sprite = Sprite::create();
        if (texture)
            sprite->setContentSize(Size(texture->width, texture->height));
    }
    // Without texture data the pivot is the image's centre.
    sprite->setAnchorPoint(texture ? texture->anchor : Vec2(0.5f, 0.5f));
    return sprite;
}

}  // namespace eng
