/*
 * Points the engine's file lookup at a temporary asset folder and empties the shared texture and
 * frame caches before and after a test. The helpers that write and read assets build their paths
 * with assetPath, so a name given to them and the same name given to the engine mean one file.
 */
#include "TexturesTest.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/files/FileUtils.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

void TexturesTest::SetUp() {
    EngineTest::SetUp();
    std::filesystem::create_directories(assetPath(""));
    eng::FileUtils::getInstance()->setAssetRoot(assetPath(""));
    eng::TextureCache::getInstance()->removeAll();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

void TexturesTest::TearDown() {
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    // Loads still in progress are waited for before the cache is emptied, so that none carries
    // over into the next test.
    eng::TextureCache::getInstance()->waitForAsyncLoads();
    eng::TextureCache::getInstance()->removeAll();
    EngineTest::TearDown();
}

std::string TexturesTest::assetPath(const std::string& name) const {
    return tempDir() + "/assets/" + name;
}

// The pixels are packed without padding: with 4 bytes of colour, a row is width x 4 bytes, the
// pitch that writePng passes on.
std::vector<uint8_t> TexturesTest::solid(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    return pixels;
}

void TexturesTest::writePng(const std::string& name, int width, int height,
                            const std::vector<uint8_t>& pixels) const {
    std::filesystem::create_directories(std::filesystem::path(assetPath(name)).parent_path());
    // SDL wants a pointer it may write through and does not copy the pixels, so the surface sits
    // on a local copy that lives until it is freed.
    std::vector<uint8_t> copy = pixels;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(IMG_SavePNG(surface, assetPath(name).c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
}

void TexturesTest::writeAsset(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(assetPath(name)).parent_path());
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(assetPath(name), std::ios::binary) << bytes;
}

std::vector<uint8_t> TexturesTest::readAsset(const std::string& name) const {
    std::ifstream in(assetPath(name), std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
