/*
 * Builds menu buttons through the shared puzzle button set-up with the pulse switched off, and
 * moves the click from activation to release: unselected plays it, and activate then runs the
 * callback without a second one.
 */
#include "app/ClassicDefaultRezedoMenuItem.h"

#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"

namespace classic {

DefaultRezedoMenuItem* DefaultRezedoMenuItem::menuWithSprites(eng::Node* normal, eng::Node* selected,
                                                              float scaleX, float scaleY, Callback callback) {
    return adopt(new DefaultRezedoMenuItem(), normal, selected, scaleX, scaleY, std::move(callback), false);
}

DefaultRezedoMenuItem* DefaultRezedoMenuItem::menuWithFileImageFrames(eng::SpriteFrame* normal,
                                                                      eng::SpriteFrame* selected,
                                                                      float scaleX, float scaleY,
                                                                      Callback callback) {
    return menuWithSprites(spriteOf(normal), spriteOf(selected), scaleX, scaleY, std::move(callback));
}

void DefaultRezedoMenuItem::unselected() {
    puzzle::DefaultRezedoMenuItem::unselected();
    // This goes straight to the audio engine, so the sound switch is tested here, and neither
    // BaseMediaPlayer's repeat window nor the setClickSound flag applies.
    if (puzzle::SharedMembers::getInstance()->GetIfSound())
        eng::AudioEngine::getInstance()->playEffect(puzzle::SharedFiles::getInstance()->GetMenuButtonSound());
}

void DefaultRezedoMenuItem::activate() {
    activateQuietly();
}

}  // namespace classic
