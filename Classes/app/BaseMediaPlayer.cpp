/*
 * Routes sound effects to the host's player and music to the engine's audio engine, behind one
 * instance that is created on demand. Each fetch of the instance also makes sure a repeating timer
 * runs; that timer empties the set of effect names which playSoundEffect consults to drop repeats
 * in the limited game modes. The music calls share the name of the current file, which decides
 * between resuming and starting over.
 */
#include "app/BaseMediaPlayer.h"

#include "app/HostInterface.h"
#include "board/SharedMembers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

const char* const kWindowKey = "BaseMediaPlayer::update";
constexpr float kWindowSeconds = 0.2f;

// The modes whose effects are limited to one play per window: the puzzle map and Revovo Razuv.
bool limitsRepeats(int gameMode) {
    return gameMode == 0 || gameMode == 2;
}

}  // namespace

BaseMediaPlayer* BaseMediaPlayer::instance = nullptr;

BaseMediaPlayer* BaseMediaPlayer::getInstance() {
    if (!instance)
        instance = new BaseMediaPlayer();
    instance->scheduleWindow();
    return instance;
}

void BaseMediaPlayer::destroyInstance() {
    if (!instance)
        return;
    // The scheduled lambda captures the raw pointer, so the timer must go before the release, or a
    // later tick could reach a deleted object.
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(instance);
    instance->release();
    instance = nullptr;
}

void BaseMediaPlayer::scheduleWindow() {
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    if (scheduler->isScheduled(kWindowKey, this))
        return;
    scheduler->schedule([this](float dt) { update(dt); }, this, kWindowSeconds,
                        eng::Scheduler::REPEAT_FOREVER, 0.f, false, kWindowKey);
}

void BaseMediaPlayer::playSoundEffect(const char* file, bool loop) {
    if (!file) {
        ENG_LOGW("sound", "no effect named; nothing plays");
        return;
    }
    puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    if (!shared->GetIfSound())
        return;
    // The mode is tested first, so names are recorded only in the limited modes, and a muted
    // effect has already returned without using up its slot. Windows follow the timer, not the
    // effect: with clears at 0.2 s and 0.4 s, plays at 0.19 s and 0.21 s both sound, while a
    // further one at 0.35 s is dropped.
    if (limitsRepeats(shared->gameMode) && !played_.insert(file).second)
        return;
    HostInterface::playSoundEffect(file, loop);
}

void BaseMediaPlayer::stopSoundEffect(const char* file) {
    if (!file) {
        ENG_LOGW("sound", "no effect named; nothing stops");
        return;
    }
    HostInterface::stopSoundEffect(file);
}

void BaseMediaPlayer::stopAllEffects() {
    HostInterface::stopAllEffects();
}

void BaseMediaPlayer::pauseAllEffects() {
    HostInterface::pauseAllEffects();
}

void BaseMediaPlayer::resumeAllEffects() {
    HostInterface::resumeAllEffects();
}

void BaseMediaPlayer::playMusic(std::string file, bool loop) {
    if (file == currentMusic_) {
        resumeMusic();
        return;
    }
    eng::AudioEngine::getInstance()->playBackgroundMusic(file, loop);
    currentMusic_ = std::move(file);
}

void BaseMediaPlayer::stopMusic() {
    pauseMusic();
}

void BaseMediaPlayer::pauseMusic() {
    eng::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void BaseMediaPlayer::resumeMusic() {
    eng::AudioEngine::getInstance()->resumeBackgroundMusic();
}

bool BaseMediaPlayer::isBackgroundMusicPlaying() {
    return eng::AudioEngine::getInstance()->isBackgroundMusicPlaying();
}

void BaseMediaPlayer::update(float /*dt*/) {
    played_.clear();
}
