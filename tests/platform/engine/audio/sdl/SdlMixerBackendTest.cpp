#include "engine/audio/sdl/SdlMixerBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/SilentBackend.h"
#include "engine/base/Log.h"

namespace {

// SDL refuses an audio driver name it does not know, the same way on every machine, so opening
// the mixer fails without touching a device.
TEST(SdlMixerBackendTest, NoDeviceIsLoggedAndTheEngineStaysSilent) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    int warnings = 0;
    eng::Log::setSink([&warnings](eng::LogLevel level, const std::string& module, const std::string&) {
        if (level == eng::LogLevel::Warning && module == "audio")
            ++warnings;
    });

    auto backend = eng::SdlMixerBackend::open();
    EXPECT_EQ(backend, nullptr);
    EXPECT_EQ(warnings, 1);
    eng::AudioEngine::getInstance()->useBackend(std::move(backend));
    EXPECT_NE(dynamic_cast<eng::SilentBackend*>(eng::AudioEngine::getInstance()->getBackend()), nullptr);

    eng::Log::setSink({});
    eng::AudioEngine::destroyInstance();
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
