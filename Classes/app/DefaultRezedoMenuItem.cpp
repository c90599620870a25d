/*
 * Creates and animates the two-image menu button. The factories narrow down to menuWithSprites,
 * where adopt sets the new item up through initWithSprites; that sets the base scale first,
 * because both animations compute their targets from it. The pulse and the press bounce are
 * separate tagged actions on the same node, so each can be found, stopped or replaced by itself.
 * pulseWanted_ remembers what was asked for, while pulseStopped_ overrides it once StopAnimation
 * has run. Activation plays the click and then hands over to the engine item's callback.
 */
#include "app/DefaultRezedoMenuItem.h"

#include "app/BaseMediaPlayer.h"
#include "app/IPositioner.h"
#include "board/SharedFiles.h"
#include "engine/actions/Ease.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrameCache.h"

namespace puzzle {
namespace {

constexpr float kPulseSeconds = 1.f;
constexpr float kPulseFactor = 1.07f;
constexpr float kLargePulseFactor = 1.2f;
constexpr float kPressFactor = 1.1f;
constexpr float kPressUpSeconds = 0.18f;
constexpr float kPressUpRate = 2.7f;
constexpr float kPressDownRate = 1.7f;
// The scale, in base scales, from which the press times are counted.
constexpr float kPressReference = 1.25f;
constexpr int kLabelZ = 1;

// `item` with `label` on top at the centre of its normal image; null stays null.
DefaultRezedoMenuItem* withLabel(DefaultRezedoMenuItem* item, eng::Label* label) {
    if (!item)
        return nullptr;
    const eng::Size& size = item->getContentSize();
    label->setPosition(eng::Vec2(size.width / 2.f, size.height / 2.f));
    item->addChild(label, kLabelZ, DefaultRezedoMenuItem::LABEL_TAG);
    return item;
}

}  // namespace

DefaultRezedoMenuItem* DefaultRezedoMenuItem::menuWithSprites(eng::Node* normal, eng::Node* selected,
                                                              float scaleX, float scaleY, Callback callback,
                                                              bool pulse) {
    return adopt(new DefaultRezedoMenuItem(), normal, selected, scaleX, scaleY, std::move(callback), pulse);
}

DefaultRezedoMenuItem* DefaultRezedoMenuItem::menuWithFileImageFrames(eng::SpriteFrame* normal,
                                                                      eng::SpriteFrame* selected,
                                                                      float scaleX, float scaleY,
                                                                      Callback callback, bool pulse) {
    return menuWithSprites(spriteOf(normal), spriteOf(selected), scaleX, scaleY, std::move(callback), pulse);
}

DefaultRezedoMenuItem* DefaultRezedoMenuItem::menuWithFileImageNames(const std::string& normal,
                                                                     const std::string& selected,
                                                                     float scaleX, float scaleY,
                                                                     Callback callback, bool pulse) {
    return menuWithSprites(eng::Sprite::create(normal), eng::Sprite::create(selected), scaleX, scaleY,
                           std::move(callback), pulse);
}

DefaultRezedoMenuItem* DefaultRezedoMenuItem::menuWithFileImageFramesWithText(
    eng::SpriteFrame* normal, eng::SpriteFrame* selected, float scaleX, float scaleY, Callback callback,
    bool pulse, const std::string& text, const std::string& fontFile, float fontSize) {
    return withLabel(menuWithFileImageFrames(normal, selected, scaleX, scaleY, std::move(callback), pulse),
                     eng::Label::createWithTTF(text, fontFile, fontSize));
}

DefaultRezedoMenuItem* DefaultRezedoMenuItem::menuWithFileImageFramesWithText(
    eng::SpriteFrame* normal, eng::SpriteFrame* selected, float scaleX, float scaleY, Callback callback,
    bool pulse, const std::string& text, const std::string& fntFile, const eng::Color3B& color) {
    eng::Label* label = eng::Label::createWithBMFont(fntFile, text);
    label->setColor(color);
    return withLabel(menuWithFileImageFrames(normal, selected, scaleX, scaleY, std::move(callback), pulse),
                     label);
}

DefaultRezedoMenuItem* DefaultRezedoMenuItem::menuWithText(const std::string& text, float scaleX,
                                                           float scaleY, Callback callback, bool pulse) {
    const eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    return menuWithFileImageFramesWithText(
        frames->getSpriteFrameByName("Button.png"), frames->getSpriteFrameByName("ButtonClicked.png"), scaleX,
        scaleY, std::move(callback), pulse, text, SharedFiles::getInstance()->GetMenuButtonFont(),
        IPositioner::getInstance()->GetMenuButtonFontSize());
}

eng::Sprite* DefaultRezedoMenuItem::spriteOf(eng::SpriteFrame* frame) {
    return frame ? eng::Sprite::createWithSpriteFrame(frame) : nullptr;
}

bool DefaultRezedoMenuItem::initWithSprites(eng::Node* normal, eng::Node* selected, float scaleX,
                                            float scaleY, Callback callback, bool pulse) {
    if (!initWithImages(normal, selected, nullptr, std::move(callback)))
        return false;
    setBaseScale(scaleX, scaleY);
    pulseWanted_ = pulse;
    largePulse_ = false;
    // Cleared before setAnimationEnabled below, which returns at once while this flag is set.
    pulseStopped_ = false;
    enabledState_ = true;
    clickSound_ = true;
    setAnimationEnabled(pulse);
    return true;
}

void DefaultRezedoMenuItem::setBaseScale(float scaleX, float scaleY) {
    baseScaleX_ = scaleX;
    baseScaleY_ = scaleY;
    setScaleX(scaleX);
    setScaleY(scaleY);
}

eng::Node* DefaultRezedoMenuItem::label() const {
    return getChildByTag(LABEL_TAG);
}

void DefaultRezedoMenuItem::changeImageFrames(eng::SpriteFrame* normal, eng::SpriteFrame* selected,
                                              float scaleX, float scaleY, bool pulse) {
    eng::Sprite* normalImage = spriteOf(normal);
    // Tested before anything is altered, so a missing frame leaves images, scale and pulse as they
    // were.
    if (!normalImage) {
        ENG_LOGW("menu", "changeImageFrames: no normal frame; the look is kept");
        return;
    }
    setNormalImage(normalImage);
    setSelectedImage(spriteOf(selected));
    // The new image may differ in size, so a carried label is centred again: on a 200 by 80 item
    // it goes to (100, 40).
    if (eng::Node* text = label()) {
        const eng::Size& size = getContentSize();
        text->setPosition(eng::Vec2(size.width / 2.f, size.height / 2.f));
    }
    // A running bounce still aims at the old base scale and would pull the item back to it after
    // the change. With it gone, setAnimationEnabled also finds no press and resets the scale
    // itself when it stops a pulse.
    stopActionByTag(PRESS_TAG);
    setBaseScale(scaleX, scaleY);
    pulseWanted_ = pulse;
    setAnimationEnabled(pulse);
}

void DefaultRezedoMenuItem::changeImageFramesAndText(eng::SpriteFrame* normal, eng::SpriteFrame* selected,
                                                     float scaleX, float scaleY, bool pulse,
                                                     const std::string& text) {
    changeImageFrames(normal, selected, scaleX, scaleY, pulse);
    // The cast gives null both for an item without a label and for a tagged child of another type,
    // and the text is then left alone.
    if (auto* shown = dynamic_cast<eng::Label*>(label()))
        shown->setString(text);
}

void DefaultRezedoMenuItem::setAnimationEnabled(bool on) {
    if (pulseStopped_)
        return;
    // A running pulse is removed even when the call asks for one, so repeated calls do not stack
    // two pulses, and the restart picks up the current base scale and setLargePulse choice.
    if (getActionByTag(PULSE_TAG)) {
        stopActionByTag(PULSE_TAG);
        // A pulse can be cut at any size, so the base scale is restored here. During a press that
        // would make the bounce jump, and its last step ends at the base anyway.
        if (!getActionByTag(PRESS_TAG)) {
            setScaleX(baseScaleX_);
            setScaleY(baseScaleY_);
        }
    }
    if (!on)
        return;
    // setLargePulse only stores its flag, so a change takes effect the next time a pulse is built
    // here. With a base of 0.5 the peak is 0.535, or 0.6 for a large pulse.
    const float factor = largePulse_ ? kLargePulseFactor : kPulseFactor;
    eng::Action* pulse = eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(kPulseSeconds, baseScaleX_ * factor, baseScaleY_ * factor),
         eng::ScaleTo::create(kPulseSeconds, baseScaleX_, baseScaleY_)}));
    pulse->setTag(PULSE_TAG);
    runAction(pulse);
}

void DefaultRezedoMenuItem::StopAnimation() {
    // The flag comes second because setAnimationEnabled ignores calls once it is set, and the
    // pulse would keep running.
    setAnimationEnabled(false);
    pulseStopped_ = true;
}

void DefaultRezedoMenuItem::ResetAnimation() {
    setAnimationEnabled(pulseWanted_);
}

void DefaultRezedoMenuItem::setEnabled(bool enabled) {
    enabledState_ = enabled;
    eng::MenuItemSprite::setEnabled(enabled);
    // Without this test, enabling a button created without a pulse would start one.
    if (pulseWanted_)
        setAnimationEnabled(enabled);
}

void DefaultRezedoMenuItem::selected() {
    eng::MenuItemSprite::selected();
    // The times depend on the current x scale, so a press in mid-pulse or mid-bounce starts from
    // where the item is. At 1.07 times the base the ratio is 1.07 / 1.25 = 0.856, giving about
    // 0.154 s up and 1.168 s down. Only positive values are divided; otherwise the ratio is 0.8,
    // which also keeps 1 / ratio finite.
    const float scale = getScaleX();
    // A flat item (scale or base 0) bounces with the times from rest.
    const float ratio =
        scale > 0.f && baseScaleX_ > 0.f ? scale / (kPressReference * baseScaleX_) : 1.f / kPressReference;
    stopActionByTag(PRESS_TAG);
    eng::Action* press = eng::Sequence::create(
        {eng::EaseOut::create(eng::ScaleTo::create(kPressUpSeconds * ratio, kPressFactor * baseScaleX_,
                                                   kPressFactor * baseScaleY_),
                              kPressUpRate),
         eng::EaseOut::create(eng::ScaleTo::create(1.f / ratio, baseScaleX_, baseScaleY_), kPressDownRate)});
    press->setTag(PRESS_TAG);
    runAction(press);
}

void DefaultRezedoMenuItem::activate() {
    // The click is decided before the callback runs, so a callback that switches sound off comes
    // too late to silence it. BaseMediaPlayer applies the sound switch and the repeat limit.
    if (enabledState_ && clickSound_)
        BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetMenuButtonSound(),
                                                        false);
    activateQuietly();
}

}  // namespace puzzle
