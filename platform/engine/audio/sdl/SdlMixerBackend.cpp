/*
 * Maps the back end's calls onto SDL_mixer's global music stream and numbered channels. Loading
 * turns bytes into a stream or a decoded chunk stored by key; playing looks the key up, and for an
 * effect takes a free channel and notes there which voice id and key it carries. Stopping by id or
 * key searches those notes, which outlive the voice, so each match is also checked against the
 * mixer.
 */
#include "engine/audio/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {
namespace {

bool g_open = false;

// 0..1 to the mixer's 0..MIX_MAX_VOLUME.
int mixerVolume(float volume) {
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.3 gives 38.4 and becomes 38.
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

// Full on the near side, fading on the far one.
Uint8 sideLevel(float pan) {
    // The left side passes pan and the right side -pan. At pan 0.5 the left level is 128 and the
    // right stays 255; at 0 both are 255.
    return static_cast<Uint8>(255.f * std::clamp(1.f - pan, 0.f, 1.f) + 0.5f);
}

}  // namespace

SdlMixerBackend::Music::~Music() {
    // This body runs before the members are destroyed, so the stream is freed while its bytes
    // still exist.
    if (stream)
        Mix_FreeMusic(stream);
}

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open() {
    if (g_open) {
        ENG_LOGW("audio", "the mixer is open already; only one may be");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENG_LOGW("audio", "no audio device: %s", SDL_GetError());
        return nullptr;
    }
    // Not fatal: the mixer still opens without OGG support.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        ENG_LOGW("audio", "no OGG decoder (%s); only WAV files will play", Mix_GetError());
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Logged before the clean-up calls, which undo the two steps above in reverse order.
        ENG_LOGW("audio", "cannot open the mixer: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Must match the size of channels_, which is indexed by the mixer's channel number.
    Mix_AllocateChannels(kChannels);
    g_open = true;
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

SdlMixerBackend::SdlMixerBackend() : channels_(kChannels) {}

SdlMixerBackend::~SdlMixerBackend() {
    // Playback stops first, then streams and chunks are freed while the mixer is still open. Left
    // to the members' own destruction, they would be freed only after Mix_CloseAudio().
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    music_.clear();
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Cleared last, so open() succeeds again only once everything is shut down.
    g_open = false;
}

// --- Music -----------------------------------------------------------------------------------

bool SdlMixerBackend::loadMusic(const std::string& key, std::vector<uint8_t> bytes) {
    auto music = std::make_unique<Music>();
    music->bytes = std::move(bytes);
    // The source points into music->bytes without copying, so the vector must not change while the
    // stream lives. Moving the unique_ptr into the map leaves it in place.
    SDL_RWops* source = SDL_RWFromConstMem(music->bytes.data(), static_cast<int>(music->bytes.size()));
    // The 1 makes the mixer close the source itself.
    music->stream = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
    if (!music->stream) {
        ENG_LOGW("audio", "cannot decode music '%s': %s", key.c_str(), Mix_GetError());
        return false;
    }
    music_[key] = std::move(music);
    return true;
}

void SdlMixerBackend::playMusic(const std::string& key, bool loop) {
    auto it = music_.find(key);
    if (it == music_.end())
        return;
    // -1 repeats without end, 0 plays once.
    if (Mix_PlayMusic(it->second->stream, loop ? -1 : 0) != 0) {
        ENG_LOGW("audio", "cannot play music '%s': %s", key.c_str(), Mix_GetError());
    }
}

void SdlMixerBackend::stopMusic() {
    Mix_HaltMusic();
}

void SdlMixerBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool SdlMixerBackend::isMusicPlaying() const {
    // The mixer counts paused music as playing, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

// --- Effects ---------------------------------------------------------------------------------

bool SdlMixerBackend::loadEffect(const std::string& key, std::vector<uint8_t> bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The chunk holds its own decoded samples, so the bytes may go when this method returns.
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk) {
        ENG_LOGW("audio", "cannot decode effect '%s': %s", key.c_str(), Mix_GetError());
        return false;
    }
    effects_[key].reset(chunk);
    return true;
}

unsigned SdlMixerBackend::playEffect(const std::string& key, bool loop, float pitch, float pan, float gain) {
    auto it = effects_.find(key);
    if (it == effects_.end())
        return 0;
    // Finds a channel that is not playing, or -1. A full mixer refuses the new voice; none is cut
    // off to make room. Paused voices still occupy their channels.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= kChannels) {
        ENG_LOGD("audio", "all %d channels busy; '%s' not played", kChannels, key.c_str());
        return 0;
    }
    if (pitch != 1.f)
        ENG_LOGD("audio", "pitch %.2f not supported; '%s' plays as recorded", pitch, key.c_str());
    // Volume belongs to the channel and outlasts its voice, so it is set for each start, and
    // before playing so that the sound begins at the right level.
    Mix_Volume(channel, mixerVolume(gain));
    Mix_SetPanning(channel, sideLevel(pan), sideLevel(-pan));
    if (Mix_PlayChannel(channel, it->second.get(), loop ? -1 : 0) < 0) {
        ENG_LOGW("audio", "cannot play effect '%s': %s", key.c_str(), Mix_GetError());
        return 0;
    }
    // Noted only after a successful start, so a failed one uses up no id.
    channels_[channel] = Channel{nextId_, key};
    return nextId_++;
}

int SdlMixerBackend::channelOf(unsigned id) const {
    for (int channel = 0; channel < kChannels; ++channel) {
        // A finished voice leaves its id behind, and without the playing test it would still be
        // found.
        if (channels_[channel].id == id && Mix_Playing(channel))
            return channel;
    }
    return -1;
}

void SdlMixerBackend::stopEffect(unsigned id) {
    // 0 is also the id held by channels that were never used.
    if (id == 0)
        return;
    const int channel = channelOf(id);
    if (channel >= 0)
        Mix_HaltChannel(channel);
}

void SdlMixerBackend::stopEffects(const std::string& key) {
    for (int channel = 0; channel < kChannels; ++channel) {
        // The key may be left from a voice that has ended.
        if (channels_[channel].key == key && Mix_Playing(channel))
            Mix_HaltChannel(channel);
    }
}

void SdlMixerBackend::stopAllEffects() {
    // -1 addresses every channel, here and in the two calls below.
    Mix_HaltChannel(-1);
}

void SdlMixerBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixerBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

}  // namespace eng
