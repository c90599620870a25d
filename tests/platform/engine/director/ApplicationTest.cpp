/*
 * Checks which addresses may be opened and where they go. Only http and https addresses pass; they
 * are recorded when no opener is installed and handed to the opener otherwise. The opener and the
 * record are static, so the fixture resets them around each test.
 */
#include "engine/director/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ApplicationUrlTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Application::clearRecordedUrls(); }
    void TearDown() override {
        // An opener may refer to a test's local variables, so it must not stay installed.
        eng::Application::setUrlOpener(nullptr);
        eng::Application::clearRecordedUrls();
    }
};

TEST_F(ApplicationUrlTest, WithoutAnOpenerWebAddressesAreRecordedAndOthersRefused) {
    EXPECT_TRUE(eng::Application::openURL("https://bubbles.example/terms"));
    EXPECT_TRUE(eng::Application::openURL("http://bubbles.example/privacy"));
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "", "bubbles.example", " https://x"})
        EXPECT_FALSE(eng::Application::openURL(refused)) << refused;
    EXPECT_EQ(eng::Application::recordedUrls(),
              (std::vector<std::string>{"https://bubbles.example/terms", "http://bubbles.example/privacy"}));
}

TEST_F(ApplicationUrlTest, AnInstalledOpenerGetsTheAddressAndAnswers) {
    std::vector<std::string> opened;
    eng::Application::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return false;
    });
    // The address reaches the opener, and the false returned is the opener's own answer.
    EXPECT_FALSE(eng::Application::openURL("https://bubbles.example/a"));
    // Refused before the opener is asked, so the list below holds one address.
    EXPECT_FALSE(eng::Application::openURL("ftp://bubbles.example/b"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://bubbles.example/a"});
    EXPECT_TRUE(eng::Application::recordedUrls().empty());
}

}  // namespace
