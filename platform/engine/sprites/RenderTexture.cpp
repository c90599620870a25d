/*
 * Draws sprites into a pixel buffer on the CPU and shows the result as a textured quad.
 * drawSpriteCentred and clear change the buffer and then drop the cached snapshot texture;
 * getTexture rebuilds it from the buffer when next asked, which includes each draw of the node.
 * Code that writes pixels must drop the snapshot too, or the old image stays on show.
 */
#include "engine/sprites/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/ColorModulate.h"
#include "engine/textures/Texture2D.h"

namespace eng {
namespace {

// Gives each render texture its own number for the name of its snapshot; later snapshots of the
// same node reuse that name.
unsigned g_nextSerial = 1;

// Blends the tinted texel over `dst` in place. Colour follows the blend function: the source
// factor is its alpha for straight-alpha and additive blends, else one (premultiplied); the
// destination factor is one when additive, else one minus the source alpha. Alpha composes "over"
// (adds, when additive), so the image stays premultiplied.
void blendPixel(uint8_t* dst, const Color4B& texel, const Color4B& tint, const BlendFunc& blend) {
    const Color4B src = modulate(texel, tint);
    const float srcAlpha = src.a / 255.f;
    const bool straight = blend.src == BlendFunc::ALPHA_NON_PREMULTIPLIED.src;
    const bool additive = blend.dst == BlendFunc::ADDITIVE.dst;
    const float srcFactor = straight ? srcAlpha : 1.f;
    const float dstFactor = additive ? 1.f : 1.f - srcAlpha;
    const uint8_t channels[3] = {src.r, src.g, src.b};
    for (int c = 0; c < 3; ++c) {
        // Premultiplied half red (128, alpha 128) over a destination red of 255 gives 128 + 127 =
        // 255.
        const float value = channels[c] * srcFactor + dst[c] * dstFactor;
        // Capped before the rounding 0.5 is added, so the largest value cast is 255.5, which still
        // fits a byte as 255.
        dst[c] = static_cast<uint8_t>(std::min(value, 255.f) + 0.5f);
    }
    // The source alpha is not scaled by srcFactor, even for straight alpha: 128 over 128 gives 128
    // + 63.75, stored as 192.
    const float alpha = src.a + dst[3] * (additive ? 1.f : 1.f - srcAlpha);
    dst[3] = static_cast<uint8_t>(std::min(alpha, 255.f) + 0.5f);
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    // Checked before construction, which allocates the buffer: the largest, 4096 x 4096 x 4 bytes,
    // is 64 MiB.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        ENG_LOGW("sprites", "render texture: bad size %dx%d", width, height);
        return nullptr;
    }
    return createWith(new RenderTexture(width, height));
}

RenderTexture::RenderTexture(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height * 4, 0),
      serial_(g_nextSerial++) {}

bool RenderTexture::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(static_cast<float>(width_), static_cast<float>(height_)));
    return true;
}

void RenderTexture::clear() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    snapshot_.reset(nullptr);
}

// Walks the image's pixels and maps each back into the sprite, rather than pushing texels forward,
// so an enlarged or rotated sprite leaves no holes.
void RenderTexture::drawSpriteCentred(const Sprite& sprite) {
    const Texture2D* texture = sprite.getTexture();
    const Rect& rect = sprite.getTextureRect();
    if (!texture || texture->getPixels().empty() || rect.size.width <= 0.f || rect.size.height <= 0.f) {
        ENG_LOGD("sprites", "render texture: a sprite without pixels draws nothing");
        return;
    }
    // Image points to the sprite's node space: undo the centring, then the sprite's own linear part.
    AffineTransform linear = sprite.getNodeToParentTransform();
    linear.tx = linear.ty = 0.f;
    // A nearly zero determinant (a scale of 0 on one axis, say) has no usable inverse. Returning
    // here leaves the pixels unchanged, so the snapshot is still valid.
    if (std::fabs(linear.a * linear.d - linear.b * linear.c) < 1e-6f)
        return;
    const AffineTransform toSprite = linear.inverse();
    const Vec2 imageCentre(width_ / 2.f, height_ / 2.f);
    const Vec2 spriteCentre(rect.size.width / 2.f, rect.size.height / 2.f);

    const int textureWidth = texture->getPixelsWide();
    const int textureHeight = texture->getPixelsHigh();
    const std::vector<uint8_t>& texels = texture->getPixels();
    // The range covers texels the rect only partly touches, cut to the texture: x from 10.5 to
    // 14.5 gives columns 10 to 14.
    const int minColumn = std::max(0, static_cast<int>(std::floor(rect.getMinX())));
    const int maxColumn = std::min(textureWidth, static_cast<int>(std::ceil(rect.getMaxX()))) - 1;
    const int minRow = std::max(0, static_cast<int>(std::floor(rect.getMinY())));
    const int maxRow = std::min(textureHeight, static_cast<int>(std::ceil(rect.getMaxY()))) - 1;
    // A rect wholly outside the texture ends here; std::clamp below needs its lower bound not
    // above its upper one.
    if (maxColumn < minColumn || maxRow < minRow)
        return;

    const Color3B& color = sprite.getDisplayedColor();
    const Color4B tint{color.r, color.g, color.b, sprite.getDisplayedOpacity()};
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            // Pixel centres, y up from the bottom row.
            const Vec2 image(column + 0.5f, height_ - row - 0.5f);
            const Vec2 local = toSprite.apply(image - imageCentre) + spriteCentre;
            if (local.x < 0.f || local.y < 0.f || local.x >= rect.size.width || local.y >= rect.size.height)
                continue;
            const float across = sprite.isFlippedX() ? rect.size.width - local.x : local.x;
            // Texture rows run down while local y runs up, so the unflipped case is the one that
            // subtracts. In a rect 10 high, local y 0.5 reads row 9 of the rect, or row 0 when
            // flipped.
            const float down = sprite.isFlippedY() ? local.y : rect.size.height - local.y;
            // The clamp matters at the edges: flipped in x with local x 0, across equals the full
            // width, one column past the last.
            const int texelColumn =
                std::clamp(static_cast<int>(std::floor(rect.getMinX() + across)), minColumn, maxColumn);
            const int texelRow =
                std::clamp(static_cast<int>(std::floor(rect.getMinY() + down)), minRow, maxRow);
            const uint8_t* t = &texels[(static_cast<size_t>(texelRow) * textureWidth + texelColumn) * 4];
            blendPixel(&pixels_[(static_cast<size_t>(row) * width_ + column) * 4],
                       Color4B{t[0], t[1], t[2], t[3]}, tint, sprite.getBlendFunc());
        }
    }
    snapshot_.reset(nullptr);
}

// Const because it only fills the cache. An unchanged image is not copied into a new texture on
// each frame.
Texture2D* RenderTexture::getTexture() const {
    if (!snapshot_) {
        snapshot_.reset(
            Texture2D::create(width_, height_, pixels_, "render-texture-" + std::to_string(serial_)));
    }
    return snapshot_.get();
}

void RenderTexture::appendDrawCommands(DrawList& out, const AffineTransform& world,
                                       const Color4B& tint) const {
    DrawCommand& command = out.add(getTexture(), BlendFunc::ALPHA_PREMULTIPLIED);
    // Row 0 is the top of the image, so the bottom-left corner takes v = 1 and the top-right v =
    // 0.
    command.addQuad(world, Rect(Vec2(), getContentSize()), Vec2(0.f, 1.f), Vec2(1.f, 0.f), tint);
}

}  // namespace eng
