#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/Node.h"
#include "engine/textures/Texture2D.h"

namespace eng {

class Sprite;
// A width x height image drawn into on the CPU, starting transparent. Pixels are RGBA8, top row
// first, premultiplied by alpha like loaded textures, so the texture taken from it draws with a
// sprite's default blend function. As a node it shows the image at its content size (width x
// height points). Game thread.
class RenderTexture : public Node, public DrawableNode {
public:
    static constexpr int kMaxSide = 4096;

    // Autoreleased; null (logged) for a side <= 0 or > kMaxSide.
    static RenderTexture* create(int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // Draws the sprite's texture rect with the rect's centre on the image's centre, scaled,
    // rotated, skewed and flipped as the sprite is (its position is ignored), multiplied by its
    // displayed colour and opacity and blended by its blend function (premultiplied alpha, straight
    // alpha or additive; others draw as premultiplied). Texels are sampled nearest.
    void drawSpriteCentred(const Sprite& sprite);
    // Back to transparent.
    void clear();

    // The image as a texture of rect (0, 0, width, height), made on demand; the same texture until
    // the next draw or clear, retained by this node until then (retain it to keep it longer).
    Texture2D* getTexture() const;

    void appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const override;

private:
    RenderTexture(int width, int height);
    bool init() override;

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    unsigned serial_;
    mutable RefPtr<Texture2D> snapshot_;
};

}  // namespace eng
