/*
 * Shows an armature that is built only when it is needed. Background image loading ends in the
 * same forced load that callers can request directly, which adds the frame lists, builds the
 * armature through the factory once and starts the idle movement. Hiding keeps the armature for
 * the next showing, and touches act only while it is visible.
 */
#include "map/LazyNodeArmature.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace puzzle {

LazyNodeArmature* LazyNodeArmature::create(Done done, std::vector<std::string> images,
                                           std::vector<std::string> frameLists, std::string idle,
                                           std::string touch, const eng::Size& size, Factory factory) {
    LazyNodeArmature* node = createWith(new LazyNodeArmature());
    if (!node)
        return nullptr;
    node->done_ = std::move(done);
    node->images_ = std::move(images);
    node->frameLists_ = std::move(frameLists);
    node->idle_ = std::move(idle);
    node->touch_ = std::move(touch);
    node->factory_ = std::move(factory);
    node->setContentSize(size);
    return node;
}

bool LazyNodeArmature::isLoaded() const {
    return armature_.get() && armature_->getParent() && armature_->isVisible();
}

void LazyNodeArmature::asyncLoad() {
    if (isCaching())
        return;
    loading_ = true;
    // The full count is set before the first request, so a callback that runs at once cannot
    // finish the load early: with three images, only the third callback reaches zero.
    imagesPending_ = images_.size();
    if (imagesPending_ == 0) {
        imageLoaded();
        return;
    }
    // Each callback holds a reference, so the node outlives its pending requests.
    eng::RefPtr<LazyNodeArmature> self(this);
    for (const std::string& image : images_)
        eng::TextureCache::getInstance()->addImageAsync(image, [self](eng::Texture2D*) {
            if (self->imagesPending_ > 0)
                --self->imagesPending_;
            if (self->imagesPending_ == 0)
                self->imageLoaded();
        });
}

void LazyNodeArmature::imageLoaded() {
    loading_ = false;
    forceLoad();
    // A failed build leaves nothing attached, so done_ is not called.
    if (isLoaded() && done_)
        done_(this);
}

void LazyNodeArmature::addFrameLists() {
    for (const std::string& list : frameLists_)
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(list);
}

void LazyNodeArmature::forceLoad() {
    if (!armature_.get()) {
        // The frames must be in the cache before the factory runs.
        addFrameLists();
        eng::Armature* armature = factory_ ? factory_(this) : nullptr;
        if (!armature) {
            ENG_LOGW("map", "a lazy armature could not be built");
            return;
        }
        armature_.reset(armature);
    }
    if (!armature_->getParent())
        addChild(armature_.get());
    armature_->setVisible(true);
    armature_->getAnimation()->play(idle_, eng::ArmatureAnimation::MOVEMENT_DEFAULT, 1);
}

void LazyNodeArmature::TouchedEvent(const eng::Vec2& point) {
    if (!isLoaded())
        return;
    eng::ArmatureAnimation* animation = armature_->getAnimation();
    if (animation->isPlaying() && animation->getCurrentMovementID() == touch_)
        return;
    const eng::Size size = armature_->getContentSize();
    const float w = size.width * armature_->getScaleX();
    const float h = size.height * armature_->getScaleY();
    const eng::Vec2 at = armature_->getPosition();
    // The box is centred on the armature's position, in this node's coordinates: width 200 at
    // scale 0.5 and x 100 spans 50 to 150.
    const eng::Rect box(at.x - w / 2, at.y - h / 2, w, h);
    if (box.containsPoint(point))
        animation->play(touch_, eng::ArmatureAnimation::MOVEMENT_DEFAULT, 0);
}

void LazyNodeArmature::releaseViewLoad() {
    // The armature stays a child; invisibility alone makes isLoaded false.
    if (isLoaded())
        armature_->setVisible(false);
}

}  // namespace puzzle
