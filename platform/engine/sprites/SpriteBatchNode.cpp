/*
 * Creates nodes that hold on to one texture, either given directly or loaded from a file through
 * TextureCache.
 */
#include "engine/sprites/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, int capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        ENG_LOGW("sprites", "sprite batch: no image '%s'", file.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int /*capacity*/) {
    // Both factories end up here, so a batch they return starts with a texture.
    if (!texture)
        return nullptr;
    SpriteBatchNode* batch = createWith(new SpriteBatchNode());
    batch->texture_.reset(texture);
    return batch;
}

}  // namespace eng
