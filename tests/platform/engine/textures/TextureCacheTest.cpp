/*
 * Checks the shared texture cache: loading files, adding decoded images, removing entries and
 * loading in the background. A texture is filed under its resolved path or under the caller's key,
 * and asking again returns the same pointer. Whether a texture counts as unused depends on who
 * still holds a reference, the autorelease pool included. Background loads end in two stages:
 * waitForAsyncLoads sees the loading through, and the callbacks then run in the next step of the
 * scene.
 */
#include <thread>
#include <vector>

#include "TexturesTest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace {

class TextureCacheTest : public TexturesTest {
protected:
    eng::TextureCache* cache() { return eng::TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, LoadsAFileOnceUnderItsResolvedPath) {
    writePng("ui/half.png", 3, 2, solid(3, 2, {200, 100, 0, 128}));

    eng::Texture2D* texture = cache()->addImage("ui/half.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getKey(), "assets/ui/half.png");
    // Textures keep premultiplied colour.
    EXPECT_EQ(std::vector<uint8_t>(texture->getPixels().begin(), texture->getPixels().begin() + 4),
              (std::vector<uint8_t>{100, 50, 0, 128}));

    EXPECT_EQ(cache()->addImage("ui/half.png"), texture);
    // The short name and its resolved form lead to one entry, so using both does not load the file
    // twice.
    EXPECT_EQ(cache()->addImage("assets/ui/half.png"), texture);
    EXPECT_EQ(cache()->getTextureForKey("ui/half.png"), texture);
    EXPECT_EQ(cache()->getTextureForKey("assets/ui/half.png"), texture);
}

TEST_F(TextureCacheTest, MissesAreNullAndNotRemembered) {
    EXPECT_EQ(cache()->addImage("later.png"), nullptr);
    EXPECT_EQ(cache()->addImage(""), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("later.png"), nullptr);
    writeAsset("broken.png", "not a picture");
    EXPECT_EQ(cache()->addImage("broken.png"), nullptr);

    // The file appears after the first request failed; a remembered miss would still give null
    // here.
    writePng("later.png", 1, 1, solid(1, 1, {1, 2, 3, 255}));
    EXPECT_NE(cache()->addImage("later.png"), nullptr);
}

TEST_F(TextureCacheTest, DecodedImagesLiveUnderTheCallersKey) {
    writePng("avatar.png", 4, 4, solid(4, 4, {0, 0, 255, 255}));
    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile("avatar.png"));

    // This key names no file: the pixels are already decoded, and the key is just what the texture
    // is found by later.
    eng::Texture2D* friendPicture = cache()->addImage(&image, "friend_1234");
    ASSERT_NE(friendPicture, nullptr);
    EXPECT_EQ(cache()->getTextureForKey("friend_1234"), friendPicture);
    // A second image under a taken key keeps the first texture.
    eng::Image other;
    writePng("other.png", 2, 2, solid(2, 2, {0, 255, 0, 255}));
    ASSERT_TRUE(other.initWithImageFile("other.png"));
    EXPECT_EQ(cache()->addImage(&other, "friend_1234"), friendPicture);

    eng::Image empty;
    // An Image without pixels, a null Image and an empty key are all refused, and the first two
    // leave nothing behind under their key.
    EXPECT_EQ(cache()->addImage(&empty, "ad_key"), nullptr);
    EXPECT_EQ(cache()->addImage(nullptr, "ad_key"), nullptr);
    EXPECT_EQ(cache()->addImage(&image, ""), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("ad_key"), nullptr);

    cache()->removeTextureForKey("friend_1234");
    EXPECT_EQ(cache()->getTextureForKey("friend_1234"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsWhatOthersHold) {
    writePng("kept.png", 1, 1, solid(1, 1, {9, 9, 9, 255}));
    writePng("dropped.png", 1, 1, solid(1, 1, {9, 9, 9, 255}));
    // This RefPtr is a holder besides the cache and the pool. "dropped.png" gets none, and that is
    // the whole difference between the two.
    eng::RefPtr<eng::Texture2D> kept(cache()->addImage("kept.png"));
    cache()->addImage("dropped.png");

    // Until the pool drains, the fresh textures are still held by it.
    cache()->removeUnusedTextures();
    EXPECT_NE(cache()->getTextureForKey("dropped.png"), nullptr);

    // Draining gives up the pool's references, so "dropped.png" is now held by the cache alone and
    // may go.
    eng::AutoreleasePool::getInstance().drain();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey("kept.png"), kept.get());
    EXPECT_EQ(cache()->getTextureForKey("dropped.png"), nullptr);

    cache()->removeTexture(kept.get());
    EXPECT_EQ(cache()->getTextureForKey("kept.png"), nullptr);
    // The cache has given up its reference as well, which leaves the one in `kept`.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, AsyncLoadsCallBackOnTheGameThreadInALaterFrame) {
    runScene();
    writePng("async.png", 5, 3, solid(5, 3, {10, 20, 30, 255}));
    const std::thread::id gameThread = std::this_thread::get_id();

    // The call count is needed because a null texture alone cannot tell a failed load from a
    // callback that has not run.
    struct Delivery {
        int calls = 0;
        eng::Texture2D* texture = nullptr;
        std::thread::id thread;
    };
    Delivery fresh, missing, cachedAlready;
    // The callback keeps a reference to its record, so the records have to live until the last
    // step that could call it.
    auto recordInto = [](Delivery& d) {
        return [&d](eng::Texture2D* texture) {
            ++d.calls;
            d.texture = texture;
            d.thread = std::this_thread::get_id();
        };
    };
    cache()->addImageAsync("async.png", recordInto(fresh));
    cache()->addImageAsync("nowhere.png", recordInto(missing));
    // The loading is done after this wait, yet neither callback has run: they are left for step(),
    // which runs them on the game thread.
    cache()->waitForAsyncLoads();
    EXPECT_EQ(fresh.calls, 0);
    EXPECT_EQ(missing.calls, 0);

    step();
    EXPECT_EQ(fresh.calls, 1);
    EXPECT_EQ(fresh.thread, gameThread);
    ASSERT_NE(fresh.texture, nullptr);
    EXPECT_EQ(fresh.texture->getPixelsWide(), 5);
    EXPECT_EQ(cache()->getTextureForKey("async.png"), fresh.texture);
    EXPECT_EQ(missing.calls, 1);
    EXPECT_EQ(missing.texture, nullptr);

    cache()->addImageAsync("async.png", recordInto(cachedAlready));
    // Even a texture that is already cached is not delivered inside the call, so a callback comes
    // after addImageAsync has returned in both cases.
    EXPECT_EQ(cachedAlready.calls, 0);
    step();
    EXPECT_EQ(cachedAlready.calls, 1);
    EXPECT_EQ(cachedAlready.texture, fresh.texture);

    // More frames must not deliver the same result again.
    step(3);
    EXPECT_EQ(fresh.calls, 1);
}

TEST_F(TextureCacheTest, RemoveAllCancelsPendingAsyncLoads) {
    runScene();
    writePng("async.png", 2, 2, solid(2, 2, {10, 20, 30, 255}));
    int calls = 0;
    cache()->addImageAsync("async.png", [&calls](eng::Texture2D*) { ++calls; });
    cache()->waitForAsyncLoads();
    // The load is finished but its callback is still waiting for a step. removeAll has to drop
    // that result too, or the callback would run and the texture would reappear in the emptied
    // cache.
    cache()->removeAll();
    step(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cache()->getTextureForKey("async.png"), nullptr);
}

}  // namespace
