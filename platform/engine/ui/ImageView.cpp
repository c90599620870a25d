/*
 * Shows one image through a sprite that init creates once and loadTexture then refills, so the
 * widget's size follows the image and a clone is filled by loading the stored name again.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"

namespace eng::ui {

ImageView* ImageView::create() {
    return createWith(new ImageView());
}

ImageView* ImageView::create(const std::string& name) {
    ImageView* view = create();
    view->loadTexture(name);
    return view;
}

bool ImageView::init() {
    if (!Widget::init())
        return false;
    renderer_ = Sprite::create();
    addRenderer(renderer_);
    return true;
}

void ImageView::loadTexture(const std::string& name) {
    SpriteFrame* frame = findImage(name);
    if (!frame) {
        // An empty name also tells LayoutReader that a size from the layout may be applied.
        textureName_.clear();
        renderer_->setTexture(nullptr);
        return;
    }
    textureName_ = name;
    renderer_->setSpriteFrame(frame);
    setContentSize(renderer_->getContentSize());
}

void ImageView::onSizeChanged() {
    const Size& size = getContentSize();
    // Only the position follows the size, the sprite is not stretched: 100 by 40 puts it at (50,
    // 20).
    renderer_->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
}

Widget* ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget* model) {
    if (const auto* image = dynamic_cast<const ImageView*>(model))
        loadTexture(image->textureName_);
}

}  // namespace eng::ui
