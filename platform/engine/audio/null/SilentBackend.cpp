/*
 * Models playback as plain state: sets of loaded keys, one current music key with its flags, and a
 * list of voices in starting order. Calls only edit that state, and the getters let a test read it
 * back. The sound bytes are checked by their header and then dropped.
 */
#include "engine/audio/null/SilentBackend.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {

bool SilentBackend::looksDecodable(const std::string& key, const std::vector<uint8_t>& bytes) {
    const auto startsWith = [&bytes](size_t at, const char* magic) {
        const size_t length = std::strlen(magic);
        // The size is tested first, so a short file fails without reading past its end; WAVE at
        // offset 8 needs at least 12 bytes.
        return bytes.size() >= at + length && std::memcmp(bytes.data() + at, magic, length) == 0;
    };
    if (startsWith(0, "OggS") || (startsWith(0, "RIFF") && startsWith(8, "WAVE")))
        return true;
    ENG_LOGW("audio", "'%s' is neither OGG nor WAV; nothing plays", key.c_str());
    return false;
}

bool SilentBackend::loadMusic(const std::string& key, std::vector<uint8_t> bytes) {
    if (!looksDecodable(key, bytes))
        return false;
    loadedMusic_.insert(key);
    return true;
}

void SilentBackend::playMusic(const std::string& key, bool loop) {
    music_ = key;
    musicLoops_ = loop;
    musicPaused_ = false;
}

void SilentBackend::stopMusic() {
    music_.clear();
    musicLoops_ = false;
    musicPaused_ = false;
}

void SilentBackend::pauseMusic() {
    // With no music on, the flag stays down.
    if (!music_.empty())
        musicPaused_ = true;
}

void SilentBackend::resumeMusic() {
    musicPaused_ = false;
}

bool SilentBackend::loadEffect(const std::string& key, std::vector<uint8_t> bytes) {
    if (!looksDecodable(key, bytes))
        return false;
    loadedEffects_.insert(key);
    return true;
}

unsigned SilentBackend::playEffect(const std::string& key, bool loop, float pitch, float pan, float gain) {
    if (voices_.size() >= kVoices) {
        // New voices go to the back, so the first non-looping one is the oldest. With 32 voices of
        // which the first two loop, the third is dropped and its id no longer matches anything.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == voices_.end()) {
            ENG_LOGD("audio", "all %zu voices loop; '%s' not played", kVoices, key.c_str());
            return 0;
        }
        voices_.erase(oldest);
    }
    // Starts unpaused even after pauseAllEffects(), which touches only the voices present at the
    // time.
    voices_.push_back(Voice{nextId_, key, loop, pitch, pan, gain, false});
    return nextId_++;
}

void SilentBackend::stopEffect(unsigned id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void SilentBackend::stopEffects(const std::string& key) {
    std::erase_if(voices_, [&key](const Voice& v) { return v.key == key; });
}

void SilentBackend::pauseAllEffects() {
    for (Voice& voice : voices_) voice.paused = true;
}

void SilentBackend::resumeAllEffects() {
    for (Voice& voice : voices_) voice.paused = false;
}

}  // namespace eng
