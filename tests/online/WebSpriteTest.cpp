/*
 * Checks the widget that shows a web picture, together with its picture cache and the client's
 * picture requests. A widget starts with the default avatar and a spinner, and swaps them for the
 * picture when the answer comes, unless the cache already has it. The tests script the answers,
 * step until the load callback has reported the expected keys, and tell pictures apart by their
 * width. A widget can be given a new id or address while a request is open, and the late answer
 * must then have no effect.
 */
#include "online/WebSprite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "board/FBUserDefault.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "host/substitute/SubstituteHost.h"
#include "online/WebSpriteCache.h"
#include "online/support/GraphTest.h"

namespace {

// Pictures on the built assets; a friend's picture is the 96-pixel spinner file, told apart from
// the 100-pixel default avatar by its size.
class WebSpriteTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
        std::ifstream in(std::string(BUBBLES_ASSET_DIR) + "/" + WebSprite::kSpinnerPicture, std::ios::binary);
        // Reads the raw bytes up to the end of the file, so that they can serve as the body of a
        // scripted answer. The check after it stops the test if the asset is missing, before a
        // picture comparison can mislead.
        png_.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(png_.empty());
        scene_ = runScene();
    }
    // The callback may run inside the create call, so `loaded_` can hold the key before the widget
    // is on the scene.
    WebSprite* show(const std::string& id, const eng::Size& size = eng::Size(80, 40)) {
        WebSprite* widget = WebSprite::createWithFriendId(
            id, [this](const std::string& key) { loaded_.push_back(key); }, size);
        scene_->addChild(widget);
        return widget;
    }
    // The width of the picture shown (tag 10000).
    static float pictureWidth(WebSprite* widget) {
        eng::Node* picture = widget->getChildByTag(WebSprite::kPictureTag);
        // -1 stands for "no picture child", a width that no real picture has.
        return picture ? picture->getContentSize().width : -1.f;
    }
    static bool spinning(WebSprite* widget) {
        return widget->getChildByTag(WebSprite::kSpinnerTag) != nullptr;
    }
    // Compares the whole list, so a missing, extra or misordered key does not match. It returns at
    // the first match; later callbacks show up only if the test settles and looks again.
    bool settleOn(const std::vector<std::string>& loaded) {
        return stepUntil([&] { return loaded_ == loaded; });
    }

    std::string png_;
    eng::Scene* scene_ = nullptr;
    std::vector<std::string> loaded_;
};

TEST_F(WebSpriteTest, APictureReplacesTheSpinnerAndIsCached) {
    reply("ben/picture", png_);
    WebSprite* widget = show("ben");
    EXPECT_TRUE(spinning(widget));
    EXPECT_EQ(pictureWidth(widget), 100.f) << "the default avatar while loading";
    ASSERT_TRUE(settleOn({"ben"}));
    EXPECT_FALSE(spinning(widget));
    EXPECT_EQ(pictureWidth(widget), 96.f);
    // The widget takes the size asked for, 80 by 40, from a 96-pixel square picture. The two axes
    // are scaled separately, so the picture is stretched and its proportions are not kept.
    EXPECT_FLOAT_EQ(widget->getScaleX(), 80.f / 96.f);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 40.f / 96.f);
    ASSERT_NE(WebSpriteCache::getInstance()->get("ben"), nullptr);

    // A second widget shows it at once and calls back before it is returned.
    loaded_.clear();
    WebSprite* again = WebSprite::createWithFriendId(
        "ben", [this](const std::string& key) { loaded_.push_back(key); }, eng::Size(0, 0));
    EXPECT_EQ(loaded_, std::vector<std::string>{"ben"});
    EXPECT_FALSE(spinning(again));
    // The count still stands at one request, so the second widget was served from the cache.
    EXPECT_EQ(seen().size(), 1u);
}

TEST_F(WebSpriteTest, FailuresKeepTheAvatarWithoutSpinner) {
    // The answer arrives but does not decode. The key is still reported, so a caller waiting for
    // the load is not left hanging.
    reply("ben/picture", "not a picture");
    WebSprite* junk = show("ben");
    ASSERT_TRUE(settleOn({"ben"}));
    EXPECT_FALSE(spinning(junk));
    EXPECT_EQ(pictureWidth(junk), 100.f);

    // Neither the empty id nor one with a path in it waits for an answer: the callback has run by
    // the time `show` returns.
    for (const std::string id : {"", "../x"}) {
        loaded_.clear();
        WebSprite* none = show(id);
        EXPECT_EQ(loaded_, std::vector<std::string>{id}) << "at once";
        EXPECT_FALSE(spinning(none));
        EXPECT_EQ(none->getReferenceCount(), 2u) << "the scene and the autorelease pool only";
    }
}

TEST_F(WebSpriteTest, AReusedCellShowsOnlyTheLastId) {
    reply("ben/picture", png_);
    reply("cy/picture", png_);
    WebSprite* cell = show("ben");
    // The id changes before a single step, while ben's request is open. Both pictures have answers
    // ready, so the outcome depends on the widget matching the answer to its current id.
    cell->replaceResourceWithFriendId("cy");
    ASSERT_TRUE(settleOn({"cy"}));
    // Gives ben's answer time to come in after cy's; without this the checks below could pass too
    // early.
    settle();
    EXPECT_EQ(loaded_, std::vector<std::string>{"cy"});
    EXPECT_EQ(cell->getLoadedResource(), "cy");
    EXPECT_EQ(WebSpriteCache::getInstance()->get("ben"), nullptr) << "the stale answer is ignored";
}

TEST_F(WebSpriteTest, AReusedWidgetKeepsACachedAddressOverALateAnswer) {
    const std::string slow = server_->origin() + "/graph/slow.png";
    const std::string kept = server_->origin() + "/graph/kept.png";
    reply("slow.png", png_);
    // A texture of one pixel, so its width of 1 cannot be confused with the 96 of the slow answer
    // or the 100 of the avatar.
    WebSpriteCache::getInstance()->put(kept, eng::Texture2D::create(1, 1, std::vector<uint8_t>(4), "kept"));
    WebSprite* widget =
        WebSprite::createWithUrl(slow, [this](const std::string& key) { loaded_.push_back(key); });
    scene_->addChild(widget);
    widget->replaceResourceWithUrl(kept);
    EXPECT_EQ(loaded_, std::vector<std::string>{kept}) << "the cached picture shows at once";
    settle();
    EXPECT_EQ(widget->getLoadedResource(), kept);
    EXPECT_EQ(pictureWidth(widget), 1.f) << "the answer for the address shown before is dropped";
    EXPECT_EQ(loaded_, std::vector<std::string>{kept});
}

TEST_F(WebSpriteTest, WithoutADisplaySizeThePictureFitsItsParent) {
    eng::Node* parent = eng::Node::create();
    parent->setContentSize(eng::Size(50, 50));
    scene_->addChild(parent);
    WebSprite* widget = WebSprite::createWithFriendId("", nullptr, eng::Size(0, 0));
    parent->addChild(widget);
    // The texture is set again after the widget has its parent, since the parent's size is what it
    // is fitted to: 50 / 100 gives a scale of 0.5.
    widget->updateTexture(eng::TextureCache::getInstance()->addImage(WebSprite::kDefaultPicture));
    EXPECT_FLOAT_EQ(widget->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 0.5f);
}

TEST_F(WebSpriteTest, TheTokenGoesWithTheOwnPictureAndFriendsOnTheGamingHost) {
    reply("me/picture", png_);
    reply("ann/picture", png_);
    reply("ben/picture", png_);
    // Waits for one picture and tells whether a sprite came. The optional separates "no answer
    // yet" from "answered without a picture".
    const auto fetch = [this](const std::string& id, fbEProfileImageType type) {
        std::optional<bool> shown;
        ZintrelClient::getInstance()->fbGetFriendProfileImage(id, type,
                                                              [&](eng::Sprite* s) { shown = s != nullptr; });
        EXPECT_TRUE(stepUntil([&] { return shown.has_value(); }));
        return shown.value_or(false);
    };
    EXPECT_TRUE(fetch("me", FB_IMAGE_LARGE));
    // The logged-in user is ann, asked for here by id. Two equal calls lead to one request in the
    // list below, whereas the two for ben lead to two.
    EXPECT_TRUE(fetch("ann", FB_IMAGE_SMALL));
    EXPECT_TRUE(fetch("ann", FB_IMAGE_SMALL));
    EXPECT_TRUE(fetch("ben", FB_IMAGE_NORMAL));
    EXPECT_TRUE(fetch("ben", FB_IMAGE_NORMAL));

    host().script("plinvaro/zirir/outsource/Facebook", "GetAccessToken", std::string("GGann"));
    // The client keeps its Graph address while the token it chose it with is not empty, so a new
    // instance is needed for the GG token to select the gaming host.
    ZintrelClient::destroyInstance();
    replyAt("/gaming-graph/ben/picture", png_);
    EXPECT_TRUE(fetch("ben", FB_IMAGE_SQUARE));

    std::vector<std::string> targets;
    for (const Seen& request : seen()) targets.push_back(request.target);
    EXPECT_EQ(targets,
              (std::vector<std::string>{"/graph/me/picture?access_token=ann token/+&type=large",
                                        "/graph/ann/picture?type=small", "/graph/ben/picture?type=normal",
                                        "/graph/ben/picture?type=normal",
                                        "/gaming-graph/ben/picture?access_token=GGann&type=square"}))
        << "only the current user's picture is kept in the response cache";
}

TEST_F(WebSpriteTest, TheCacheKeepsTenAndEvictsTheSmallestKey) {
    // Empty textures stand in for pictures.
    WebSpriteCache* cache = WebSpriteCache::getInstance();
    cache->clear();
    // The key `a` goes in last on purpose: eviction by age would remove `b`, eviction by key
    // removes `a`.
    for (const char* id : {"b", "c", "d", "e", "f", "g", "h", "i", "j", "a"})
        cache->put(id, eng::Texture2D::create(1, 1, std::vector<uint8_t>(4), id));
    ASSERT_NE(cache->get("a"), nullptr);
    eng::Texture2D* last = eng::Texture2D::create(1, 1, std::vector<uint8_t>(4), "z");
    // Our own reference keeps the texture alive whatever the cache does with it, and makes the
    // count below predictable: ours, the pool's and the cache's make 3.
    last->retain();
    cache->put("z", last);
    EXPECT_EQ(cache->size(), 10u);
    EXPECT_EQ(cache->get("a"), nullptr) << "the smallest key goes, though it came last";
    EXPECT_NE(cache->get("b"), nullptr);
    cache->put("z", last);
    EXPECT_EQ(last->getReferenceCount(), 3u)
        << "the same texture again is held once (with ours and the pool's)";
    last->release();
    cache->clear();
}

}  // namespace
