#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Armature;
class FiniteTimeAction;
class Node;
class Sprite;
class SpriteFrame;
}  // namespace eng

// Small animation recipes shared by the boosts, the fireball shot and the event maps: frame lists
// from the sprite-frame cache, frame animations, a trail that follows a moving node, a pop-in
// pulse and skeletal-armature playback.
//
// Ownership: one process-wide instance, made on first use, holding the frame list of the last
// InitAnimation (the frames are retained by the sprite-frame cache). Threading: game thread only.
class GenericAnimations {
public:
    static GenericAnimations* getInstance();

    // The frames named `pattern` formatted with start, start + 1, ... taken from the sprite-frame
    // cache up to the first missing name. `pattern` holds exactly one integer conversion ("%d",
    // "%02d", ...) and otherwise only "%%"; any other pattern, and a negative start, give no
    // frames (logged). The list is kept until the next call.
    const std::vector<eng::SpriteFrame*>& InitAnimation(const std::string& pattern, int start);

    // Places and scales `sprite`, adds it to `parent` when one is given, sets its local z-order
    // when `zOrder` is not 0, and plays `frames` at `delay` seconds each: for ever, or `times`
    // times and then the sprite leaves its parent.
    void PlayIdleAnimation(const std::vector<eng::SpriteFrame*>& frames, const eng::Vec2& position,
                           eng::Sprite* sprite, float scale, float delay, eng::Node* parent, bool forever,
                           unsigned times, int zOrder);

    // Starts `trail` at `mover`'s position with the given scales in `parent` (the mover's parent
    // when null) at `zOrder`; it plays `frames` for ever at `delay` seconds each and follows the
    // mover. The mover runs `moves`; when they end the trail leaves and `onEnd` runs.
    void PlayTrailAnimation(const std::vector<eng::SpriteFrame*>& frames, eng::Node* mover,
                            eng::Sprite* trail, float scaleX, float scaleY, eng::Node* parent,
                            eng::FiniteTimeAction* moves, float delay, int zOrder,
                            std::function<void()> onEnd);

    // Scales `sprite` to base x startFactor at `reference`'s position, shows it, grows it to
    // base x peakFactor over 0.2 s and brings it back to base over 0.05 s.
    void PulseAnimation(eng::Node* sprite, const eng::Node* reference, float base, float startFactor,
                        float peakFactor);

    // Creates the armature `name`, places, scales (mirrored horizontally with `flip`) and anchors
    // it, plays `movement` and adds it to `parent` at `zOrder`. Returns it, or null (logged)
    // when no armature has that name. Nothing is added without a parent.
    eng::Armature* PlayArmatureAnimation(const std::string& name, const std::string& movement,
                                         const eng::Vec2& position, float scale, const eng::Vec2& anchor,
                                         eng::Node* parent, int zOrder, bool flip);

private:
    GenericAnimations() = default;

    std::vector<eng::SpriteFrame*> frames_;
};
