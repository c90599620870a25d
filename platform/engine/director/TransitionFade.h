#pragma once

#include "engine/base/Color.h"
#include "engine/director/TransitionScene.h"

namespace eng {

class LayerColor;

// Fades the old scene out to a colour over the first half, then the new scene in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float seconds, Scene* scene, const Color3B& color = Color3B::BLACK);
    bool isInSceneOnTop() const override { return false; }
    // The colour cover drawn over both scenes.
    LayerColor* getCover() const { return cover_; }

protected:
    friend class TransitionScene;
    TransitionFade() = default;
    void applyProgress(float progress) override;

private:
    LayerColor* cover_ = nullptr;
};

}  // namespace eng
