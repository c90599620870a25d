#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFactory.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// How a drawn colour mixes with what is under it (OpenGL blend factors).
struct BlendFunc {
    unsigned src;
    unsigned dst;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }

    static const BlendFunc ALPHA_PREMULTIPLIED;      // one, one minus source alpha
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // source alpha, one minus source alpha
    static const BlendFunc ADDITIVE;                 // source alpha, one
};

// A node that shows a texture, or a rect of one. The content size is the rect's size. Retains its
// texture and frame. Game thread.
class Sprite : public SpriteFactory<Sprite, Node> {
public:
    // An empty sprite (no texture, zero size). The factories from a file, a frame name, a
    // texture or a frame are SpriteFactory's.
    static Sprite* create();
    using SpriteFactory<Sprite, Node>::create;
    // A sprite of the cached frame `name`, else of the image file `name`; null when neither
    // exists (the file's failure is logged).
    static Sprite* createFromFrameOrFile(const std::string& name);
    static constexpr SpriteKind kKind{"sprite", "sprite"};
    ~Sprite() override;

    // Replaces the texture and shows all of it.
    virtual void setTexture(Texture2D* texture);
    // The texture of `file` through the texture cache; a file that cannot be loaded leaves the
    // sprite as it was (logged).
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_; }
    // Shows `rect` (pixels, origin at the texture's top left) and takes its size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    // The frame on show, made on demand when the sprite was set up from a texture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

protected:
    Sprite() = default;
    bool init() override;

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    mutable SpriteFrame* frame_ = nullptr;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
