/*
 * Drives the rating flow from both ends: callbacks sent by the substitute host, and button
 * handlers called directly with a touch type. The tests cover the finished dialog, the request to
 * the host, the gift budget over simulated days, the paid offer and the gift that depends on the
 * country. Popups go through the shared queue, so a test sets the current layer, asks for the
 * popup, runs CheckPopups and then steps time until it is open. Results are read from the wallet,
 * the stored keys, the log and the host's recorded calls.
 */
#include "popups/RateUsFactory.h"

#include <gtest/gtest.h>

#include "app/HostCallbacks.h"
#include "app/JavaCallbacksExecutor.h"
#include "board/SharedMembers.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "popups/PopupTest.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

const char* const kRateUsFinished = "Java_plinvaro_zirir_tools_RateUsController_callBackNativeRateUsFinished";

class RateUsFactoryTest : public PopupTest {
protected:
    // The base reset does not cover the factory, so it is renewed here, once the engine and the
    // other singletons are ready.
    void SetUp() override {
        PopupTest::SetUp();
        RateUsFactory::destroyInstance();
        rateUs_ = RateUsFactory::getInstance();
    }
    // The factory goes while the popup queue and the engine still exist; the base tears those down
    // afterwards.
    void TearDown() override {
        RateUsFactory::destroyInstance();
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
        PopupTest::TearDown();
    }
    // Falls back to 0 when nothing is stored, so a nonzero value means that a showing was
    // recorded.
    int lastRateShow() { return eng::UserDefault::getInstance()->getIntegerForKey("last_rate_show", 0); }

    RateUsFactory* rateUs_ = nullptr;
};

TEST_F(RateUsFactoryTest, TheHostsFinishedDialogContinuesTheLevelEndWhateverTheMode) {
    struct Case {
        const char* what;
        // A function rather than a layer, so that each case builds its screen just before its
        // scene runs.
        eng::Layer* (*screen)();
        int gameMode;
        bool recorded;
        bool endPopup;
    };
    // Screen and mode vary separately. The last row has the arcade mode on a plain layer and
    // expects nothing, while the level screen expects both effects in mode 1 and in mode 3, so the
    // running screen decides and not the mode.
    const Case cases[] = {
        {"on the map", [] { return static_cast<eng::Layer*>(puzzle::LevelsMapLayer::create()); }, 0, true,
         false},
        {"on the level scene, arcade",
         [] { return static_cast<eng::Layer*>(puzzle::ArcadeLevelLayer::create()); }, 1, true, true},
        {"on the level scene, Zavavi Rira",
         [] { return static_cast<eng::Layer*>(puzzle::ArcadeLevelLayer::create()); }, 3, true, true},
        {"arcade elsewhere", [] { return eng::Layer::create(); }, 1, false, false},
    };
    registerHostCallbacks(host());
    JavaCallbacksExecutor::getInstance()->scheduleUpdates();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case recorded; otherwise the last case, which expects no
        // record, would see an old one.
        eng::UserDefault::getInstance()->setIntegerForKey("last_rate_show", 0);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(c.screen());
        eng::Director::getInstance()->replaceScene(scene);
        step();
        puzzle::SharedMembers::getInstance()->gameMode = c.gameMode;
        // The log keeps growing over the cases, so the search for "end popup" starts at this
        // case's first line.
        const size_t linesBefore = logLines().size();

        host().sendCallback(kRateUsFinished, {});
        deliverHostCallbacks();
        EXPECT_EQ(lastRateShow() != 0, c.recorded);
        bool endPopup = false;
        for (size_t i = linesBefore; i < logLines().size(); ++i)
            endPopup = endPopup || logLines()[i].find("end popup") != std::string::npos;
        EXPECT_EQ(endPopup, c.endPopup);
    }
}

TEST_F(RateUsFactoryTest, TheRatingRequestGoesToTheHost) {
    rateUs_->nativeRateUsInit(false);
    const auto calls = host().callsTo("plinvaro/zirir/tools/RateUsController", "nativeRateUsInit");
    ASSERT_EQ(calls.size(), 1u);
    // The flag given to the factory must arrive unchanged as the call's first argument.
    EXPECT_FALSE(std::get<bool>(calls[0].arguments.at(0)));
    rateUs_->nativeRateUsFinishedFromClassic();
    EXPECT_NE(lastRateShow(), 0);
}

TEST_F(RateUsFactoryTest, TheGiftBudgetIsThreeADayAndNineAWeek) {
    rateUs_->start();
    // A successful canGiveGiftBeforeRateUs also counts the gift, so calling it until it refuses
    // uses up the budget. The limit of 20 ends the loop if it never refuses.
    auto giftsUntilRefused = [&] {
        int given = 0;
        while (given < 20 && rateUs_->canGiveGiftBeforeRateUs()) ++given;
        return given;
    };
    EXPECT_EQ(giftsUntilRefused(), 3);
    eng::Clock::advance(86401);  // a new day: its count starts again at 1
    EXPECT_EQ(giftsUntilRefused(), 3);
    EXPECT_EQ(rateUs_->getGiftsInDay(), 3);
    eng::Clock::advance(86401);
    EXPECT_EQ(giftsUntilRefused(), 3);
    EXPECT_EQ(rateUs_->getGiftsInWeek(), 9);
    // Three days of three gifts make nine, so this new day gives nothing although its own count
    // would allow three.
    eng::Clock::advance(86401);
    EXPECT_EQ(giftsUntilRefused(), 0);  // the week is spent

    // The clock has now moved 3 * 86401 + 4 * 86400 = 604803 seconds since the first gift, three
    // seconds past a full week of 604800.
    eng::Clock::advance(4 * 86400);  // more than a week since its first gift: a new week
    EXPECT_EQ(giftsUntilRefused(), 3);
    EXPECT_EQ(rateUs_->getGiftsInWeek(), 3);

    // The counters are kept.
    RateUsFactory::destroyInstance();
    // A new instance has to call start before its counters are read; the values must come from
    // storage, as the old object is gone.
    RateUsFactory::getInstance()->start();
    EXPECT_EQ(RateUsFactory::getInstance()->getGiftsInWeek(), 3);
    EXPECT_EQ(RateUsFactory::getInstance()->getGiftsInDay(), 3);
}

TEST_F(RateUsFactoryTest, TheOfferPaysOnceThenAsksForTheRating) {
    useBuiltAssets();
    PopUpManager* queue = PopUpManager::getInstance();
    queue->SetCurrentLayer(layer(), ELevelsMap);
    // Read before the offer is made, so the check below measures just what the offer pays.
    const int coins = Wallet::getInstance()->GetCoinsCount();
    rateUs_->showRateUs(layer(), ELevelsMap, 40);
    BasePopUp* claim = rateUs_->getClaimPopup();
    ASSERT_NE(claim, nullptr);
    queue->CheckPopups();
    stepSeconds(1.f);
    ASSERT_TRUE(claim->isOpen());
    rateUs_->collectClicked(nullptr, Touch::ENDED);
    // A second tap before the popup has closed must not pay again: the balance rises by 40, not
    // 80.
    rateUs_->collectClicked(nullptr, Touch::ENDED);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins + 40);
    // The half second lets the claim popup close; the deal popup exists after that and still needs
    // its own CheckPopups to open.
    stepSeconds(0.5f);
    BasePopUp* deal = rateUs_->getDealPopup();
    ASSERT_NE(deal, nullptr);
    queue->CheckPopups();
    stepSeconds(1.f);
    EXPECT_TRUE(deal->isOpen());
    rateUs_->rateUsClicked(nullptr, Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(host().callsTo("plinvaro/zirir/tools/RateUsController", "rateUsClicked").size(), 1u);
    EXPECT_EQ(rateUs_->getDealPopup(), nullptr);

    rateUs_->showRateUs(layer(), ELevelsMap, 40);  // once per player
    EXPECT_EQ(rateUs_->getClaimPopup(), nullptr);
}

TEST_F(RateUsFactoryTest, OnlyListedCountriesGetTheGiftBeforeRating) {
    // FR gets no gift, so the continuation must run at once, within the call and without a popup,
    // or the player's flow would stop here.
    int continued = 0;
    eng::UserDefault::getInstance()->setStringForKey("user_country", "FR");
    // Dropped after the country is stored, so that the next instance starts from the new value and
    // not from one it already holds.
    puzzle::SharedMembers::destroyInstance();
    rateUs_->giftBeforeRateUs(layer(), ELevelsMap, [&] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(rateUs_->getGiftPopup(), nullptr);
}

TEST_F(RateUsFactoryTest, TheGiftBeforeRatingPaysFiveCoinsOnceAndThenContinues) {
    useBuiltAssets();
    PopUpManager* queue = PopUpManager::getInstance();
    queue->SetCurrentLayer(layer(), ELevelsMap);
    eng::UserDefault::getInstance()->setStringForKey("user_country", "IN");
    puzzle::SharedMembers::destroyInstance();
    const int coins = Wallet::getInstance()->GetCoinsCount();
    int continued = 0;
    rateUs_->giftBeforeRateUs(layer(), ELevelsMap, [&] { ++continued; });
    BasePopUp* gift = rateUs_->getGiftPopup();
    ASSERT_NE(gift, nullptr);
    // With a gift on offer the continuation is held back until the player has collected it.
    EXPECT_EQ(continued, 0);
    step(2);  // nothing but the queue holds it weakly: it must survive the weak-reference pass
    queue->CheckPopups();
    stepSeconds(1.f);
    ASSERT_TRUE(gift->isOpen());
    rateUs_->collectGiftBeforeRateUsClicked(nullptr, Touch::ENDED);
    // The repeated tap must neither pay another five coins nor run the continuation twice.
    rateUs_->collectGiftBeforeRateUsClicked(nullptr, Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins + 5);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(rateUs_->getGiftPopup(), nullptr);
}

}  // namespace
