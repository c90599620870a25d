#pragma once

#include <string>
#include <utility>

#include "engine/base/Color.h"
#include "engine/ui/menu/MenuItemSprite.h"

namespace eng {
class Sprite;
class SpriteFrame;
}  // namespace eng

namespace puzzle {

// The game's sprite menu button: a menu item of two images at a base scale, with a press bounce,
// the menu-button click sound and an optional endless pulse. Every animation returns the item to
// its base scale.
//
// Pulse (action tag PULSE_TAG): for ever, a scale to base x 1.07 (x 1.2 with a large pulse) over
// 1.0 s and back over 1.0 s. Press: a scale to 1.1 x base over 0.18 s x s / (1.25 b) eased out at
// rate 2.7, then back to base over 1.25 b / s seconds eased out at rate 1.7 (s the scale when
// pressed, b the base x scale: 0.144 s and 1.25 s from rest); action tag PRESS_TAG, and a new press
// replaces the running one.
//
// Factories return autoreleased items, or null (logged) without a normal image. Game thread.
class DefaultRezedoMenuItem : public eng::MenuItemSprite {
public:
    static constexpr int PULSE_TAG = 1000;
    static constexpr int PRESS_TAG = 1001;
    // The tag of the label that the text factories put on the item.
    static constexpr int LABEL_TAG = 90100;

    // Images must have no parent.
    static DefaultRezedoMenuItem* menuWithSprites(eng::Node* normal, eng::Node* selected, float scaleX,
                                                  float scaleY, Callback callback, bool pulse);
    static DefaultRezedoMenuItem* menuWithFileImageFrames(eng::SpriteFrame* normal,
                                                          eng::SpriteFrame* selected, float scaleX,
                                                          float scaleY, Callback callback, bool pulse);
    // Image files (see eng::Sprite::create).
    static DefaultRezedoMenuItem* menuWithFileImageNames(const std::string& normal,
                                                         const std::string& selected, float scaleX,
                                                         float scaleY, Callback callback, bool pulse);
    // Two frames with a label (tag LABEL_TAG) at their centre: a TTF font of `fontSize` points, or
    // a bitmap font (.fnt) with its text colour.
    static DefaultRezedoMenuItem* menuWithFileImageFramesWithText(
        eng::SpriteFrame* normal, eng::SpriteFrame* selected, float scaleX, float scaleY, Callback callback,
        bool pulse, const std::string& text, const std::string& fontFile, float fontSize);
    static DefaultRezedoMenuItem* menuWithFileImageFramesWithText(
        eng::SpriteFrame* normal, eng::SpriteFrame* selected, float scaleX, float scaleY, Callback callback,
        bool pulse, const std::string& text, const std::string& fntFile, const eng::Color3B& color);
    // The frames "Button.png" and "ButtonClicked.png" with `text` in the menu-button font, at the
    // positioner's menu-button font size.
    static DefaultRezedoMenuItem* menuWithText(const std::string& text, float scaleX, float scaleY,
                                               Callback callback, bool pulse);

    // Rebuild the look in place (sound switches, map level buttons): new images at a new base
    // scale, and the pulse request applied again. A label the item carries stays on top.
    void changeImageFrames(eng::SpriteFrame* normal, eng::SpriteFrame* selected, float scaleX, float scaleY,
                           bool pulse);
    // The same, and the label's text replaced.
    void changeImageFramesAndText(eng::SpriteFrame* normal, eng::SpriteFrame* selected, float scaleX,
                                  float scaleY, bool pulse, const std::string& text);

    // Starts or stops the pulse; ignored once StopAnimation ran. A stopped pulse puts the item
    // back at its base scale unless a press bounce is bringing it there.
    void setAnimationEnabled(bool on);
    // Stops the pulse for good.
    void StopAnimation();
    // Applies the pulse request of creation (or of the last change of images) again.
    virtual void ResetAnimation();
    void setLargePulse(bool large) { largePulse_ = large; }
    // The level scene silences the click of its sound switch.
    void setClickSound(bool on) { clickSound_ = on; }
    bool getClickSound() const { return clickSound_; }

    // Also switches the pulse to match while one is requested.
    void setEnabled(bool enabled) override;
    // Starts the press bounce (releasing adds nothing: the bounce returns to base by itself).
    void selected() override;
    // Plays the menu-button sound (sound on, item enabled, click sound on), then the callback.
    void activate() override;

    float getBaseScaleX() const { return baseScaleX_; }
    float getBaseScaleY() const { return baseScaleY_; }

protected:
    DefaultRezedoMenuItem() = default;
    // Sets up a new `item` (autoreleased on success, deleted and null on failure).
    template <class Item>
    static Item* adopt(Item* item, eng::Node* normal, eng::Node* selected, float scaleX, float scaleY,
                       Callback callback, bool pulse) {
        if (!item->initWithSprites(normal, selected, scaleX, scaleY, std::move(callback), pulse)) {
            delete item;
            return nullptr;
        }
        item->autorelease();
        return item;
    }
    bool initWithSprites(eng::Node* normal, eng::Node* selected, float scaleX, float scaleY,
                         Callback callback, bool pulse);
    // Runs the callback of the engine item without the click sound.
    void activateQuietly() { eng::MenuItemSprite::activate(); }
    // A sprite of `frame` (autoreleased), or null for a null frame.
    static eng::Sprite* spriteOf(eng::SpriteFrame* frame);

private:
    void setBaseScale(float scaleX, float scaleY);
    // The label carried on top, or null.
    eng::Node* label() const;

    float baseScaleX_ = 1.f;
    float baseScaleY_ = 1.f;
    bool pulseWanted_ = false;
    bool largePulse_ = false;
    bool pulseStopped_ = false;
    bool enabledState_ = true;
    bool clickSound_ = true;
};

}  // namespace puzzle
