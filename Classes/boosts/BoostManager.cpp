/*
 * Runs the bomb and fireball boosts from being earned or bought, through loading onto the cannon,
 * to being spent or taken back. Each kind has one record in a map, pairing its counts with the
 * look that draws its lantern, and calls naming a kind go through a lookup there. Taps and
 * purchases lead to loading or reverting, which change the counts, the loaded-boost fields and the
 * undo button together. Count changes reach the lanterns when RefreshBoosts runs, so it has to
 * follow them. The level scene and game mode are borrowed pointers that may be null, and much of
 * the code checks for that.
 */
#include "boosts/BoostManager.h"

#include "app/BaseMediaPlayer.h"
#include "app/LogManager.h"
#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/TrackableSprite.h"
#include "engine/actions/DelayTime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/UndoManager.h"

namespace {

// Seconds to wait when a name has no look to supply an explosion part, so the caller still gets an
// action to run.
constexpr float kExplodeStep = 0.03f;
// The level scene's super-swap cannon.
constexpr int kSuperSwapTag = 854;

// Null until the first getInstance call and again after destroyInstance. The cannon callback in
// loadBoostOnCannon tests it before using the manager.
BoostManager* instance = nullptr;

void playSound(const char* file) {
    BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

}  // namespace

BoostManager* BoostManager::getInstance() {
    if (!instance)
        instance = new BoostManager();
    return instance;
}

// Drops the reference held here and clears the pointer, so the next getInstance builds a new
// manager with new records. Pointers obtained earlier from find, GetBoost or GetHelper must not be
// kept across this call.
void BoostManager::destroyInstance() {
    if (instance)
        instance->release();
    instance = nullptr;
}

// The map is filled here and nowhere else, so the bomb and fireball records exist for the
// manager's whole life and pointers to them stay valid. createHelper may return null, which is why
// users of a helper test it.
BoostManager::BoostManager() {
    for (Name name : {NAME_BOMB, NAME_FIREBALL})
        properties_.emplace(
            name,
            BoostProperties{NewBoost(name), std::unique_ptr<BoostHelper>(BoostHelper::createHelper(name))});
}

// Yields null for NAME_NONE or any name other than the two kinds. Callers rely on this to turn
// such names into a no-op or a default value.
BoostProperties* BoostManager::find(Name name) {
    const auto it = properties_.find(name);
    return it == properties_.end() ? nullptr : &it->second;
}

NewBoost* BoostManager::GetBoost(Name name) {
    BoostProperties* properties = find(name);
    return properties ? &properties->boost : nullptr;
}

BoostHelper* BoostManager::GetHelper(Name name) {
    BoostProperties* properties = find(name);
    return properties ? properties->helper.get() : nullptr;
}

// Prefers the board of the game mode and falls back to the level scene. The result is null when
// neither is set.
puzzle::BaseRezedosModeProtocol* BoostManager::board() const {
    if (mode_ && mode_->GetProtocol())
        return mode_->GetProtocol();
    return layer_;
}

void BoostManager::SetArcadeLevelLayerPointer(eng::Node* node) {
    // A null node or one of another type gives null here, so the same call also detaches the
    // scene.
    layer_ = dynamic_cast<puzzle::ArcadeLevelLayer*>(node);
}

// --- Lanterns ---------------------------------------------------------------------------------------

void BoostManager::buildGUI(Name name, eng::Node* parent, float width,
                            std::function<void(eng::Ref*)> callback) {
    BoostProperties* properties = find(name);
    if (!properties || !properties->helper)
        return;
    properties->helper->buildGUI(parent, width, properties->boost.GetCountOfRevertBoost(),
                                 properties->boost.GetCountOfUnrevertBoost(), std::move(callback));
}

eng::MenuItemSprite* BoostManager::getItem(Name name) const {
    // Searches the map directly because find is not const.
    const auto it = properties_.find(name);
    return it == properties_.end() || !it->second.helper ? nullptr : it->second.helper->getItem();
}

void BoostManager::SetPositionOfLantern(Name name, const eng::Vec2& point) {
    BoostHelper* helper = GetHelper(name);
    eng::MenuItemSprite* button = helper ? helper->getItem() : nullptr;
    if (!button)
        return;
    button->setPosition(point);
    const eng::Size size = button->getContentSize();
    // The shine is placed in the button's own coordinates, so its centre is half the size: a 120
    // by 80 button gives (60, 40).
    helper->setShinePosition(eng::Vec2(size.width / 2.f, size.height / 2.f));
    button->stopAllActions();
}

void BoostManager::ForEachBoost(const std::function<void(Name)>& each) {
    for (auto& [name, properties] : properties_) each(name);
}

// --- Taps, loading and taking back ------------------------------------------------------------------

void BoostManager::BoostClicked(eng::Node* /*node*/, Name name) {
    // A this-level boost on the cannon cannot be taken back.
    if (!layer_ || cannonBoostType_ == TYPE_LEVEL)
        return;
    NewBoost* tapped = GetBoost(name);
    if (!tapped)
        return;
    // The type is read before anything is reverted or loaded, and the same value then goes to
    // loadBoostOnCannon, so the count it takes from matches the check made here.
    const int type = tapped->GetType();
    // Uses layer_ without a test, which holds because the function has already returned if there
    // is no level scene.
    const auto purchase = [this, name] {
        layer_->OpenPurchase(name == NAME_BOMB ? kBombProduct : kFireballProduct);
    };
    // Tapping the kind that is already loaded takes it back and restores the plain cannon.
    if (cannonBoost_ == name) {
        RevertBoostFromCannon(name, true);
    } else if (cannonBoost_ != NAME_NONE) {
        // While the other kind is loaded, a swap needs TYPE_LEVEL or TYPE_OWNED. Any other type
        // opens the purchase and leaves the loaded boost where it is.
        if (type == TYPE_LEVEL || type == TYPE_OWNED) {
            RevertBoostFromCannon(cannonBoost_, false);
            loadBoostOnCannon(name, type, true);
        } else {
            purchase();
        }
    } else if (type != TYPE_NONE) {
        loadBoostOnCannon(name, type, false);
    } else {
        purchase();
    }
    RefreshBoosts();
}

// Spends one boost of the given type and makes it the loaded one. The counts and the loaded state
// change first and do not need a level scene; the sprite, particles and cannon picture follow if
// there is one. The lanterns are not refreshed here, so callers do that afterwards.
void BoostManager::loadBoostOnCannon(Name name, int type, bool swap) {
    BoostProperties* properties = find(name);
    if (!properties)
        return;
    NewBoost& boost = properties->boost;
    puzzle::UndoManager* undo = puzzle::UndoManager::getInstance();
    undo->SetUndoButtonVisiblity(name == NAME_NONE);
    // Loading a boost of any type lifts the block on earning this kind again, which SetHitCount
    // and CheckBombCondition test.
    boost.SetHadEarnedBoostByPlaying(false);
    if (properties->helper)
        playSound(properties->helper->getBoostLoadSound());
    SuperSwapVisibility(false);
    undo->UpdateLastNameAndTypeForUndo(name, static_cast<Type>(type));
    // A boost earned in this level is being used up, so its ring starts again from empty.
    if (type == TYPE_LEVEL)
        SetTimerProgressTo(name, 0.f);
    // Must come before the count is lowered below: it records the type the boost has now, while
    // the one being loaded is still counted.
    SetLastTypeOfBoostOnCannon(name);
    boost.IncreaseOrDecreaseBoostUseInCurrentLevel(1);
    boost.increaseOrDecreaseCount(type, -1, false);
    if (!layer_)
        return;
    if (mode_) {
        mode_->SetCurrentBoost(name);
        if (puzzle::Ball* ball = layer_->GetBoostBall())
            puzzle::ArcadeRezedosMode::SetBoostSprite(ball->GetSprite(), name);
    }
    // A swap shows two particle effects at the cannon and starts the idle animation at once.
    // Otherwise the animation waits for the callback of SwitchCannon.
    if (swap) {
        const puzzle::SharedFiles* files = puzzle::SharedFiles::getInstance();
        for (const char* plist : {files->GetCannonChangeParticle(), files->GetStarsMagicParticle()}) {
            if (eng::ParticleSystem* particles = eng::ParticleSystem::create(plist)) {
                particles->setPosition(layer_->GetCannonPosition());
                layer_->addChild(particles, 20);
            }
        }
        RunIdleAnimation(name);
    } else if (properties->helper) {
        // The callback captures the name rather than this and checks the instance, so it does
        // nothing if the manager has been destroyed by the time it runs.
        layer_->SwitchCannon(properties->helper->getBoostCannonImage(), [name] {
            if (instance)
                instance->RunIdleAnimation(name);
        });
    }
}

// With restoreCannon false the loaded-boost fields keep their old values, so the caller must load
// another boost straight after, as BoostClicked and BoosterPurchase do.
void BoostManager::RevertBoostFromCannon(Name name, bool restoreCannon) {
    puzzle::BaseRezedosModeProtocol* scene = board();
    puzzle::Ball* ball = scene ? scene->GetBoostBall() : nullptr;
    NewBoost* boost = GetBoost(name);
    // Nothing has changed yet at this point: without a ball, or with NAME_NONE because no boost is
    // loaded, the counts and the cannon stay as they are.
    if (!ball || !boost)
        return;
    // Undoes the use that loadBoostOnCannon counted, so a boost taken back does not count as used
    // in this level.
    boost->IncreaseOrDecreaseBoostUseInCurrentLevel(-1);
    // Back as owned, whatever type it was loaded with.
    boost->increaseOrDecreaseCount(TYPE_OWNED, 1, false);
    BoostHelper::removeIdleAnimation(ball);
    if (!restoreCannon)
        return;
    scene->SwitchCannon("cannon_reg.png", nullptr);
    if (mode_)
        mode_->SetCurrentBoost(NAME_NONE);
    puzzle::UndoManager::getInstance()->SetUndoButtonVisiblity(true);
    cannonBoost_ = NAME_NONE;
    cannonBoostType_ = TYPE_NONE;
}

void BoostManager::RevertBoostWhenBucketLoad() {
    RevertBoostFromCannon(cannonBoost_, true);
    RefreshBoosts();
}

// --- Counts -----------------------------------------------------------------------------------------

void BoostManager::SetBoost(Name name, int type, int n, bool forNextLevel) {
    if (NewBoost* boost = GetBoost(name))
        boost->increaseOrDecreaseCount(type, n, forNextLevel);
}

void BoostManager::BoosterPurchase(Name name, int type, int n, bool loadNow) {
    NewBoost* boost = GetBoost(name);
    if (!boost)
        return;
    // The bought boosts are added before loading, since loading takes one off again: buying 3 with
    // loadNow adds 3, then removes 1, leaving 2 more than before.
    boost->increaseOrDecreaseCount(type, n, false);
    if (loadNow) {
        // The boost being replaced goes back to the owned count first. The cannon is not restored
        // in between, because the load below switches it.
        if (cannonBoost_ != NAME_NONE)
            RevertBoostFromCannon(cannonBoost_, false);
        loadBoostOnCannon(name, type, false);
    }
    RefreshBoosts();
    LogManager::LogMessage("qa_booster_purchased", name == NAME_BOMB ? "Bomb" : "FireBall");
}

void BoostManager::RefreshBoosts() {
    for (auto& [name, properties] : properties_) {
        RefreshAmountOnBoost(properties);
        CheckShineAnimationState(properties);
    }
}

void BoostManager::RefreshAmountOnBoost(BoostProperties& properties) {
    NewBoost& boost = properties.boost;
    // The count flag keeps repeated refreshes cheap: badges and tutorial arrow are touched just
    // when a count was marked as changed, and the flag is cleared afterwards. The shine is checked
    // separately on every refresh.
    if (!boost.GetShouldUpdateCount())
        return;
    const int type = boost.GetType();
    const bool owned = type == TYPE_OWNED || type == TYPE_OWNED_TOO;
    if (properties.helper)
        properties.helper->refreshAmount(
            owned ? boost.GetCountOfRevertBoost() : boost.GetCountOfUnrevertBoost(), type);
    boost.SetShouldUpdateCount(false);
    CheckTutorialState(properties);
}

void BoostManager::CheckTutorialState(BoostProperties& properties) {
    if (!properties.helper)
        return;
    if (properties.boost.GetType() == TYPE_LEVEL && properties.boost.IsTutorialActive())
        properties.helper->ActiveTutorialArrow();
    else
        properties.helper->DeActiveTutorialArrow();
}

void BoostManager::CheckShineAnimationState(BoostProperties& properties) {
    BoostHelper* helper = properties.helper.get();
    if (!helper)
        return;
    if (properties.boost.GetType() == TYPE_LEVEL) {
        // RefreshBoosts runs often, so a shine that is already visible is left alone instead of
        // having its animation started again.
        if (!helper->getIsShineVisible()) {
            helper->setShineVisible(true);
            helper->runShineAnimation();
        }
        return;
    }
    helper->setShineVisible(false);
    helper->removeShineAnimation();
}

void BoostManager::ResetBoostsInNewLevel(bool replay) {
    // A restart right after a fired boost returns before anything is reset, so the counts, the
    // loaded boost and the fireball charge all carry over.
    if (replay && boostFiredOnLastShot_)
        return;
    cannonBoost_ = NAME_NONE;
    cannonBoostType_ = TYPE_NONE;
    for (auto& [name, properties] : properties_) {
        if (BoostHelper* helper = properties.helper.get()) {
            // Shine and arrow are switched off for both kinds first. The RefreshBoosts call below
            // lights the shine again for a kind whose type is still TYPE_LEVEL.
            helper->setShineVisible(false);
            helper->removeShineAnimation();
            helper->DeActiveTutorialArrow();
        }
        properties.boost.ResetUnRevertBoost();
        properties.boost.ResetBoostUseInCurrentLevel();
        if (!replay)
            SetTimerProgressTo(name, 0.f);
        else if (name == NAME_FIREBALL && hitCount_ > 0)
            --hitCount_;
    }
    RefreshBoosts();
    if (!replay)
        SetHitCount(true, false);
}

// --- Earning ----------------------------------------------------------------------------------------

void BoostManager::SetHitCount(bool reset, bool fromCandy) {
    NewBoost* fireball = GetBoost(NAME_FIREBALL);
    // While an earned fireball waits to be loaded, the charge is frozen, and even a reset is
    // ignored.
    if (fireball->GetHadEarnedBoostByPlaying())
        return;
    if (reset) {
        hitCount_ = 0;
        SetTimerProgressTo(NAME_FIREBALL, 0.f);
    } else if (fromCandy && lastShotPlain_) {
        lastShotPlain_ = false;
        return;
    } else {
        ++hitCount_;
        // The cast comes before the division, so the fraction survives: 3 hits give 3 / 7 * 100,
        // about 42.9 percent, and 7 give 100.
        SetTimerProgressTo(NAME_FIREBALL, static_cast<float>(hitCount_) / kHitsToFireball * 100.f);
    }
    CheckFireballCondition();
}

void BoostManager::CheckFireballCondition() {
    if (hitCount_ >= kHitsToFireball && !GetBoost(NAME_FIREBALL)->GetHadEarnedBoostByPlaying())
        WonFireball();
}

void BoostManager::WonFireball() {
    BoostProperties* fireball = find(NAME_FIREBALL);
    // Set before anything else so that this fireball cannot be earned twice. loadBoostOnCannon
    // clears it.
    fireball->boost.SetHadEarnedBoostByPlaying(true);
    playSound(puzzle::SharedFiles::getInstance()->GetPowerupFireBallSound());
    if (layer_ && fireball->helper)
        fireball->helper->runFirballTextAnimation(layer_);
    fireball->boost.increaseOrDecreaseCount(TYPE_LEVEL, 1, false);
    RefreshBoosts();
    // The next charge starts from zero once the earned flag is cleared. The ring is not emptied
    // here; loading a TYPE_LEVEL fireball does that.
    hitCount_ = 0;
}

bool BoostManager::CheckBombCondition(int combo) {
    NewBoost* bomb = GetBoost(NAME_BOMB);
    // A combo of 9 earns nothing and 10 earns a bomb. Further combos return false until a bomb is
    // loaded, which clears the flag.
    if (combo < kComboForBomb || bomb->GetHadEarnedBoostByPlaying())
        return false;
    bomb->SetHadEarnedBoostByPlaying(true);
    playSound(puzzle::SharedFiles::getInstance()->GetPowerupBombSound());
    bomb->increaseOrDecreaseCount(TYPE_LEVEL, 1, false);
    SetTimerProgressTo(NAME_BOMB, 100.f);
    RefreshBoosts();
    return true;
}

void BoostManager::SetTimerProgressTo(Name name, float percent) {
    BoostProperties* properties = find(name);
    if (!properties)
        return;
    if (properties->helper)
        properties->helper->setTimerProgressTo(percent);
    // The record keeps the value even when there is no look to draw it, so GetTimerProgress does
    // not depend on a lantern.
    properties->boost.SetTimerProgress(percent);
}

float BoostManager::GetTimerProgress(Name name) {
    NewBoost* boost = GetBoost(name);
    return boost ? boost->GetTimerProgress() : 0.f;
}

// --- Shot bookkeeping -------------------------------------------------------------------------------

void BoostManager::InitStateAfterNewTurn(Name name, bool force) {
    // Nothing is returned to the counts here, unlike in RevertBoostFromCannon: the boost was shot
    // and stays spent.
    if (name != NAME_BOMB && name != NAME_FIREBALL && !force)
        return;
    puzzle::UndoManager::getInstance()->SetUndoButtonVisiblity(true);
    cannonBoost_ = NAME_NONE;
    cannonBoostType_ = TYPE_NONE;
}

void BoostManager::SetLastTypeOfBoostOnCannon(Name name) {
    puzzle::UndoManager::getInstance()->SetUndoButtonVisiblity(name == NAME_NONE);
    cannonBoost_ = name;
    NewBoost* boost = GetBoost(name);
    // A snapshot taken at loading time. GetType can give a different answer later, as the counts
    // change.
    cannonBoostType_ = boost ? boost->GetType() : TYPE_NONE;
}

void BoostManager::SuperSwapVisibility(bool visible) {
    if (!layer_)
        return;
    if (eng::Node* swap = layer_->getChildByTag(kSuperSwapTag))
        swap->setVisible(visible);
    for (puzzle::Ball* ball : {layer_->GetNextBall(), layer_->GetAfterNextBall()}) {
        // Either bubble may be missing or have no sprite, and is then skipped.
        if (ball && ball->GetSprite())
            ball->GetSprite()->setVisible(visible);
    }
}

// --- Forwards to the looks --------------------------------------------------------------------------

eng::FiniteTimeAction* BoostManager::CreateFirstExplodeAnimation(Name name, int colour, puzzle::Ball* ball) {
    BoostHelper* helper = GetHelper(name);
    // The action is built against whichever board is current at the time of the call.
    return helper ? helper->createFirstExplodeAnimation(board(), colour, ball)
                  : eng::DelayTime::create(kExplodeStep);
}

eng::FiniteTimeAction* BoostManager::CreateSecondExplodeAnimation(Name name) {
    BoostHelper* helper = GetHelper(name);
    return helper ? helper->createSecondExplodeAnimation() : eng::DelayTime::create(kExplodeStep);
}

const char* BoostManager::GetBoostLoadSound(Name name) {
    BoostHelper* helper = GetHelper(name);
    return helper ? helper->getBoostLoadSound() : nullptr;
}

eng::SpriteFrame* BoostManager::GetBoostSpriteFrame(Name name) {
    BoostHelper* helper = GetHelper(name);
    return helper ? helper->getBoostSpriteFrame() : nullptr;
}

std::string BoostManager::GetBoostCannonImage(Name name) {
    BoostHelper* helper = GetHelper(name);
    // An unknown name, NAME_NONE included, gets the plain cannon, the same picture
    // RevertBoostFromCannon restores.
    return helper ? helper->getBoostCannonImage() : "cannon_reg.png";
}

void BoostManager::RunIdleAnimation(Name name) {
    if (BoostHelper* helper = GetHelper(name))
        helper->runIdleAnimation(board(), false);
}

int BoostManager::GetDotsZOrder(Name name) {
    BoostHelper* helper = GetHelper(name);
    return helper ? helper->getDotsZOrder() : 0;
}

eng::Color3B BoostManager::GetDotsColor(Name name) {
    BoostHelper* helper = GetHelper(name);
    return helper ? helper->getDotsColor() : eng::Color3B{};
}

void BoostManager::UpdateType(Name name) {
    if (NewBoost* boost = GetBoost(name))
        boost->UpdateType();
}

void BoostManager::ResetRevertBoost(Name name) {
    if (NewBoost* boost = GetBoost(name))
        boost->ResetRevertBoost();
}

// Gives the type the record has now, not the one stored when a boost was loaded, which is
// GetCannonBoostType.
Type BoostManager::GetType(Name name) {
    NewBoost* boost = GetBoost(name);
    return boost ? boost->GetType() : TYPE_NONE;
}

int BoostManager::GetNumberOfBoostUseInCurrentLevel(Name name) {
    NewBoost* boost = GetBoost(name);
    return boost ? boost->GetNumberOfBoostUseInCurrentLevel() : 0;
}

void BoostManager::addRvTagOnBoostToAllBoosters() {
    for (auto& [name, properties] : properties_) {
        if (properties.helper)
            properties.helper->addRvTagOnBoost();
    }
}

void BoostManager::removeRvTagOnBoostToAllBoosters() {
    for (auto& [name, properties] : properties_) {
        if (properties.helper)
            properties.helper->removeRvTagOnBoost();
    }
}
