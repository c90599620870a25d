/*
 * Draws a panel's background in two ways: the colour as a quad emitted by appendDrawCommands, the
 * image as a Scale9Sprite held as a renderer. The image exists only while its frame was found, and
 * onSizeChanged keeps it as large as the panel. A clone copies the colour fields and loads the
 * image again by name.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/ui/Scale9Sprite.h"

namespace eng::ui {

Layout* Layout::create() {
    return createWith(new Layout());
}

bool Layout::init() {
    if (!Widget::init())
        return false;
    setAnchorPoint(Vec2(0.f, 0.f));
    return true;
}

void Layout::setBackgroundColor(const Color3B& color) {
    backgroundColor_ = color;
    backgroundColorEnabled_ = true;
}

void Layout::setBackgroundImage(const std::string& name) {
    // The old image goes first, so a name that is not found leaves no stale picture.
    if (backgroundImage_) {
        removeRenderer(backgroundImage_);
        backgroundImage_ = nullptr;
    }
    backgroundImageName_.clear();
    SpriteFrame* frame = findImage(name);
    if (!frame)
        return;
    backgroundImageName_ = name;
    backgroundImage_ = Scale9Sprite::create(frame);
    // Slicing is on by default in a Scale9Sprite; off, the whole frame stretches as one piece. The
    // corner anchor and the panel's size replace the centre anchor and frame size it starts with.
    backgroundImage_->setScale9Enabled(false);
    backgroundImage_->setAnchorPoint(Vec2(0.f, 0.f));
    backgroundImage_->setContentSize(getContentSize());
    addRenderer(backgroundImage_);
}

void Layout::onSizeChanged() {
    if (backgroundImage_)
        backgroundImage_->setContentSize(getContentSize());
}

void Layout::appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const {
    const Size& size = getContentSize();
    if (backgroundColorEnabled_ && size.width > 0.f && size.height > 0.f) {
        // A product of two bytes divided by 255 stays within 0..255: 200 tinted by 128 gives 25600
        // / 255 = 100.
        const Color4B color{static_cast<uint8_t>(backgroundColor_.r * tint.r / 255),
                            static_cast<uint8_t>(backgroundColor_.g * tint.g / 255),
                            static_cast<uint8_t>(backgroundColor_.b * tint.b / 255),
                            static_cast<uint8_t>(backgroundOpacity_ * tint.a / 255)};
        if (color.a > 0) {
            DrawCommand& command = out.add(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED);
            command.addQuad(world, Rect(Vec2(), size), Vec2(), Vec2(), color);
        }
    }
}

Widget* Layout::createCloneInstance() const {
    return Layout::create();
}

void Layout::copySpecialProperties(const Widget* model) {
    const auto* layout = dynamic_cast<const Layout*>(model);
    if (!layout)
        return;
    // Written directly, since setBackgroundColor would turn the fill on even where the model has
    // it off.
    backgroundColor_ = layout->backgroundColor_;
    backgroundColorEnabled_ = layout->backgroundColorEnabled_;
    backgroundOpacity_ = layout->backgroundOpacity_;
    setBackgroundImage(layout->backgroundImageName_);
}

}  // namespace eng::ui
