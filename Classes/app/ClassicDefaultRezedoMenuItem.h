#pragma once

#include "app/DefaultRezedoMenuItem.h"

namespace classic {

// The older sprite menu button of the classic mode and the loading scene: the same images, base
// scale and press bounce as the puzzle button, without a pulse. Its click sound plays when the
// press is released (through the engine's audio engine, while sound is on), not on activation.
// Game thread.
class DefaultRezedoMenuItem : public puzzle::DefaultRezedoMenuItem {
public:
    // Autoreleased; null (logged) without a normal image. The callback carries its target.
    static DefaultRezedoMenuItem* menuWithSprites(eng::Node* normal, eng::Node* selected, float scaleX,
                                                  float scaleY, Callback callback);
    static DefaultRezedoMenuItem* menuWithFileImageFrames(eng::SpriteFrame* normal,
                                                          eng::SpriteFrame* selected, float scaleX,
                                                          float scaleY, Callback callback);

    // The classic button has no idle animation to stop or restart.
    void StopDancing() {}
    void ResetAnimation() override {}

    void unselected() override;
    // Runs the callback only; the sound came with the release.
    void activate() override;

protected:
    DefaultRezedoMenuItem() = default;
};

}  // namespace classic
