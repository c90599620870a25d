/*
 * Draws a sprite frame over the node's content size, as one quad or as up to nine. setSpriteFrame
 * keeps the frame and can take over its size; appendDrawCommands reads both on each call, so
 * nothing is rebuilt when they change. For slicing it works out the border widths in frame pixels,
 * lets splitSpan fit them to the node, and pairs each node cell with its part of the texture.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"

namespace eng::ui {
namespace {

// Splits a length of `total` into [start, middle, end] where the ends want `start` and `end`;
// when they do not fit, both shrink in proportion and the middle is 0.
void splitSpan(float total, float start, float end, float out[3]) {
    // For a total of 100, ends of 20 and 30 give 20, 50, 30; for a total of 30, ends of 20 and 40
    // give 10, 0, 20. The parts add up to the total either way.
    const float ends = start + end;
    if (ends > total && ends > 0.f) {
        out[0] = total * start / ends;
        out[1] = 0.f;
        out[2] = total * end / ends;
        return;
    }
    out[0] = start;
    out[1] = total - ends;
    out[2] = end;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(SpriteFrame* frame) {
    Scale9Sprite* sprite = createWith(new Scale9Sprite());
    sprite->setSpriteFrame(frame);
    return sprite;
}

Scale9Sprite::~Scale9Sprite() {
    if (frame_)
        frame_->release();
}

bool Scale9Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, bool resize) {
    // Retaining before releasing keeps the frame alive when the same one is set again and this
    // node holds its last reference.
    if (frame)
        frame->retain();
    if (frame_)
        frame_->release();
    frame_ = frame;
    if (frame && resize)
        setContentSize(frame->getRect().size);
}

void Scale9Sprite::appendDrawCommands(DrawList& out, const AffineTransform& world,
                                      const Color4B& tint) const {
    if (!frame_)
        return;
    Texture2D* texture = frame_->getTexture();
    const Rect& rect = frame_->getRect();
    const Size& size = getContentSize();
    // These checks come before out.add, so a node with nothing to show adds no command, and the
    // divisions by the texture's size below are never by zero.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return;
    if (rect.size.width <= 0.f || rect.size.height <= 0.f || size.width <= 0.f || size.height <= 0.f)
        return;
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());

    DrawCommand& command = out.add(texture, BlendFunc::ALPHA_PREMULTIPLIED);
    if (!sliced_) {
        // Texture rows run downwards and node y runs upwards, so the quad's lower side takes the
        // frame's bottom edge.
        command.addQuad(world, Rect(Vec2(), size), Vec2(rect.getMinX() / texW, rect.getMaxY() / texH),
                        Vec2(rect.getMaxX() / texW, rect.getMinY() / texH), tint);
        return;
    }

    Rect centre = capInsets_;
    if (centre.size.width <= 0.f || centre.size.height <= 0.f) {
        centre = Rect(rect.size.width / 3.f, rect.size.height / 3.f, rect.size.width / 3.f,
                      rect.size.height / 3.f);
    }
    // The first border is limited to the frame and the second to what is left, so the source edges
    // do not cross. A frame 30 wide without insets gives 10 and 10; a centre starting at 40 gives
    // 30 and 0.
    const float left = std::clamp(centre.getMinX(), 0.f, rect.size.width);
    const float right = std::clamp(rect.size.width - centre.getMaxX(), 0.f, rect.size.width - left);
    const float top = std::clamp(centre.getMinY(), 0.f, rect.size.height);
    const float bottom = std::clamp(rect.size.height - centre.getMaxY(), 0.f, rect.size.height - top);

    // Source edges in texture pixels: columns left to right, rows top to bottom.
    const float srcX[4] = {rect.getMinX(), rect.getMinX() + left, rect.getMaxX() - right, rect.getMaxX()};
    const float srcY[4] = {rect.getMinY(), rect.getMinY() + top, rect.getMaxY() - bottom, rect.getMaxY()};
    float cols[3];
    float rows[3];  // bottom to top in node space
    splitSpan(size.width, left, right, cols);
    splitSpan(size.height, bottom, top, rows);

    float y = 0.f;
    for (int row = 0; row < 3; ++row) {
        // Node row 0 (bottom) samples the texture's last row band.
        const int band = 2 - row;
        float x = 0.f;
        for (int col = 0; col < 3; ++col) {
            // A cell without area, such as the middle of a node too small for its borders, gets no
            // quad.
            if (cols[col] > 0.f && rows[row] > 0.f) {
                command.addQuad(world, Rect(x, y, cols[col], rows[row]),
                                Vec2(srcX[col] / texW, srcY[band + 1] / texH),
                                Vec2(srcX[col + 1] / texW, srcY[band] / texH), tint);
            }
            x += cols[col];
        }
        y += rows[row];
    }
}

}  // namespace eng::ui
