/*
 * Keeps a sprite's texture, the rect shown from it and the matching frame in step. A change of
 * texture, rect or frame goes through setTextureRect, which resizes the node and drops the held
 * frame; setSpriteFrame then stores the new one, while getSpriteFrame builds one when first asked.
 * The sprite holds one reference on its texture and one on its frame.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {
namespace {

constexpr unsigned GL_ONE = 1;
constexpr unsigned GL_SRC_ALPHA = 0x0302;
constexpr unsigned GL_ONE_MINUS_SRC_ALPHA = 0x0303;

}  // namespace

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};

Sprite* Sprite::create() {
    return createWith(new Sprite());
}

Sprite* Sprite::createFromFrameOrFile(const std::string& name) {
    // Asks the cache directly, not through cachedFrame, whose warning would be wrong for a name
    // that is an image file.
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return createWithSpriteFrameName(name);
    return create(name);
}

Sprite::~Sprite() {
    if (frame_)
        frame_->release();
    if (texture_)
        texture_->release();
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_)
        return;
    if (texture)
        texture->retain();
    if (texture_)
        texture_->release();
    texture_ = texture;
    const Size size = texture ? texture->getContentSize() : Size();
    setTextureRect(Rect(0.f, 0.f, size.width, size.height));
}

void Sprite::setTexture(const std::string& file) {
    if (Texture2D* texture = TextureCache::getInstance()->addImage(file))
        setTexture(texture);
    else
        ENG_LOGW("sprite", "texture \"%s\" cannot be loaded; sprite unchanged", file.c_str());
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
    if (frame_) {
        frame_->release();
        frame_ = nullptr;
    }
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    // Taken first because setTextureRect releases the held frame: if the caller passes that same
    // frame, its count could otherwise reach zero before it is stored.
    frame->retain();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
    frame_ = frame;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!frame_ && texture_) {
        frame_ = SpriteFrame::create(texture_, rect_);
        frame_->retain();
    }
    return frame_;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares texture and rect, not pointers, so a separate frame object for the same area counts
    // as displayed.
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

}  // namespace eng
