#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Texture2D;

// A rectangle of a texture (in pixels, origin at the texture's top left) shown by a sprite.
// Retains its texture. Game thread.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    Size getOriginalSize() const { return rect_.size; }
    // Two frames show the same thing when they have the same texture and rect.
    bool isSameAs(const SpriteFrame* other) const;
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;
    Rect rect_;
};

}  // namespace eng
