#pragma once

#include "engine/director/TransitionScene.h"

namespace eng {

// The new scene slides in from the right, pushing the old one out to the left.
class TransitionSlideInR : public TransitionScene {
public:
    static TransitionSlideInR* create(float seconds, Scene* scene);

protected:
    friend class TransitionScene;
    TransitionSlideInR() = default;
    void applyProgress(float progress) override;
};

}  // namespace eng
