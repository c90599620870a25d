/*
 * Builds a tree of bones from shared skeleton data and shows it as flat child sprites moved by an
 * animation. init() creates one sprite per bone, connects the animation's pose output to
 * applyPoses(), and sizes the node from the setup pose. Each frame, update() advances the
 * animation, whose callback passes poses to applyPoses(), which combines them down the hierarchy.
 * Bones, names and poses share one index order, with parents before children.
 */
#include "engine/armature/Armature.h"

#include <cmath>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/BoneDisplay.h"
#include "engine/base/Angle.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

// skewY turns the x axis and skewX the y axis, so a plain rotation needs opposite values: skewY 90
// and skewX -90 at scale 1 give a = 0, b = 1, c = -1, d = 0, a quarter turn.
AffineTransform boneTransform(const Vec2& position, float skewX, float skewY, float scaleX, float scaleY) {
    AffineTransform t;
    t.a = std::cos(degreesToRadians(skewY)) * scaleX;
    t.b = std::sin(degreesToRadians(skewY)) * scaleX;
    t.c = std::sin(degreesToRadians(skewX)) * scaleY;
    t.d = std::cos(degreesToRadians(skewX)) * scaleY;
    t.tx = position.x;
    t.ty = position.y;
    return t;
}

// Gives `sprite` the transform `t` (its anchor at t's origin): a node's scales and rotation skews
// express any 2x2 matrix.
void place(Sprite* sprite, const AffineTransform& t) {
    sprite->setPosition(t.tx, t.ty);
    // Lengths are never negative, so a mirrored axis shows up in the angle: a = -1, b = 0 becomes
    // scale 1 with a skew of 180 degrees.
    sprite->setScaleX(std::hypot(t.a, t.b));
    sprite->setScaleY(std::hypot(t.c, t.d));
    sprite->setRotationSkewY(radiansToDegrees(std::atan2(-t.b, t.a)));
    sprite->setRotationSkewX(radiansToDegrees(std::atan2(t.c, t.d)));
}

}  // namespace

Armature* Armature::create(const std::string& name) {
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        ENG_LOGW("armature", "create: no armature data \"%s\"", name.c_str());
        return nullptr;
    }
    return createWith(new Armature(std::move(data)));
}

Armature::Armature(std::shared_ptr<const ArmatureData> data) : data_(std::move(data)) {}

Armature::~Armature() = default;

bool Armature::init() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();

    std::vector<std::string> names;
    for (const BoneData& bone : data_->bones) {
        int parent = -1;
        if (!bone.parent.empty()) {
            // Only bones already added are searched, so a parent's index is below its child's, as
            // applyPoses() requires.
            for (size_t i = 0; i < bones_.size(); ++i) {
                if (bones_[i].data->name == bone.parent)
                    parent = static_cast<int>(i);
            }
            if (parent < 0) {
                ENG_LOGW("armature",
                         "%s: the parent \"%s\" of bone \"%s\" is not listed before it; made a root",
                         data_->name.c_str(), bone.parent.c_str(), bone.name.c_str());
            }
        }
        Sprite* sprite = BoneDisplay::create(bone.display, manager->getTextureData(bone.display).get());
        addChild(sprite, bone.z, bone.name);
        // The stored pointer refers into data_, which this armature holds for as long as it lives.
        bones_.push_back({&bone, parent, sprite});
        names.push_back(bone.name);
    }
    // The names go over in bones_ order, because applyPoses() pairs poses and bones by index.
    animation_ = std::make_unique<ArmatureAnimation>(
        this, manager->getAnimationData(data_->name), std::move(names),
        [this](const std::vector<BonePose>& poses) { applyPoses(poses); });

    // The setup pose in bone space gives the box; node space then starts at its corner.
    const std::vector<BonePose> setup(bones_.size());
    applyPoses(setup);
    Rect box;
    bool first = true;
    for (const Bone& bone : bones_) {
        const Rect r = bone.sprite->getBoundingBox();
        // A bone with no extent would otherwise stretch the box to wherever it happens to sit.
        if (r.size.width <= 0.f && r.size.height <= 0.f)
            continue;
        box = first ? r : box.unionWithRect(r);
        first = false;
    }
    // A box from (-20, -5) of size 80 x 50 gives origin_ (20, 5) and anchor (0.25, 0.1), so the
    // anchor falls on the skeleton's own origin.
    origin_ = -box.origin;
    setContentSize(box.size);
    setAnchorPoint(Vec2(box.size.width > 0.f ? origin_.x / box.size.width : 0.f,
                        box.size.height > 0.f ? origin_.y / box.size.height : 0.f));
    // The sprites were placed before origin_ was known, so they are placed again with the shift.
    applyPoses(setup);

    scheduleUpdate();
    return true;
}

Sprite* Armature::getBone(const std::string& name) const {
    for (const Bone& bone : bones_) {
        if (bone.data->name == name)
            return bone.sprite;
    }
    return nullptr;
}

void Armature::update(float dt) {
    retain();  // a movement callback may remove this armature
    animation_->update(dt);
    // This may destroy the armature, so no member may be used after it.
    release();
}

// Needs at least one pose per bone. Offsets and skews add to the setup values, while scales
// multiply them.
void Armature::applyPoses(const std::vector<BonePose>& poses) {
    std::vector<AffineTransform> world(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& d = *bones_[i].data;
        const BonePose& p = poses[i];
        const AffineTransform local =
            boneTransform(d.position + Vec2(p.x, p.y), d.skewX + p.skewX, d.skewY + p.skewY,
                          d.scaleX * p.scaleX, d.scaleY * p.scaleY);
        world[i] = bones_[i].parent >= 0 ? world[static_cast<size_t>(bones_[i].parent)].concat(local) : local;
        // The shift goes on a copy: world stays in bone space, or children would inherit the
        // parent's shift and add their own on top.
        AffineTransform inNode = world[i];
        inNode.tx += origin_.x;
        inNode.ty += origin_.y;
        place(bones_[i].sprite, inNode);
        bones_[i].sprite->setOpacity(p.alpha);
        bones_[i].sprite->setVisible(p.displayIndex >= 0);
    }
}

}  // namespace eng
