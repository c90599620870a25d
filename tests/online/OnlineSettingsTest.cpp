/*
 * Checks how online addresses and keys are resolved from built-in defaults, from a services.json
 * in the writable path, or from a file named explicitly. The settings are shared by the whole
 * process, so the fixture resets them before and after a test, and a test must write its file
 * before the first get(). Log text is collected in a string, which lets a test check that a
 * refused value is reported without being shown.
 */
#include "online/OnlineSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "support/EngineTest.h"

namespace {

class OnlineSettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        OnlineSettings::reset();
        // The sink captures this, so TearDown has to replace it before the fixture object goes
        // away.
        eng::Log::setSink(
            [this](eng::LogLevel, const std::string&, const std::string& text) { logged += text + "\n"; });
    }
    void TearDown() override {
        eng::Log::setSink({});
        OnlineSettings::reset();
        EngineTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = eng::FileUtils::getInstance()->getWritablePath() + name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    std::string logged;
};

TEST_F(OnlineSettingsTest, DefaultsStayOnTheMachine) {
    const OnlineSettings& settings = OnlineSettings::get();
    EXPECT_EQ(settings.gameServerBase(), "http://127.0.0.1:8787/1.1/" + settings.appId);
    for (const std::string* address : {&settings.gameServerOrigin, &settings.ticketsBase, &settings.timeBase,
                                       &settings.graphBase, &settings.gamingGraphBase, &settings.termsUrl})
        EXPECT_EQ(address->rfind("http://127.0.0.1:8787", 0), 0u) << *address;
    EXPECT_EQ(settings.tokenKey.size(), 16u);
    EXPECT_EQ(settings.authValue.size(), 27u);
}

TEST_F(OnlineSettingsTest, FileBesideTheStoreOverridesWhatItMay) {
    // Acceptance is decided per key: the refused time_base, token_key and app_id keep their
    // defaults while the other three values from the same file apply. The token key here has 8
    // characters against a default of 16; the auth value has 27, the same length as its default.
    write("services.json", R"({"game_server_origin":"https://games.example","time_base":"http://10.0.0.5",
        "tickets_base":"http://localhost:9000","token_key":"tooShort","auth_value":"secret-value-that-is-27-ch.",
        "app_id":"12x"})");
    const OnlineSettings& settings = OnlineSettings::get();
    const OnlineSettings defaults = OnlineSettings::defaults();
    EXPECT_EQ(settings.gameServerOrigin, "https://games.example");
    EXPECT_EQ(settings.ticketsBase, "http://localhost:9000");
    EXPECT_EQ(settings.timeBase, defaults.timeBase) << "plain http to another host is refused";
    EXPECT_EQ(settings.tokenKey, defaults.tokenKey);
    EXPECT_EQ(settings.authValue, "secret-value-that-is-27-ch.");
    EXPECT_EQ(settings.appId, defaults.appId);
    EXPECT_NE(logged.find("\"token_key\""), std::string::npos);
    EXPECT_EQ(logged.find("tooShort"), std::string::npos) << "a refused secret is named by its key only";
}

TEST_F(OnlineSettingsTest, BadFileBesideTheStoreKeepsDefaultsButAnExplicitOneIsRefused) {
    // This is valid JSON but an array, not an object. get() logs the file name and falls back to
    // defaults, while useFile reports the same content as false.
    const std::string path = write("services.json", "[1, 2]");
    EXPECT_EQ(OnlineSettings::get().gameServerOrigin, OnlineSettings::defaults().gameServerOrigin);
    EXPECT_NE(logged.find("services.json"), std::string::npos);

    EXPECT_FALSE(OnlineSettings::useFile(path));
    EXPECT_FALSE(OnlineSettings::useFile(path + ".missing"));
    // A successful useFile replaces settings that get() has already loaded in this test.
    EXPECT_TRUE(OnlineSettings::useFile(write("other.json", R"({"app_id":"42"})")));
    EXPECT_EQ(OnlineSettings::get().appId, "42");
}

TEST_F(OnlineSettingsTest, OnlyHttpsOrLoopbackAddresses) {
    for (const char* ok : {"https://a.example", "http://127.0.0.1", "http://127.0.0.1:80/x",
                           "http://localhost/", "http://[::1]:8"})
        EXPECT_TRUE(OnlineSettings::isAllowedAddress(ok)) << ok;
    // Several of these begin like a loopback address but name another host: text before an @ is
    // user information, so the host in the seventh is evil.example. The last has a port that is
    // not a number.
    for (const char* bad : {"http://127.0.0.1.evil.example", "http://localhost.example", "ftp://127.0.0.1",
                            "https://", "127.0.0.1", "", "http://localhost:80@evil.example/",
                            "http://127.0.0.1:@evil.example", "http://[::1]:8x"})
        EXPECT_FALSE(OnlineSettings::isAllowedAddress(bad)) << bad;
}

TEST_F(OnlineSettingsTest, JsonRoundTrips) {
    // The argument is the port put into the default addresses, hence 9123 in timeBase below.
    OnlineSettings settings = OnlineSettings::defaults(9123);
    const std::optional<OnlineSettings> back = OnlineSettings::parse(settings.toJson(), "test");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), settings.toJson());
    EXPECT_EQ(back->timeBase, "http://127.0.0.1:9123");
}

}  // namespace
