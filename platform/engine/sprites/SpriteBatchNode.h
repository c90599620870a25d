#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/textures/Texture2D.h"

namespace eng {

// A parent for sprites cut from one texture. It draws nothing itself: its sprite children draw
// as children of any node do, so it batches nothing and has no limit on children; the texture is
// kept (retained) for making those sprites. Game thread.
class SpriteBatchNode : public Node {
public:
    static constexpr int kDefaultCapacity = 29;

    // Autoreleased; null (logged) when the image cannot be loaded. `capacity` is a hint and unused.
    static SpriteBatchNode* create(const std::string& file, int capacity = kDefaultCapacity);
    // Null when `texture` is null.
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);

    Texture2D* getTexture() const { return texture_.get(); }

private:
    SpriteBatchNode() = default;

    RefPtr<Texture2D> texture_;
};

}  // namespace eng
