#pragma once

#include <cstddef>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace eng {

class Animation;

// Plays an Animation on a Sprite target: frame k (counting over all loops) is shown from
// k * delay on, and the last frame stays on show at the end. The original frame is not restored.
// A target that is not a sprite is logged at start and left alone. Retains the animation.
class Animate : public ActionInterval {
public:
    // Autoreleased; null (logged) for a null animation. The duration is the animation's.
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    Animation* getAnimation() const { return animation_.get(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    explicit Animate(Animation* animation);

    static constexpr size_t kNone = static_cast<size_t>(-1);

    RefPtr<Animation> animation_;
    size_t shown_ = kNone;  // the frame on show, counted over all loops
};

}  // namespace eng
