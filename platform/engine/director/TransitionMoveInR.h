#pragma once

#include "engine/director/TransitionScene.h"

namespace eng {

// The new scene moves in from the right over the old one, which stays in place.
class TransitionMoveInR : public TransitionScene {
public:
    static TransitionMoveInR* create(float seconds, Scene* scene);

protected:
    friend class TransitionScene;
    TransitionMoveInR() = default;
    void applyProgress(float progress) override;
};

}  // namespace eng
