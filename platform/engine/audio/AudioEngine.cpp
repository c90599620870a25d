/*
 * Resolves a file name to a path, which then serves as the back end's key, hands over the file's
 * bytes the first time that key is wanted, and forwards playback calls to the installed back end.
 * Music and effects share one loading routine and differ only in the pair of member functions
 * passed to it. An empty key from loading tells the play calls to do nothing.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/null/SilentBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {
namespace {

AudioEngine* g_instance = nullptr;

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance)
        g_instance = new AudioEngine();
    return g_instance;
}

void AudioEngine::destroyInstance() {
    // The next getInstance() builds a fresh engine, with the silent back end and full volume
    // again.
    delete g_instance;
    g_instance = nullptr;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentBackend>()) {}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    // Loaded sounds go with the old back end, so their files are read again when next wanted.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
    // A new back end knows nothing of the volume set earlier.
    backend_->setMusicVolume(musicVolume_);
}

std::string AudioEngine::load(const std::string& file, IsLoaded isLoaded, Load loadBytes) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        ENG_LOGW("audio", "no file name given; nothing plays");
        return {};
    }
    // Asked before the file is looked up, so a loaded sound plays again without touching storage.
    if ((backend_.get()->*isLoaded)(path))
        return path;
    if (!files->isFileExist(path)) {
        ENG_LOGW("audio", "sound file '%s' not found; nothing plays", file.c_str());
        return {};
    }
    std::vector<uint8_t> bytes = files->getDataFromFile(path);
    if (bytes.empty()) {
        ENG_LOGW("audio", "sound file '%s' is empty or unreadable; nothing plays", file.c_str());
        return {};
    }
    // The back end logs why it cannot decode.
    if (!(backend_.get()->*loadBytes)(path, std::move(bytes)))
        return {};
    return path;
}

std::string AudioEngine::loadMusic(const std::string& file) {
    return load(file, &AudioBackend::isMusicLoaded, &AudioBackend::loadMusic);
}

std::string AudioEngine::loadEffect(const std::string& file) {
    return load(file, &AudioBackend::isEffectLoaded, &AudioBackend::loadEffect);
}

// --- Music -----------------------------------------------------------------------------------

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    loadMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string key = loadMusic(file);
    // On a failed load, music already on keeps playing.
    if (!key.empty())
        backend_->playMusic(key, loop);
}

void AudioEngine::stopBackgroundMusic() {
    backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Stored after clamping, so 1.5 is reported, and handed to a later back end, as 1.
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    backend_->setMusicVolume(musicVolume_);
}

// --- Effects ---------------------------------------------------------------------------------

void AudioEngine::preloadEffect(const std::string& file) {
    loadEffect(file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const std::string key = loadEffect(file);
    if (key.empty())
        return 0;
    // Pan and gain are held to their ranges here; pitch goes through as given.
    return backend_->playEffect(key, loop, pitch, std::clamp(pan, -1.f, 1.f), std::clamp(gain, 0.f, 1.f));
}

void AudioEngine::stopEffect(unsigned id) {
    backend_->stopEffect(id);
}

void AudioEngine::stopEffectsByFile(const std::string& file) {
    // Resolved the same way as in load(), since voices are known by path and not by the name
    // given.
    backend_->stopEffects(FileUtils::getInstance()->fullPathForFilename(file));
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    backend_->resumeAllEffects();
}

}  // namespace eng
