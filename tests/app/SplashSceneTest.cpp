/*
 * Checks the splash scene frame by frame: it stays for one second, then asks the platform for an
 * app update and fades into the loading screen. A second test checks how the picture is scaled and
 * placed. For that one the file builds a small PNG by hand and points the asset root at a
 * temporary folder, so no real artwork is needed. The scenes run on the substitute host, which
 * records the platform calls that the tests count.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/SceneLayer.h"
#include "app/SplashScene.h"
#include "app/WelcomeScreen.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

const char* const kPlayServices = "plinvaro/zirir/outsource/gamecenter/GooglePlayServices";

// PNG stores its numbers with the highest byte first, whatever the byte order of the machine.
void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but the length counts the data alone, so the two
    // are joined only after the length is written.
    const std::string body = std::string(type, 4) + data;
    out += body;
    appendBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                     static_cast<uInt>(body.size()))));
}

// A width x height PNG of one opaque colour.
std::string solidPng(uint32_t width, uint32_t height) {
    std::string rows;
    for (uint32_t y = 0; y < height; ++y) {
        // Each row starts with a filter byte of its own. A 36 x 32 picture thus has rows of 1 + 36
        // x 4 = 145 bytes, 4640 in all.
        rows += '\0';  // no filter
        for (uint32_t x = 0; x < width; ++x) rows += std::string("\x20\x40\x80\xff", 4);
    }
    // The bound is the worst case. compress() then sets packedSize to the real length, and without
    // the resize below the chunk would carry unused zero bytes at its end.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", "");
    return png;
}

class SplashSceneTest : public EngineTest {
protected:
    eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
};

TEST_F(SplashSceneTest, FadesIntoTheLoadingScreenAfterOneSecond) {
    eng::Scene* splash = runScene(SplashScene::createScene());
    auto* layer = SceneLayer::as<SplashScene>(splash);
    ASSERT_NE(layer, nullptr);

    step(59);  // 59 frames after it came up: 0.983 s
    EXPECT_EQ(running(), splash);
    EXPECT_TRUE(host().callsTo(kPlayServices, "updateApp").empty());

    step();  // 1.0 s: the step fires and the fade takes over in the same frame
    auto* fade = dynamic_cast<eng::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), SplashScene::kFadeSeconds);
    EXPECT_EQ(host().callsTo(kPlayServices, "updateApp").size(), 1u);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // The loading scene already exists while the fade runs. The same object must be running once
    // the fade ends, not a second one.
    auto* loading = SceneLayer::as<classic::WelcomeScreen>(fade->getInScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isFirstStart());

    step(17);  // 0.283 s into the fade
    EXPECT_EQ(running(), fade);
    step();  // 0.3 s
    EXPECT_EQ(SceneLayer::runningAs<classic::WelcomeScreen>(), loading);
    step(120);
    EXPECT_EQ(host().callsTo(kPlayServices, "updateApp").size(), 1u);  // once
}

TEST_F(SplashSceneTest, ThePictureCoversTheWindowStandingOnTheBottomEdge) {
    const std::string assets = tempDir() + "/assets";
    std::filesystem::create_directories(assets);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene loads it.
    std::ofstream(assets + "/splash_screen.png", std::ios::binary) << solidPng(36, 32);
    eng::FileUtils::getInstance()->setAssetRoot(assets);

    eng::Scene* scene = SplashScene::createScene();
    auto* layer = SceneLayer::as<SplashScene>(scene);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    eng::Node* picture = layer->getChildren().front();
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    // The taller ratio wins, so no edge of the window shows through.
    EXPECT_FLOAT_EQ(picture->getScale(), std::max(window.width / 36.f, window.height / 32.f));
    // Anchored at the middle of its lower edge and placed at the middle of the window's lower
    // edge, the picture loses what is too large at the sides and the top, not at the bottom.
    EXPECT_FLOAT_EQ(picture->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(picture->getAnchorPoint().y, 0.f);
    EXPECT_FLOAT_EQ(picture->getPositionX(), window.width / 2);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 0.f);
}

}  // namespace
