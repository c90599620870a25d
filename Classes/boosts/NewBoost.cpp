/*
 * Keeps the counts of one boost kind and derives from them which type the player can use now. The
 * owned count lives in the settings store as JSON text, while the level and next-level counts
 * exist in memory only. Changes come in through increaseOrDecreaseCount, which picks the count to
 * alter, raises the update flag and derives the type again. A next-level grant waits in pending_
 * until init or ResetUnRevertBoost moves it into level_.
 */
#include "boosts/NewBoost.h"

#include <cstdio>

#include "app/JsonConverter.h"
#include "app/JsonNumber.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "engine/values/Dictionary.h"
#include "rules/UndoManager.h"

namespace {

constexpr const char* kModule = "boosts";
constexpr const char* kCountMember = "count";

}  // namespace

NewBoost::NewBoost(Name name) : name_(name) {
    init();
}

void NewBoost::init() {
    shouldUpdate_ = false;
    earnedByPlaying_ = false;
    // Zeroed before the store is read, because InitCountOfRevertBoost leaves the count alone when
    // no usable value is found.
    owned_ = 0;
    level_ = 0;
    usesThisLevel_ = 0;
    timerProgress_ = 0.f;
    InitCountOfRevertBoost();
    InitTutorial();
    // A pending grant of 2 becomes a level count of 2; a negative one becomes 0. It is cleared
    // next so that it cannot be granted twice.
    level_ = pending_ > 0 ? pending_ : 0;
    pending_ = 0;
    UpdateType();
    shouldUpdate_ = true;
}

std::string NewBoost::KeyFor(Name name) {
    char key[32];
    std::snprintf(key, sizeof key, "%d_boost", static_cast<int>(name));
    return key;
}

std::optional<int> NewBoost::CountFromText(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    const eng::Dictionary* dictionary = JsonConverter::dictionaryFrom(text);
    if (!dictionary)
        return std::nullopt;
    // The cast yields null both for a missing member and for one of another class, so one check
    // covers both.
    const auto* count = dynamic_cast<const JsonNumber*>(dictionary->objectForKey(kCountMember));
    if (!count)
        return std::nullopt;
    return count->intValue();
}

void NewBoost::InitCountOfRevertBoost() {
    const std::string text = eng::UserDefault::getInstance()->getStringForKey(KeyFor(name_));
    if (const std::optional<int> count = CountFromText(text))
        owned_ = *count;
    else if (!text.empty())
        ENG_LOGW(kModule, "%s holds no owned count; it stays %d", KeyFor(name_).c_str(), owned_);
}

void NewBoost::SetCountOfRevertBoost(int n) {
    // `n` is signed: 5 owned with -1 stores 4.
    owned_ += n;
    writeOwnedCount();
}

// The count goes in as a JSON number: the converter leaves the engine's own integers out, which
// would store {} and lose every owned boost at the next start.
void NewBoost::writeOwnedCount() const {
    eng::Dictionary* dictionary = eng::Dictionary::create();
    dictionary->setObject(JsonNumber::create(owned_), kCountMember);
    const std::optional<std::string> text = JsonConverter::strFrom(dictionary);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey(KeyFor(name_), text.value_or(""));
    store->flush();
}

void NewBoost::increaseOrDecreaseCount(int type, int n, bool forNextLevel) {
    if (type == TYPE_OWNED || type == TYPE_OWNED_TOO) {
        SetCountOfRevertBoost(n);
    } else {
        // Spending counts as a negative `n`, whichever of the two counts it goes to.
        if (n < 0)
            earnedByPlaying_ = false;
        (forNextLevel ? pending_ : level_) += n;
    }
    shouldUpdate_ = true;
    UpdateType();
}

void NewBoost::ResetUnRevertBoost() {
    level_ = pending_ > 0 ? pending_ : 0;
    pending_ = 0;
    earnedByPlaying_ = false;
    shouldUpdate_ = true;
    UpdateType();
}

void NewBoost::ResetRevertBoost() {
    owned_ = 0;
    // With owned_ at 0 this gives the same result as UpdateType.
    type_ = level_ > 0 ? TYPE_LEVEL : TYPE_NONE;
}

void NewBoost::UpdateType() {
    // Level boosts go first because they would be lost at the level's end: 1 for the level and 4
    // owned gives TYPE_LEVEL.
    type_ = level_ > 0 ? TYPE_LEVEL : (owned_ > 0 ? TYPE_OWNED : TYPE_NONE);
}

void NewBoost::SetTimerProgress(float progress) {
    // Must precede the assignment, while GetTimerProgress still returns the old value.
    puzzle::UndoManager::getInstance()->UpdateLastPercentageProgress(name_);
    timerProgress_ = progress;
}

const char* NewBoost::tutorialKey() const {
    // Every kind other than the bomb gets the fireball's key.
    return name_ == NAME_BOMB ? "pressed_on_bomb_lantern" : "pressed_on_fireball_lantern";
}

void NewBoost::InitTutorial() {
    tutorialShown_ = eng::UserDefault::getInstance()->getBoolForKey(tutorialKey(), false);
}

void NewBoost::SetTutorialShown() {
    tutorialShown_ = true;
    eng::UserDefault::getInstance()->setBoolForKey(tutorialKey(), true);
}
