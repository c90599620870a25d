/*
 * Checks that the media player sends sound effects to the Java host and music to the audio engine.
 * The fixture rebuilds the singletons around every test and installs a backend that logs music
 * requests, so effects are judged by the host's recorded calls and music by that log. Time moves
 * only through step, which makes the repeat window for effects exact to the frame.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseMediaPlayer.h"
#include "board/SharedMembers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/SilentBackend.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

const char* const kNativeSound = "plinvaro/zirir/tools/NativeSound";

// Records which music operations the player asked for, so a resume can be told from a restart.
class MusicLog : public eng::SilentBackend {
public:
    // The log is borrowed from the fixture, which destroys the audio engine in TearDown, before
    // the vector goes.
    explicit MusicLog(std::vector<std::string>* log) : log_(log) {}
    void playMusic(const std::string& key, bool loop) override {
        // Each operation is logged and then passed on, so the base backend still tracks whether
        // music is playing.
        log_->push_back("play " + key + (loop ? " loop" : " once"));
        SilentBackend::playMusic(key, loop);
    }
    void pauseMusic() override {
        log_->push_back("pause");
        SilentBackend::pauseMusic();
    }
    void resumeMusic() override {
        log_->push_back("resume");
        SilentBackend::resumeMusic();
    }

private:
    std::vector<std::string>* log_;
};

class BaseMediaPlayerTest : public EngineTest {
protected:
    // Singletons left by an earlier test are dropped first, and the logging backend is in place
    // before the player is created, so no music request can miss the log.
    void SetUp() override {
        EngineTest::SetUp();
        BaseMediaPlayer::destroyInstance();
        puzzle::SharedMembers::destroyInstance();
        eng::AudioEngine::destroyInstance();
        eng::AudioEngine::getInstance()->useBackend(std::make_unique<MusicLog>(&music_));
        player_ = BaseMediaPlayer::getInstance();
    }
    void TearDown() override {
        BaseMediaPlayer::destroyInstance();
        puzzle::SharedMembers::destroyInstance();
        eng::AudioEngine::destroyInstance();
        EngineTest::TearDown();
    }

    // Counts from the last clearCalls, or from the start of the test if there was none.
    size_t plays() { return host().callsTo(kNativeSound, "playSoundEffect").size(); }

    // A file the audio engine accepts as OGG.
    std::string oggFile(const std::string& name) {
        const std::string path = tempDir() + "/" + name;
        // "OggS" is the marker that opens every Ogg page. The temporary stream closes at the end
        // of this statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << "OggS and some bytes";
        return path;
    }

    BaseMediaPlayer* player_ = nullptr;
    std::vector<std::string> music_;
};

TEST_F(BaseMediaPlayerTest, AnEffectPlaysOncePerWindowOnlyInThePuzzleMapAndRevovoRazuv) {
    struct Case {
        int gameMode;
        size_t playsWithinOneWindow;
    };
    // The second number is how many of the two pop1 calls made 0.1 s apart get through: one where
    // the window applies, two where it does not.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 1}, Case{3, 2}}) {
        SCOPED_TRACE(c.gameMode);
        puzzle::SharedMembers::getInstance()->gameMode = c.gameMode;
        // Twelve frames are 0.2 s, enough for a window opened by the previous case to close.
        step(12);  // start from a fresh window
        host().clearCalls();

        player_->playSoundEffect("sounds_ogg/pop1.ogg", false);
        step(6);  // 0.1 s later
        player_->playSoundEffect("sounds_ogg/pop1.ogg", false);
        player_->playSoundEffect("sounds_ogg/pop2.ogg", false);  // another effect is not held back
        // The extra one is pop2, so mode 0 expects 2 plays here and mode 1 expects 3.
        EXPECT_EQ(plays(), c.playsWithinOneWindow + 1);

        step(6);  // the window closes at 0.2 s
        // This comes 0.2 s after the first pop1 but only 0.1 s after the second, so it also shows
        // that a held-back call does not extend the window.
        player_->playSoundEffect("sounds_ogg/pop1.ogg", false);
        EXPECT_EQ(plays(), c.playsWithinOneWindow + 2);
    }
}

TEST_F(BaseMediaPlayerTest, TheEffectReachesTheHostWithItsFileAndLoopFlag) {
    player_->playSoundEffect("sounds_ogg/bucket_loop.ogg", true);
    const auto calls = host().callsTo(kNativeSound, "playSoundEffect");
    // An assertion that ends the test, because the lines below index the first call.
    ASSERT_EQ(calls.size(), 1u);
    // The JNI form of a method that takes a String and a boolean and returns nothing.
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Z)V");
    EXPECT_EQ(calls[0].arguments,
              (std::vector<host::HostValue>{std::string("sounds_ogg/bucket_loop.ogg"), true}));
}

TEST_F(BaseMediaPlayerTest, WithSoundOffNothingReachesTheHostAndTheWindowStaysAsItWas) {
    // Mode 0 is one where the window applies; in mode 1 the last check would pass whatever the
    // silent call had done.
    puzzle::SharedMembers::getInstance()->gameMode = 0;
    puzzle::SharedMembers::getInstance()->SetIfSound(false);
    host().clearCalls();
    player_->playSoundEffect("sounds_ogg/pop1.ogg", false);
    EXPECT_EQ(plays(), 0u);

    // Had the silent call entered the window, this one would be held back.
    puzzle::SharedMembers::getInstance()->SetIfSound(true);
    player_->playSoundEffect("sounds_ogg/pop1.ogg", false);
    EXPECT_EQ(plays(), 1u);
}

TEST_F(BaseMediaPlayerTest, EffectControlsReachTheHost) {
    player_->stopSoundEffect("sounds_ogg/bucket_loop.ogg");
    player_->stopAllEffects();
    player_->pauseAllEffects();
    player_->resumeAllEffects();
    std::vector<std::string> methods;
    // Takes every call the host saw, not just those to the sound class, so an extra call or a
    // changed order fails too.
    for (const host::HostCall& call : host().calls()) methods.push_back(call.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"stopSoundEffect", "stopAllEffects", "pauseAllEffects",
                                                 "resumeAllEffects"}));
    EXPECT_EQ(host().callsTo(kNativeSound, "stopSoundEffect")[0].arguments,
              (std::vector<host::HostValue>{std::string("sounds_ogg/bucket_loop.ogg")}));
}

TEST_F(BaseMediaPlayerTest, PlayingTheCurrentMusicAfterStopResumesItAndAnotherFileStartsAfresh) {
    const std::string map = oggFile("map_bg.ogg");
    const std::string level = oggFile("bg.ogg");

    player_->playMusic(map, true);
    EXPECT_TRUE(player_->isBackgroundMusicPlaying());
    player_->stopMusic();
    EXPECT_FALSE(player_->isBackgroundMusicPlaying());
    player_->playMusic(map, true);
    EXPECT_TRUE(player_->isBackgroundMusicPlaying());
    player_->playMusic(level, false);

    // A stop shows up as "pause", which is what lets the same file resume. Changing to the other
    // file logs a single "play", with no pause before it.
    EXPECT_EQ(music_, (std::vector<std::string>{"play " + map + " loop", "pause", "resume",
                                                "play " + level + " once"}));
}

}  // namespace
