/*
 * Pairs a counted reference to a texture with a rectangle of it; clones share the texture.
 */
#include "engine/textures/SpriteFrame.h"

#include "engine/textures/Texture2D.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame();
    // The frame's own count, given back in the destructor, keeps the texture alive as long as the
    // frame.
    texture->retain();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (texture_)
        texture_->release();
}

bool SpriteFrame::isSameAs(const SpriteFrame* other) const {
    return other && other->texture_ == texture_ && other->rect_ == rect_;
}

SpriteFrame* SpriteFrame::clone() const {
    return create(texture_, rect_);
}

}  // namespace eng
