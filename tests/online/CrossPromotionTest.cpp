/*
 * Drives the CrossPromotion singleton against a substitute host whose bridge answers are scripted
 * and whose calls are counted. Requests go from the singleton to the bridge and are checked
 * through the returned value, the filled ad and the call counts. Events go the other way: the host
 * sends a callback, it is delivered, and a frame step lets the game act on it. The offer held
 * after a resume is shared state that later unit requests read, so the fixture resets the
 * singleton on both sides of a test.
 */
#include "online/CrossPromotion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/HostCallbacks.h"
#include "app/JavaCallbacksExecutor.h"
#include "board/LevelsFactory.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/null/NullHost.h"
#include "host/substitute/SubstituteHost.h"
#include "online/CrossPromotionScene.h"
#include "online/support/OnlineTest.h"

namespace {

const char* const kBridge = "com/quorvix/crosspromotion/CrossPromotionBridge";
const char* const kEvent = "Java_com_quorvix_crosspromotion_CrossPromotion_callBackReturnedCPEvent";

CrossPromotion* promotion() {
    return CrossPromotion::getInstance();
}

class CrossPromotionTest : public OnlineTest {
protected:
    // The singletons outlive a test, so the promotion is reset and the callback executor pulled
    // before this test's host is registered and the executor scheduled. Without that scheduling,
    // stepping a frame would not carry a host event into the game.
    void SetUp() override {
        OnlineTest::SetUp();
        promotion()->reset();
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
        registerHostCallbacks(host());
        JavaCallbacksExecutor::getInstance()->scheduleUpdates();
    }
    void TearDown() override {
        promotion()->reset();
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
        OnlineTest::TearDown();
    }
    // Counts what the host has recorded since its last clearCalls, so a test that compares several
    // cases has to clear between them.
    size_t calls(const char* method) { return host().callsTo(kBridge, method).size(); }
    // The host's offer object with these picture bytes.
    void offer(std::vector<uint8_t> picture) {
        auto object = std::make_shared<host::HostObject>();
        object->className = "com/quorvix/crosspromotion/PromotionalAd";
        object->fields["promoName"] = std::string("Other Game");
        object->fields["link"] = std::string("store://other");
        object->fields["ad"] = std::string("offer_key");
        object->fields["ad_image_arr"] = std::move(picture);
        // Scripts the answer without delivering it; the game sees the offer when gameResumed next
        // asks the bridge.
        host().script(kBridge, "gameResumed", host::HostValue(object));
    }
};

// The level decides whether a carousel starts, while the unit and the show flag decide the result.
// Level 10 with "moregames" answers true with no carousel, and level 11 answers true with one. An
// empty or null unit answers false even at level 11.
TEST_F(CrossPromotionTest, TheCarouselStartsFromLevelElevenAndAdForUnitKeepsItsAnswer) {
    SPromotionalAd ad;
    ad.promoName = "kept";
    const struct {
        int level;
        const char* unit;
        bool show;
        bool result;
        size_t carousels;
    } cases[] = {
        {10, "moregames", true, true, 0},   {11, "moregames", true, true, 1},
        {11, "moregames", false, false, 0}, {11, "", true, false, 0},
        {11, nullptr, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        puzzle::LevelsFactory::getInstance()->SetCurrentLevel(c.level);
        // Clearing for each row lets the total be compared with the carousel count: 1 and 1 for
        // the second row, 0 and 0 for the others. The ad is shared by the rows, so a write in any
        // of them would show in promoName.
        host().clearCalls();
        EXPECT_EQ(promotion()->adForUnit(c.unit, c.show, ad), c.result);
        EXPECT_EQ(calls("startCpCarousel"), c.carousels);
        EXPECT_EQ(host().calls().size(), c.carousels) << "no other host call";
        EXPECT_EQ(ad.promoName, "kept");
    }
}

TEST_F(CrossPromotionTest, GameResumedTakesOnlyAPictureThatDecodes) {
    SPromotionalAd ad;
    // With nothing scripted the result is false, yet the unit is still set to "paused". A false
    // result therefore does not mean that the ad was left alone.
    EXPECT_FALSE(promotion()->gameResumed(false, ad)) << "no offer";
    EXPECT_EQ(ad.unit, "paused");
    EXPECT_EQ(ad.picture, nullptr);

    // Four bytes that form no image. The texts are copied from the offer all the same, and the
    // result is false because it depends on the picture.
    offer({'j', 'u', 'n', 'k'});
    EXPECT_FALSE(promotion()->gameResumed(false, ad));
    EXPECT_EQ(ad.promoName, "Other Game");
    EXPECT_EQ(ad.link, "store://other");
    EXPECT_EQ(ad.picture, nullptr) << "junk is no picture";

    std::ifstream in(std::string(BUBBLES_ASSET_DIR) + "/facebook_profile.png", std::ios::binary);
    offer(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    EXPECT_TRUE(promotion()->gameResumed(true, ad));
    // Has to stop the test on null, since the next line reads the picture's width.
    ASSERT_NE(ad.picture, nullptr);
    EXPECT_EQ(ad.picture->getContentSize().width, 100.f);
}

// An offer with a picture from the resume is what the units shown later get, until the host holds
// none that decodes or a promotion event ends it.
TEST_F(CrossPromotionTest, AResumedOfferWithAPictureIsHeldForTheUnits) {
    // Level 1 lies below 11, the level at which the carousel test sees one start.
    puzzle::LevelsFactory::getInstance()->SetCurrentLevel(1);
    std::ifstream in(std::string(BUBBLES_ASSET_DIR) + "/facebook_profile.png", std::ios::binary);
    const std::vector<uint8_t> png(std::istreambuf_iterator<char>(in), {});
    SPromotionalAd resumed;
    offer(png);
    ASSERT_TRUE(promotion()->gameResumed(false, resumed));
    SPromotionalAd ad;
    EXPECT_FALSE(promotion()->adForUnit("menu", false, ad));
    EXPECT_EQ(ad.picture, nullptr) << "not asked to show";
    EXPECT_TRUE(promotion()->adForUnit("menu", true, ad));
    EXPECT_EQ(ad.promoName, "Other Game");
    EXPECT_EQ(ad.link, "store://other");
    EXPECT_EQ(ad.unit, "menu");
    ASSERT_NE(ad.picture, nullptr);
    // Two frames pass so that a picture owned by nothing but its frame would be gone; the held
    // offer has to keep its own hold on it.
    step();
    step();
    SPromotionalAd later;
    ASSERT_TRUE(promotion()->adForUnit("button", true, later));
    ASSERT_NE(later.picture, nullptr) << "the held picture outlives its frame";
    EXPECT_EQ(later.picture->getContentSize().width, 100.f);

    // Three ways to end the held offer: a resume with an undecodable picture, a resume with no
    // offer object, and a promotion event.
    const std::function<void()> ends[] = {
        [&] {
            offer({'j', 'u', 'n', 'k'});
            promotion()->gameResumed(false, resumed);
        },
        [&] {
            host().script(kBridge, "gameResumed", host::HostValue());
            promotion()->gameResumed(false, resumed);
        },
        [&] {
            // The event ends the offer even with no callback to run, a false click flag and a null
            // link. SendCpEvent comes first because an event is taken up only while the game is
            // waiting for one.
            promotion()->SendCpEvent(nullptr);
            host().sendCallback(kEvent, {false, host::HostValue()});
            deliverHostCallbacks();
            step();
        },
    };
    for (size_t i = 0; i < std::size(ends); ++i) {
        SCOPED_TRACE(i);
        // Puts a good offer back before each ending. Without it, rounds 1 and 2 would find nothing
        // held after round 0 and pass whatever their ending did.
        offer(png);
        ASSERT_TRUE(promotion()->gameResumed(false, resumed));
        ends[i]();
        SPromotionalAd none;
        // The result is true here as well, as it was with an offer held. A caller has to look at
        // the picture to tell the two apart.
        EXPECT_TRUE(promotion()->adForUnit("menu", true, none));
        EXPECT_EQ(none.picture, nullptr);
        EXPECT_EQ(none.unit, "") << "untouched";
    }
}

TEST_F(CrossPromotionTest, MissingHostMethodsGiveTheirDefaults) {
    host().script(kBridge, "getCpCarouseleInActiveTime", int32_t{45});
    EXPECT_EQ(promotion()->getCpCarouseleInActive(), 45);
    SVersionUpdateData data;
    EXPECT_FALSE(promotion()->getVersionUpdateData(data)) << "no notice";

    // A host without the bridge: nothing is called, the defaults are answered.
    struct BareHost : host::NullHost {
        // Points to a counter in the test body, because the host itself is moved into install and
        // can no longer be read by name.
        int* calls;
        explicit BareHost(int* counter) : calls(counter) {}
        host::HostValue answer(const host::HostCall& call) override {
            ++*calls;
            return NullHost::answer(call);
        }
    };
    int bareCalls = 0;
    // install hands back the host that was in place. It is kept alive here and put back at the
    // end, so that the fixture's teardown runs against its own host.
    std::unique_ptr<host::Host> kept = host::Host::install(std::make_unique<BareHost>(&bareCalls));
    SPromotionalAd ad;
    EXPECT_EQ(promotion()->getCpCarouseleInActive(), 0);
    EXPECT_EQ(promotion()->getNumberOfPromotionalAds(), 0);
    EXPECT_FALSE(promotion()->hasAdForUnit("starter"));
    EXPECT_FALSE(promotion()->showButtonAd(ad));
    EXPECT_FALSE(promotion()->gameResumed(false, ad));
    // Differs from a host that has the bridge but no offer, where the unit becomes "paused".
    EXPECT_EQ(ad.unit, "") << "untouched";
    promotion()->adDissmissed();
    EXPECT_EQ(bareCalls, 0);
    host::Host::install(std::move(kept));
}

TEST_F(CrossPromotionTest, AnEventRunsTheStoredCallbackOnce) {
    int runs = 0;
    promotion()->SendCpEvent([&runs] { ++runs; });
    host().sendCallback(kEvent, {true, host::HostValue()});
    deliverHostCallbacks();
    // Delivery alone is not enough: the event is handled in a frame, so the step has to come
    // before the checks.
    step();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(promotion()->getLastEventClicked());
    EXPECT_EQ(promotion()->getLastEventLink(), "") << "a null link";

    promotion()->SendCpEvent([&runs] { ++runs; });
    // Forgetting the callback does not stop the waiting. The next event still updates the stored
    // link, while the run count stays at 1.
    promotion()->ResetCpEventCallback();
    host().sendCallback(kEvent, {false, std::string("store://x")});
    deliverHostCallbacks();
    step();
    EXPECT_EQ(runs, 1) << "the callback was forgotten";
    EXPECT_EQ(promotion()->getLastEventLink(), "store://x");
    // No SendCpEvent precedes this third event, so its link is ignored and the second one stays.
    host().sendCallback(kEvent, {true, std::string("store://y")});
    deliverHostCallbacks();
    step();
    EXPECT_EQ(promotion()->getLastEventLink(), "store://x") << "the poll stopped";
}

TEST_F(CrossPromotionTest, ThePromotionSceneReportsShownAndDismissed) {
    eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
    eng::Scene* below = runScene();
    SPromotionalAd ad;
    ad.promoName = "Other Game";
    ad.picture = eng::Sprite::create("facebook_profile.png");
    CrossPromotionScene::Open(CP_SCENE_MORE_GAMES, eng::Sprite::create("loading_purchase.png"),
                              eng::Sprite::create("loading_purchase.png"), ad, "",
                              eng::Color3B{255, 255, 255});
    // Checked before any frame runs, so the report has to come from opening the scene.
    EXPECT_EQ(calls("adShown"), 1u);
    // Gives the scene change time to finish; the promotion layer is then looked up among the
    // children of the running scene.
    step(30);
    eng::Scene* shown = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(shown, below);
    CrossPromotionScene* layer = nullptr;
    for (eng::Node* child : shown->getChildren())
        if (auto* promotionLayer = dynamic_cast<CrossPromotionScene*>(child))
            layer = promotionLayer;
    ASSERT_NE(layer, nullptr);
    layer->onKeyReleased(eng::KeyCode::BACK);
    step(2);
    EXPECT_EQ(calls("adDissmissed"), 1u);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), below);
}

}  // namespace
