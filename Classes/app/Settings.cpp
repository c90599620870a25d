/*
 * Loads two player choices when the single instance is made and answers later reads from memory. A
 * setter changes the member and the store together, and skips both when the value is the current
 * one. Aiming numbers pass the same range check on load and on change, so the member holds one of
 * the named methods.
 */
#include "app/Settings.h"

#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"

namespace classic {
namespace {

const char* const kPuzzleModeAim = "puzzleModeAim";
const char* const kColorBlind = "ColorBlind";

bool isAimingMethod(int method) {
    // Two bounds are enough because the enumerators run from 0 to 2 without a gap.
    return method >= EAIM_CROSSHAIR && method <= EAIM_NONE;
}

EAIM_METHOD readAim(const char* key) {
    const int stored = eng::UserDefault::getInstance()->getIntegerForKey(key, EAIM_LASER_DOTS);
    // The check must precede the cast. A stored 7 gives laser dots in memory, and the store is not
    // rewritten here.
    if (isAimingMethod(stored))
        return static_cast<EAIM_METHOD>(stored);
    ENG_LOGW("settings", "stored %s %d is no aiming method; using laser dots", key, stored);
    return EAIM_LASER_DOTS;
}

}  // namespace

Settings* Settings::shared = nullptr;

Settings* Settings::getInstance() {
    if (!shared)
        shared = new Settings();
    return shared;
}

void Settings::destroyInstance() {
    delete shared;
    shared = nullptr;
}

Settings::Settings()
    : puzzleAim_(readAim(kPuzzleModeAim)),
      colorblind_(eng::UserDefault::getInstance()->getBoolForKey(kColorBlind, false)) {}

void Settings::SetPuzzleAimingMethod(int method) {
    if (!isAimingMethod(method)) {
        ENG_LOGW("settings", "aiming method %d refused", method);
        return;
    }
    if (method == puzzleAim_)
        return;
    puzzleAim_ = static_cast<EAIM_METHOD>(method);
    eng::UserDefault::getInstance()->setIntegerForKey(kPuzzleModeAim, method);
}

void Settings::SetColorblind(bool on) {
    if (on == colorblind_)
        return;
    colorblind_ = on;
    eng::UserDefault::getInstance()->setBoolForKey(kColorBlind, on);
}

}  // namespace classic
