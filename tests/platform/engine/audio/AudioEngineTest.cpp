/*
 * Drives the audio engine through its public calls and checks the outcome in a SilentBackend,
 * which keeps the music state and the list of effect voices in memory, so no sound device is
 * needed. The fixture writes small files under a temporary asset root and builds a fresh engine
 * for each test. Paths go in relative to that root and come back from the backend with an
 * "assets/" prefix, which is the key the checks compare. Volume, looping, pausing, clamping,
 * missing files and the voice limit are covered.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/null/SilentBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioEngine;
using eng::SilentBackend;

// The explicit length of 16 is needed because of the NUL after "OggS": built from the bare
// literal, the string would end after four bytes.
const std::string kOgg("OggS\0\x02placeholder", 16);
const std::string kWav("RIFF\x24\0\0\0WAVEfmt ", 16);

// Packaged sounds under <temp>/assets: OGG music and effects, a WAV effect, and files that are
// not sounds.
class AudioEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An engine left by an earlier test would bring its volume, backend and voices along, so
        // it is dropped before a new one is made.
        AudioEngine::destroyInstance();
        const std::string root = tempDir() + "/assets";
        write(root + "/sounds_ogg/map_bg.ogg", kOgg);
        write(root + "/sounds_ogg/Win.ogg", kOgg);
        write(root + "/sounds_ogg/pop1.ogg", kOgg);
        write(root + "/sounds_ogg/shoot1.wav", kWav);
        write(root + "/sounds_ogg/bad.ogg", "not a sound at all");
        write(root + "/sounds_ogg/empty.ogg", "");
        eng::FileUtils::getInstance()->setAssetRoot(root);
        audio_ = AudioEngine::getInstance();
    }
    void TearDown() override {
        // The sink goes first because a test may have installed a lambda that refers to one of its
        // own local variables, which no longer exists here.
        eng::Log::setSink({});
        AudioEngine::destroyInstance();
        EngineTest::TearDown();
    }

    static void write(const std::string& path, const std::string& bytes) {
        // An ofstream does not create directories, so the parent must exist first. The temporary
        // stream closes at the end of its statement, so the bytes are written out before this
        // returns. An empty string still creates a file.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Asks for the backend on each call, so it stays right after useBackend(). The reference cast
    // throws std::bad_cast if the engine holds another kind of backend.
    SilentBackend& silent() const { return dynamic_cast<SilentBackend&>(*audio_->getBackend()); }

    AudioEngine* audio_ = nullptr;
};

TEST_F(AudioEngineTest, MusicPlaysOneStreamThatPausesResumesAndStops) {
    audio_->preloadBackgroundMusic("sounds_ogg/map_bg.ogg");
    // Preloading loads the file without starting it, hence the check that nothing is playing yet.
    EXPECT_TRUE(silent().isMusicLoaded("assets/sounds_ogg/map_bg.ogg"));
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());

    audio_->playBackgroundMusic("sounds_ogg/map_bg.ogg", true);
    EXPECT_EQ(silent().getMusic(), "assets/sounds_ogg/map_bg.ogg");
    EXPECT_TRUE(silent().isMusicLooping());
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());

    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_TRUE(silent().isMusicPaused());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());

    // A bare name found through a search path replaces the music on.
    eng::FileUtils::getInstance()->addSearchPath("sounds_ogg");
    // The loop argument is left out, and the music then plays once.
    audio_->playBackgroundMusic("Win.ogg");
    EXPECT_EQ(silent().getMusic(), "assets/sounds_ogg/Win.ogg");
    EXPECT_FALSE(silent().isMusicLooping());

    audio_->stopBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(silent().getMusic(), "");
    audio_->pauseBackgroundMusic();  // nothing on: stays stopped
    audio_->resumeBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicVolumeIsClampedAndCarriesOverToANewBackend) {
    // 1.5 is stored as 1, the top of the range.
    audio_->setBackgroundMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 1.f);
    audio_->setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(silent().getMusicVolume(), 0.25f);

    // The new backend is given the engine's volume of 0.25 and does not start from its own
    // default.
    audio_->useBackend(std::make_unique<SilentBackend>());
    EXPECT_FLOAT_EQ(silent().getMusicVolume(), 0.25f);
    // A null backend is replaced by a silent one, so the engine still has something to play on.
    audio_->useBackend(nullptr);
    EXPECT_NE(dynamic_cast<SilentBackend*>(audio_->getBackend()), nullptr);
}

TEST_F(AudioEngineTest, EffectVoicesStopByIdByFileOrAllAndPauseTogether) {
    audio_->preloadEffect("sounds_ogg/pop1.ogg");
    EXPECT_TRUE(silent().isEffectLoaded("assets/sounds_ogg/pop1.ogg"));

    const unsigned popA = audio_->playEffect("sounds_ogg/pop1.ogg");
    // After the file come loop, pitch, pan and gain, as the checks on the second voice show.
    const unsigned shot = audio_->playEffect("sounds_ogg/shoot1.wav", true, 1.5f, -0.5f, 0.8f);
    const unsigned popB = audio_->playEffect("sounds_ogg/pop1.ogg", false, 1.f, 3.f, -1.f);
    // Zero is the id that means nothing was played, so a started voice must have another.
    ASSERT_NE(popA, 0u);
    EXPECT_NE(shot, popA);
    EXPECT_NE(popB, shot);
    ASSERT_EQ(silent().getVoices().size(), 3u);
    // Voices are listed in the order they were started, so index 1 is the looping shot.
    const SilentBackend::Voice& loopingShot = silent().getVoices()[1];
    EXPECT_EQ(loopingShot.key, "assets/sounds_ogg/shoot1.wav");
    EXPECT_TRUE(loopingShot.loop);
    EXPECT_FLOAT_EQ(loopingShot.pitch, 1.5f);
    EXPECT_FLOAT_EQ(loopingShot.pan, -0.5f);
    EXPECT_FLOAT_EQ(loopingShot.gain, 0.8f);
    // Pan and gain out of range are clamped.
    EXPECT_FLOAT_EQ(silent().getVoices()[2].pan, 1.f);
    // The third voice asked for pan 3 and gain -1 and got 1 and 0.
    EXPECT_FLOAT_EQ(silent().getVoices()[2].gain, 0.f);

    audio_->pauseAllEffects();
    for (const auto& voice : silent().getVoices()) EXPECT_TRUE(voice.paused);
    const unsigned later = audio_->playEffect("sounds_ogg/shoot1.wav");
    // Pausing touches the voices that exist at that moment. An effect started afterwards plays at
    // once.
    EXPECT_FALSE(silent().getVoices().back().paused);
    audio_->resumeAllEffects();
    for (const auto& voice : silent().getVoices()) EXPECT_FALSE(voice.paused);

    // Of the four voices, both pops go and the two shots stay, in their old order.
    audio_->stopEffectsByFile("sounds_ogg/pop1.ogg");
    ASSERT_EQ(silent().getVoices().size(), 2u);
    EXPECT_EQ(silent().getVoices()[0].id, shot);
    audio_->stopEffect(later);
    audio_->stopEffect(later);  // already stopped: nothing happens
    ASSERT_EQ(silent().getVoices().size(), 1u);
    audio_->stopAllEffects();
    EXPECT_TRUE(silent().getVoices().empty());
}

TEST_F(AudioEngineTest, MissingEmptyOrUndecodableFilesLogAndPlayNothing) {
    int warnings = 0;
    eng::Log::setSink([&warnings](eng::LogLevel level, const std::string& module, const std::string&) {
        if (level == eng::LogLevel::Warning && module == "audio")
            ++warnings;
    });
    // The four names stand for a file that does not exist, one without bytes, one whose bytes are
    // not a sound, and no name at all.
    for (const char* file : {"sounds_ogg/missing.ogg", "sounds_ogg/empty.ogg", "sounds_ogg/bad.ogg", ""}) {
        SCOPED_TRACE(file);
        warnings = 0;
        EXPECT_EQ(audio_->playEffect(file), 0u);
        audio_->playBackgroundMusic(file, true);
        // One warning comes from the effect call and one from the music call.
        EXPECT_EQ(warnings, 2);
        EXPECT_TRUE(silent().getVoices().empty());
        EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    }
    // A bad file does not stop the music already on.
    audio_->playBackgroundMusic("sounds_ogg/map_bg.ogg");
    audio_->playBackgroundMusic("sounds_ogg/bad.ogg");
    EXPECT_EQ(silent().getMusic(), "assets/sounds_ogg/map_bg.ogg");
}

TEST_F(AudioEngineTest, FullVoicesGiveWayOldestNonLoopingFirst) {
    // The looping voice is started first, so it is the oldest. If age alone decided, it would be
    // the one to go.
    const unsigned looping = audio_->playEffect("sounds_ogg/shoot1.wav", true);
    const unsigned firstPop = audio_->playEffect("sounds_ogg/pop1.ogg");
    // Counting starts at 2 because two voices are already on, which fills the list to exactly
    // kVoices.
    for (size_t i = 2; i < SilentBackend::kVoices; ++i) audio_->playEffect("sounds_ogg/pop1.ogg");
    ASSERT_EQ(silent().getVoices().size(), SilentBackend::kVoices);

    const unsigned extra = audio_->playEffect("sounds_ogg/pop1.ogg");
    EXPECT_NE(extra, 0u);
    ASSERT_EQ(silent().getVoices().size(), SilentBackend::kVoices);
    EXPECT_EQ(silent().getVoices().front().id, looping);
    // The first pop was the oldest voice that does not loop, so it was dropped. The second pop
    // moved up to index 1 and the extra one joined at the end.
    EXPECT_NE(silent().getVoices()[1].id, firstPop);
    EXPECT_EQ(silent().getVoices().back().id, extra);

    audio_->stopAllEffects();
    for (size_t i = 0; i < SilentBackend::kVoices; ++i) audio_->playEffect("sounds_ogg/shoot1.wav", true);
    // With a loop in every voice there is none to give up, so the new effect is refused with id 0.
    EXPECT_EQ(audio_->playEffect("sounds_ogg/pop1.ogg"), 0u);
}

}  // namespace
