/*
 * Works out which part of a sprite to show and draws it as one quad. The setters clamp their input
 * to the ranges shownSpan expects, getShownRect turns percentage, midpoint and rate into a
 * node-space rect, and appendDrawCommands maps that rect onto the sprite's texture. Null sprites
 * are refused both at creation and in setSprite, so drawing uses the sprite without a null check.
 */
#include "engine/sprites/ProgressTimer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/sprites/ColorModulate.h"
#include "engine/textures/Texture2D.h"

namespace eng {
namespace {

// The span [min, max] in 0..1 shown along one axis.
struct Span {
    float min;
    float max;
};

// The hidden part, 1 - size, is split around the midpoint. Fraction 0.25, midpoint 0.5 and rate 1
// give size 0.25 and the span 0.375 to 0.625; rate 0 gives 0 to 1 whatever the fraction. Inputs in
// 0..1 keep the span inside 0..1.
Span shownSpan(float fraction, float midpoint, float rate) {
    const float size = 1.f - rate * (1.f - fraction);
    const float min = midpoint * (1.f - size);
    return {min, min + size};
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        ENG_LOGW("sprites", "progress timer: no sprite");
        return nullptr;
    }
    ProgressTimer* timer = createWith(new ProgressTimer());
    timer->setSprite(sprite);
    return timer;
}

bool ProgressTimer::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) {
        ENG_LOGW("sprites", "progress timer: null sprite refused");
        return;
    }
    sprite_.reset(sprite);
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::clamp(percent, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

Rect ProgressTimer::getShownRect() const {
    // With rate 0 on both axes the spans are full at any percentage, so only this return empties
    // the rect at 0 %.
    if (percentage_ <= 0.f)
        return Rect();
    const float fraction = percentage_ / 100.f;
    const Span x = shownSpan(fraction, midpoint_.x, barChangeRate_.x);
    const Span y = shownSpan(fraction, midpoint_.y, barChangeRate_.y);
    const Size& size = getContentSize();
    return Rect(x.min * size.width, y.min * size.height, (x.max - x.min) * size.width,
                (y.max - y.min) * size.height);
}

void ProgressTimer::appendDrawCommands(DrawList& out, const AffineTransform& world,
                                       const Color4B& tint) const {
    Texture2D* texture = sprite_->getTexture();
    const Rect shown = getShownRect();
    const Size& size = getContentSize();
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return;
    // This also means the content size is not zero when uv divides by it.
    if (shown.size.width <= 0.f || shown.size.height <= 0.f)
        return;

    // Node x runs along the texture rect left to right; node y runs up while texture rows run down.
    const Rect& rect = sprite_->getTextureRect();
    const float width = static_cast<float>(texture->getPixelsWide());
    const float height = static_cast<float>(texture->getPixelsHigh());
    // Flips mirror about the whole content, not the shown part: on a sprite flipped in x, the left
    // quarter of the node reads the right quarter of the texture rect, backwards. Subtracting from
    // getMaxY puts node y = 0 on the rect's bottom row edge.
    const auto uv = [&](float nodeX, float nodeY) {
        float fx = nodeX / size.width;
        float fy = nodeY / size.height;
        if (sprite_->isFlippedX())
            fx = 1.f - fx;
        if (sprite_->isFlippedY())
            fy = 1.f - fy;
        return Vec2((rect.getMinX() + fx * rect.size.width) / width,
                    (rect.getMaxY() - fy * rect.size.height) / height);
    };
    const Color3B& spriteColor = sprite_->getDisplayedColor();
    // The sprite is not a child, so its own colour and opacity are not in the tint passed in and
    // are multiplied in here.
    const Color4B color =
        modulate(tint, Color4B{spriteColor.r, spriteColor.g, spriteColor.b, sprite_->getDisplayedOpacity()});

    DrawCommand& command = out.add(texture, sprite_->getBlendFunc());
    command.addQuad(world, shown, uv(shown.getMinX(), shown.getMinY()), uv(shown.getMaxX(), shown.getMaxY()),
                    color);
}

}  // namespace eng
