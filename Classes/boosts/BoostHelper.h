#pragma once

#include <functional>
#include <string>
#include <vector>

#include "boosts/NewBoost.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class FiniteTimeAction;
class MenuItemSprite;
class Node;
class ProgressTimer;
class Sprite;
class SpriteFrame;
}  // namespace eng

namespace puzzle {
class Ball;
class BaseRezedosModeProtocol;
}  // namespace puzzle

// The look of one boost kind: its lantern on the level scene (button, owned and level badges with
// their counters, progress ring, shine, tutorial arrow, video tag) and what the game mode shows of
// the boost in play (cannon image, load sound, the boost ball's frame and idle animation, the
// explosions, the aiming dots' colour and z order). The base holds the lantern mechanics; the
// subclasses supply the per-kind values.
//
// Node tags on the lantern button: kPlusTag, kRingTag, 500000-500004 the badges and labels,
// kVideoTag, kSecondShineTag, kShineEffectTag. Ownership: owned by its BoostProperties; the
// lantern's nodes belong to the scene graph (button, shine background, arrow and video tag are
// also retained here). Game thread only.
class BoostHelper {
public:
    static constexpr int kPlusTag = 151;
    static constexpr int kRingTag = 10001;
    static constexpr int kOwnedPlusTag = 500000;
    static constexpr int kOwnedBadgeTag = 500001;
    static constexpr int kOwnedLabelTag = 500002;
    static constexpr int kLevelBadgeTag = 500003;
    static constexpr int kLevelLabelTag = 500004;
    static constexpr int kVideoTag = 500013;  // also the first shine action
    static constexpr int kSecondShineTag = 500014;
    static constexpr int kShineEffectTag = 500015;
    static constexpr int kIdleAnimationTag = 61616162;

    // 1 the bomb's look, 2 the fireball's; null (logged) for any other name.
    static BoostHelper* createHelper(Name name);
    virtual ~BoostHelper();

    // What differs between the kinds, as data (the subclasses hand theirs to the constructor).
    struct Looks {
        const char* spriteFrame;
        const char* cannonImage;
        const char* pressedOnLanternKey;
        const char* arrowLanternDeactiveKey;
        int dotsZOrder;
        eng::Color3B dotsColor;
        const char* buttonImage;
        const char* shineButtonImage;
        const char* fullButtonImage;
        const char* buttonEffectImage;
        const char* toShineFrames;
        const char* shineFrames;
        float shineSpeed;
        int tutorialArrowTag;
        bool plusOnTheLeft;
    };

    // --- Per-kind values ------------------------------------------------------------------------
    // The first part of a boost's explosion at `ball` on the board (an autoreleased action); the
    // base's plays "transparent%d.png" from 1, then waits 0.03 s.
    virtual eng::FiniteTimeAction* createFirstExplodeAnimation(puzzle::BaseRezedosModeProtocol* board,
                                                               int colour, puzzle::Ball* ball);
    // A 0.03 s wait for every kind.
    virtual eng::FiniteTimeAction* createSecondExplodeAnimation();
    // The idle animation on the boost ball sitting on the cannon.
    virtual void runIdleAnimation(puzzle::BaseRezedosModeProtocol* board, bool flag) = 0;
    virtual const char* getBoostLoadSound() = 0;
    // Without looks (the base alone) these answer nothing: empty names, null frame, tag -1 (the
    // frame templates, the shine speed and the arrow tag with an assertion line).
    eng::SpriteFrame* getBoostSpriteFrame() const;
    std::string getBoostCannonImage() const;
    std::string getPressedOnLanternKey() const;
    std::string getArrowLanternDeactiveKey() const;
    int getDotsZOrder() const;
    eng::Color3B getDotsColor() const;
    std::string getBoostButtonImage() const;
    std::string getBoostShineButtonImage() const;
    std::string getBoostFullButtonImage() const;
    std::string getButtonEffectAnimationImage() const;
    std::string getToShineAnimationFrameTemplate() const;
    std::string getShineAnimationFrameTemplate() const;
    float getShineAnimationSpeed() const;
    int getTutorialArrowTag() const;
    bool isPlusOnTheLeft() const;
    // The owned and level badges are built (both kinds have them).
    bool isChallengePackActive() const { return looks_ != nullptr; }

    // --- The lantern ----------------------------------------------------------------------------
    void setBoost(Name name) { boost_ = name; }
    Name getBoost() const { return boost_; }
    eng::MenuItemSprite* getItem() const { return button_.get(); }
    eng::ProgressTimer* getTimer() const { return ring_; }
    eng::Sprite* getShineBg() const { return shineBackground_.get(); }
    eng::Sprite* getShineEffect() const { return shineEffect_; }
    eng::Sprite* getTutorialArrow() const { return arrow_.get(); }

    // Builds the lantern for a screen `width` points wide; `callback` is its tap handler. A
    // lantern built before is replaced.
    void buildGUI(eng::Node* parent, float width, int ownedCount, int levelCount,
                  std::function<void(eng::Ref*)> callback);
    // Type 1: the level badge (faded in when hidden) shows `count`, the owned badge hides. Other
    // types: the owned badge (faded in when hidden) shows `count`, "+" when it is below 1.
    void refreshAmount(int count, int type);
    // The ring runs to `percent` in 0.25 s.
    void setTimerProgressTo(float percent);
    void setShineVisible(bool visible);
    bool getIsShineVisible() const;
    void runShineAnimation();
    void removeShineAnimation();
    void setShinePosition(const eng::Vec2& point);
    void ActiveTutorialArrow();
    void DeActiveTutorialArrow();
    void addRvTagOnBoost();
    void removeRvTagOnBoost();
    // The "fire ball" text grows in the screen's upper middle on `scene` and goes.
    void runFirballTextAnimation(eng::Node* scene);
    // The boost ball pulses and `pattern`'s frames play on a sprite at its place (tag 61616162).
    void runSpriteSheetIdleAnimation(puzzle::BaseRezedosModeProtocol* board, const std::string& pattern,
                                     float scale, float delay);
    // Removes the idle animation beside `ball`'s sprite.
    static void removeIdleAnimation(puzzle::Ball* ball);

protected:
    BoostHelper(Name name, const Looks* looks);

    // The frames of a "%02d" pattern, from `first` up to the first missing one. Looked up at each
    // call: the frame cache may be emptied while the looks live on.
    static std::vector<eng::SpriteFrame*> framesOf(const std::string& pattern, int first = 0);
    // The base explosion: "transparent%d.png" from 1 at the ball, then a 0.03 s wait.
    eng::FiniteTimeAction* transparentExplosion(puzzle::BaseRezedosModeProtocol* board, puzzle::Ball* ball);
    // Plays `frames` once on the board's bubble layer at `ball`'s sprite, scaled by `scale`.
    static void playExplosionAt(puzzle::BaseRezedosModeProtocol* board, puzzle::Ball* ball,
                                const std::vector<eng::SpriteFrame*>& frames, float scale, float delay);

private:
    void buildBadges(float width);
    static void fadeInShown(eng::Node* node);

    Name boost_ = NAME_NONE;
    const Looks* looks_ = nullptr;
    eng::RefPtr<eng::MenuItemSprite> button_;
    eng::ProgressTimer* ring_ = nullptr;
    eng::Sprite* shineEffect_ = nullptr;
    eng::RefPtr<eng::Sprite> shineBackground_;
    eng::RefPtr<eng::Sprite> arrow_;
    eng::RefPtr<eng::Sprite> videoTag_;
};
