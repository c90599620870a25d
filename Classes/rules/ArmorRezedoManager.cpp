/*
 * Keeps an armour level for each armoured bubble and shows it with two overlay sprites. Both
 * overlays are built when armour is added; a later change only switches which one is visible,
 * until level 0 takes them off and erases the record. Bubbles are found by uid, so no Ball pointer
 * is kept between calls.
 */
#include "rules/ArmorRezedoManager.h"

#include <algorithm>

#include "board/Ball.h"
#include "board/TrackableSprite.h"
#include "engine/scene/Sprite.h"

namespace puzzle {
namespace {

constexpr float kOverlayWidth = 1.005f;

// An overlay centred on the bubble's sprite, `kOverlayWidth` of its width (an empty sprite when
// the frame is missing, so the armour still works).
eng::Sprite* makeOverlay(Ball* ball, const char* frame) {
    eng::Sprite* overlay = eng::Sprite::createWithSpriteFrameName(frame);
    if (!overlay)
        overlay = eng::Sprite::create();
    TrackableSprite* sprite = ball->GetSprite();
    const eng::Size size = sprite->getContentSize();
    overlay->setPosition(eng::Vec2(size.width / 2.f, size.height / 2.f));
    // A bubble 60 wide with art 120 wide gives 1.005 * 60 / 120 = 0.5025. The check keeps an empty
    // sprite from causing a division by zero.
    if (overlay->getContentSize().width > 0.f && size.width > 0.f)
        overlay->setScale(kOverlayWidth * size.width / overlay->getContentSize().width);
    sprite->addChild(overlay, 5);
    return overlay;
}

}  // namespace

ArmorRezedoManager::ArmorRezedoManager(eng::Node* /*node*/, BoardProtocol* /*board*/) {}

ArmorRezedoManager::~ArmorRezedoManager() {
    // The overlays hang on the bubbles' sprites, so dropping the references alone would leave them
    // on screen.
    for (auto& [uid, armour] : armours_) remove(armour);
}

void ArmorRezedoManager::addArmorRezedo(Ball* ball, int level) {
    if (!ball || level < 1)
        return;
    Armour& armour = armours_[ball->GetUID()];
    // A bubble that already has armour loses its old overlays first, or they would stay beneath
    // the new ones.
    remove(armour);
    armour.level = level;
    armour.shield.reset(makeOverlay(ball, "shield.png"));
    armour.broken.reset(makeOverlay(ball, "shield_broke.png"));
    show(armour);
}

int ArmorRezedoManager::GetArmor(const Ball* ball) const {
    if (!ball || armours_.empty())
        return 0;
    auto found = armours_.find(ball->GetUID());
    return found == armours_.end() ? 0 : found->second.level;
}

void ArmorRezedoManager::ReduceArmorTo(Ball* ball, int level) {
    if (!ball)
        return;
    auto found = armours_.find(ball->GetUID());
    if (found == armours_.end())
        return;
    found->second.level = std::max(level, 0);
    if (found->second.level == 0) {
        remove(found->second);
        armours_.erase(found);
        return;
    }
    show(found->second);
}

void ArmorRezedoManager::show(const Armour& armour) {
    // Every level from 2 up looks the same: level 3 also shows the whole shield.
    if (armour.shield)
        armour.shield->setVisible(armour.level >= 2);
    if (armour.broken)
        armour.broken->setVisible(armour.level == 1);
}

void ArmorRezedoManager::remove(Armour& armour) {
    for (eng::RefPtr<eng::Sprite>* overlay : {&armour.shield, &armour.broken}) {
        if (*overlay)
            (*overlay)->removeFromParent();
        overlay->reset(nullptr);
    }
}

}  // namespace puzzle
