#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

// A skeleton on screen: a node whose bones are child sprites (named after the bones, at the bones'
// z), posed by its ArmatureAnimation. Opacity and colour cascade to the bones, so fades and tints
// run on the armature as on any node. Game thread.
//
// Bone space: a bone sits at its position in its parent bone's space; its skewX turns its y axis
// clockwise and its skewY turns its x axis counter-clockwise (degrees), so skewX = a with
// skewY = -a rotates the bone clockwise by a; scales stretch its axes. A key frame's pose adds its
// offset and skews to the bone's and multiplies its scales. The image's pivot sits on the bone's
// origin.
//
// The content size is the box around the bones' images in the setup pose; the anchor point starts
// at the skeleton's origin within that box, so the position places the origin. A negative x scale
// mirrors the armature about its anchor.
class Armature : public Node {
public:
    // The skeleton registered under `name` in the ArmatureDataManager, with the movements
    // registered under the same name. Null, logged, when no skeleton has that name. Autoreleased.
    static Armature* create(const std::string& name);
    ~Armature() override;

    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    // The sprite of a bone; null when there is no bone of that name.
    Sprite* getBone(const std::string& name) const;
    const std::string& getArmatureName() const { return data_->name; }

    void update(float dt) override;

protected:
    explicit Armature(std::shared_ptr<const ArmatureData> data);
    bool init() override;

private:
    struct Bone {
        const BoneData* data;
        int parent;      // index into bones_, -1 for a root
        Sprite* sprite;  // a child
    };

    void applyPoses(const std::vector<BonePose>& poses);

    std::shared_ptr<const ArmatureData> data_;
    std::vector<Bone> bones_;
    std::unique_ptr<ArmatureAnimation> animation_;
    // Added to bone-space points to give node-space points.
    Vec2 origin_;
};

}  // namespace eng
