/*
 * Tests the two weekly events from the level map to their own maps: when buttons and invitations
 * are offered, how an event map is entered and left, what its labels and level buttons read, and
 * how medals, chests and hearts are paid or spent. Tests set the clock to a second of the week and
 * put medal, level and hearts into SharedMembers, then run either the level map with runMap() or
 * an event map with runEventMap(). The state has to be set before the map is run, because the map
 * is built from it. Some checks then rely on frames stepped for popups and timers.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "app/WelcomeScreen.h"
#include "board/ChallengeLevelCase.h"
#include "board/SharedMembers.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/menu/Menu.h"
#include "host/substitute/SubstituteHost.h"
#include "map/ChallengeMapLayer.h"
#include "map/LevelsMapLayer.h"
#include "map/OutOfEnergyPopup.h"
#include "map/ZavaviRiraMapLayer.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "popups/PopupTest.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

// All in seconds. setWeekTime() adds its argument to the anchor plus 420 whole weeks and
// multiplies by 1000, as the clock is set in milliseconds. Any whole number of weeks leaves the
// place within the week unchanged.
constexpr int64_t kAnchor = SharedMethods::CHALLENGE_WEEK_ANCHOR;
constexpr int64_t kWeek = SharedMethods::CHALLENGE_WEEK_SECONDS;
constexpr int64_t kLaterWeek = 420;

// The level map with its top-menu hook in reach: only the event buttons are built, and the popup
// queue steps with the frames.
class EventButtonsMap : public puzzle::LevelsMapLayer {
public:
    static EventButtonsMap* create() { return createWith(new EventButtonsMap()); }
    using LevelsMapLayer::CreateEventButtons;
    using LevelsMapLayer::HideEventButtons;
    using LevelsMapLayer::ShowEventButtons;
    // The update must be scheduled, or the override below would not run and queued popups would
    // never open.
    void onEnter() override {
        LevelsMapLayer::onEnter();
        scheduleUpdate();
    }
    // Replaces the map's own update without calling it, so that a frame does nothing here but step
    // the popup queue.
    void update(float /*dt*/) override { PopUpManager::getInstance()->CheckPopups(); }
};

class EventMapsTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        useBuiltAssets();
        ChallengeLevelCase::destroyInstance();
        host().script("plinvaro/zirir/main/PlinvaroOriginal", "getPriceMultiplier", 1.0);
        // Both weekly events switched on by the remote configuration.
        MonetizingRemoteConfig::destroyInstance();
        for (const char* event : {"isRevovoRazuvActiveInFB", "isZavaviRiraActiveInFB"})
            host().script("com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge", event, true);
        // Level 5 is the lowest at which the events are offered, and 100000 s lies inside the
        // challenge's window.
        members()->userGreatestLevel = 5;
        setWeekTime(100000);
    }
    void TearDown() override {
        // A plain pointer to the map that kept_ holds, so it is cleared before that reference is
        // let go.
        classic::WelcomeScreen::initial_map_layer = nullptr;
        kept_.reset(nullptr);
        // The maps' callbacks hold weak references, which let their layers go on the next frames.
        runScene();
        step(3);
        ChallengeLevelCase::destroyInstance();
        PopupTest::TearDown();
    }
    // The clock at `t` seconds into a later week of the events.
    static void setWeekTime(int64_t t) { eng::Clock::set((kAnchor + kLaterWeek * kWeek + t) * 1000); }
    static puzzle::SharedMembers* members() { return puzzle::SharedMembers::getInstance(); }
    static eng::UserDefault* store() { return eng::UserDefault::getInstance(); }

    // A running level map with its event buttons, kept as the run's map.
    EventButtonsMap* runMap() {
        EventButtonsMap* map = EventButtonsMap::create();
        // This reference keeps the map alive while an event map's scene replaces its own, so going
        // back can show the same map. The next runMap() lets the previous one go.
        kept_.reset(map);
        classic::WelcomeScreen::initial_map_layer = map;
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(map);
        runScene(scene);
        // The popup queue has to know its layer before CreateEventButtons() can put an invitation
        // into it.
        PopUpManager::getInstance()->SetCurrentLayer(map, ELevelsMap);
        map->CreateEventButtons();
        // Gives a queued invitation the time to open, so callers can check it at once.
        stepSeconds(1.f);
        return map;
    }
    // Runs an event map scene directly and lets its entry finish.
    template <class T>
    T* runEventMap() {
        runScene(T::createScene());
        stepSeconds(0.5f);
        // Gives null if another kind of layer is running, which the tests check before they use
        // the result.
        return SceneLayer::runningAs<T>();
    }
    // Null counts as not shown in both overloads, so a test can ask about a button or popup that
    // was never made. A popup is judged by isOpen(), a plain node by its visibility.
    static bool shows(const BasePopUp* popup) { return popup && popup->isOpen(); }
    static bool shows(const eng::Node* button) { return button && button->isVisible(); }
    static std::string number(eng::Node* button) {
        auto* label =
            dynamic_cast<eng::Label*>(button->getChildByTag(puzzle::EventMapLayer::kLevelNumberTag));
        return label ? label->getString() : "";
    }

    eng::RefPtr<EventButtonsMap> kept_;
};

TEST_F(EventMapsTest, ButtonsAndInvitationsFollowTheWeeklyWindows) {
    struct Case {
        int64_t t;
        bool challenge;
        bool hero;
    };
    // In hours of the week, 216000 s is 60, 345600 s is 96 and 475200 s is 132. The challenge is
    // offered before hour 60 and the hero event strictly between hours 96 and 132; both edges of
    // the second window are tested from either side.
    const Case cases[] = {
        // The last second of a window is inside it, but no time is left to play: no offer.
        {215999, true, false}, {216000, false, false}, {216001, false, false}, {345600, false, false},
        {345601, false, true}, {475199, false, true},  {475200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "week time " << c.t);
        // Forgets when the invitations were last shown, so that their three-hour wait cannot hold
        // one back in a case.
        store()->deleteValueForKey("last_show_challenge_popup");
        store()->deleteValueForKey("last_show_zavavi_rira_popup");
        setWeekTime(c.t);
        EventButtonsMap* map = runMap();
        EXPECT_EQ(shows(map->getChallengeButton()), c.challenge);
        EXPECT_EQ(shows(map->getChallengePopup()), c.challenge);
        EXPECT_EQ(shows(map->getZavaviRiraButton()), c.hero);
        EXPECT_EQ(shows(map->getHeroPopup()), c.hero);
    }
}

// The event buttons leave and come back with the top menu; the Revovo Razuv button stands high
// while it is offered and moves when the map's buttons are put in order.
TEST_F(EventMapsTest, TheEventButtonsSlideWithTheMenu) {
    members()->questControllerVal = 1;
    const float height = eng::Director::getInstance()->getWinSize().height;
    struct Case {
        int64_t t;
        bool quest;
    };
    // 1000 s falls in the challenge's window and 400000 s in the hero event's, so each case slides
    // the other button.
    for (const Case& c : {Case{1000, true}, Case{400000, false}}) {
        SCOPED_TRACE(testing::Message() << "week time " << c.t);
        setWeekTime(c.t);
        EventButtonsMap* map = runMap();
        eng::Node* button = c.quest ? map->getChallengeButton() : map->getZavaviRiraButton();
        ASSERT_TRUE(shows(button));
        if (c.quest) {
            EXPECT_FLOAT_EQ(button->getPositionY(), SharedMethods::MAP_TOP_BUTTON_POS_Y * height);
        }
        // Taken once the entry is over, as the place the button has to come back to.
        const eng::Vec2 shown = button->getPosition();
        map->HideEventButtons();
        // The ordering call follows the hiding and the showing alike, because it is what moves the
        // Revovo Razuv button.
        SharedMethods::OrderButtonsOnMapByPriority();
        stepSeconds(0.5f);
        EXPECT_NE(button->getPosition(), shown);
        map->ShowEventButtons();
        SharedMethods::OrderButtonsOnMapByPriority();
        stepSeconds(0.5f);
        // Compared exactly: the slide back has to end on the starting point, or repeated slides
        // would let the button drift.
        EXPECT_EQ(button->getPosition(), shown);
    }
}

// An event map's store popup is kept for its layer type only while the map lives.
TEST_F(EventMapsTest, AGoneEventMapTakesItsStorePopupAlong) {
    auto* event = runEventMap<ChallengeMapLayer>();
    ASSERT_NE(event, nullptr);
    StorePopupManager* stores = StorePopupManager::getInstance();
    stores->CreateStorePopupManager(event, 1, 0, EChallengeMap, false, true);
    stepSeconds(1.f);
    ASSERT_NE(stores->getPointerByType(EChallengeMap), nullptr);
    // The running scene is replaced and the three frames after it let the last references go; only
    // then may the popup's entry be gone.
    runScene();
    step(3);
    EXPECT_EQ(stores->getPointerByType(EChallengeMap), nullptr);
}

TEST_F(EventMapsTest, NoOfferWithTheGoldMedalWonOrBeforeLevelFive) {
    members()->SetCurMedalOfRevovoRazuv(3);
    EventButtonsMap* map = runMap();
    EXPECT_FALSE(shows(map->getChallengeButton()));
    EXPECT_FALSE(shows(map->getChallengePopup()));

    // The medal goes back to 0, so that the level alone can hold the offer back in the second
    // half.
    members()->SetCurMedalOfRevovoRazuv(0);
    members()->userGreatestLevel = 4;
    map = runMap();
    EXPECT_FALSE(shows(map->getChallengeButton()));
    EXPECT_FALSE(shows(map->getChallengePopup()));
}

TEST_F(EventMapsTest, AnInvitationWaitsThreeHoursBeforeItOpensAgain) {
    setWeekTime(1000);
    EXPECT_TRUE(shows(runMap()->getChallengePopup()));
    // 10799 s is one second short of three hours. The refused opening must not count as a showing,
    // or the wait would start again and the last check would fail.
    setWeekTime(1000 + 10799);
    EXPECT_FALSE(shows(runMap()->getChallengePopup()));
    setWeekTime(1000 + 10800);
    EXPECT_TRUE(shows(runMap()->getChallengePopup()));
}

TEST_F(EventMapsTest, TheInvitationsPlayOpensTheEventMap) {
    EventButtonsMap* map = runMap();
    ASSERT_TRUE(shows(map->getChallengePopup()));
    map->ChallengeButtonClicked(nullptr, Touch::ENDED);
    stepSeconds(2.f);
    auto* event = SceneLayer::runningAs<ChallengeMapLayer>();
    ASSERT_NE(event, nullptr);
    // The game mode follows the map being played: 2 for the challenge, 3 for Zavavi Rira and 0
    // back on the level map.
    EXPECT_EQ(members()->gameMode, 2);
    EXPECT_EQ(event->getLevelMenu()->getChildrenCount(), 5u);
    EXPECT_EQ(number(event->getLevelMenu()->getChildByTag(1)), "1");
    EXPECT_EQ(event->getHeartsTimerLabel()->getString(), "FULL");
    // About 116000 s are left of the 216000, which is more than one day and less than two; the
    // hours are dropped.
    EXPECT_EQ(event->getWeekLabel()->getString(), " 1 DAY");

    event->BackClicked(nullptr);
    stepSeconds(0.5f);
    // The very same map comes back, not a new one.
    EXPECT_EQ(SceneLayer::runningAs<puzzle::LevelsMapLayer>(), map);
    EXPECT_EQ(members()->gameMode, 0);

    setWeekTime(400000);
    map = runMap();
    ASSERT_TRUE(shows(map->getHeroPopup()));
    map->ZavaviRiraButtonClicked(nullptr, Touch::ENDED);
    stepSeconds(2.f);
    auto* hero = SceneLayer::runningAs<ZavaviRiraMapLayer>();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(members()->gameMode, 3);
    EXPECT_EQ(hero->getLevelMenu()->getChildrenCount(), 10u);
    EXPECT_TRUE(hero->getChest(true) && hero->getChest(false));
}

TEST_F(EventMapsTest, EnteringANewWeekResetsBeforeTheMapIsBuilt) {
    // Last week's run: silver medal, a drawn series, the reset due since.
    members()->SetCurMedalOfRevovoRazuv(2);
    members()->SetCurLevelOfRevovoRazuv(3);
    // The reset was due at the start of this week and the clock stands 100000 s past it, so it has
    // to happen on entry.
    store()->setIntegerForKey("next_time_init_of_challenge", static_cast<int>(kAnchor + kLaterWeek * kWeek));
    EventButtonsMap* map = runMap();
    // Enters through the map's own click and not with runEventMap(), since the reset belongs to
    // this way in.
    map->ChallengeModeClicked(nullptr, CHALLENGE_REVOVO_RAZUV);
    stepSeconds(2.f);
    auto* event = SceneLayer::runningAs<ChallengeMapLayer>();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(members()->GetCurMedalOfRevovoRazuv(), 0);
    // If the buttons were built before the reset, medal 2 would make the first one read 11.
    EXPECT_EQ(number(event->getLevelMenu()->getChildByTag(1)), "1")
        << "the map shows this week's first medal";
}

TEST_F(EventMapsTest, TheWeekLabelCountsDaysThenTheClockThenZeros) {
    struct Case {
        int64_t t;
        const char* label;
    };
    // Each time is the window's end less the time left. Exactly 86400 s still reads as one day,
    // and one second less turns the label into a clock.
    const Case cases[] = {
        {216000 - 172800, " 2 DAYS"},
        {216000 - 86400, " 1 DAY"},
        {216000 - 86399, " 23:59:59"},
        {216001, " 00:00:00"},  // past the window: the map stays open
    };
    for (const Case& c : cases) {
        setWeekTime(c.t);
        auto* event = runEventMap<ChallengeMapLayer>();
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->getWeekLabel()->getString(), c.label) << "week time " << c.t;
    }
}

// The progress panel and its week label lie inside the window, the label on the panel, and the
// first level button clear of the panel so that a tap on it reaches the level.
TEST_F(EventMapsTest, TheProgressPanelAndItsWeekLabelShowInsideTheWindow) {
    // Turns two opposite corners into world space, so that the scales of the node and its parents
    // are included, which the content size alone leaves out.
    auto worldRect = [](const eng::Node* node) {
        const eng::Vec2 low = node->convertToWorldSpace(eng::Vec2());
        const eng::Vec2 high =
            node->convertToWorldSpace(eng::Vec2(node->getContentSize().width, node->getContentSize().height));
        return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    auto inside = [](const eng::Rect& inner, const eng::Rect& outer) {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
               inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    };
    const eng::Size window = eng::Director::getInstance()->getVisibleSize();
    const eng::Rect screen(0.f, 0.f, window.width, window.height);
    for (int64_t t : {int64_t{216000 - 172800}, int64_t{400000}}) {
        SCOPED_TRACE(testing::Message() << "week time " << t);
        setWeekTime(t);
        // The cast gives both branches one common type, since the two maps share only their base
        // class.
        puzzle::EventMapLayer* event =
            t < 216000 ? static_cast<puzzle::EventMapLayer*>(runEventMap<ChallengeMapLayer>())
                       : runEventMap<ZavaviRiraMapLayer>();
        ASSERT_NE(event, nullptr);
        eng::Label* week = event->getWeekLabel();
        ASSERT_TRUE(week && week->getParent());
        // The label is a child of the panel, so its parent gives the panel's rectangle.
        const eng::Rect panel = worldRect(week->getParent());
        EXPECT_TRUE(inside(panel, screen)) << "panel " << panel.getMinX() << ".." << panel.getMaxX() << " x "
                                           << panel.getMinY() << ".." << panel.getMaxY();
        const eng::Rect label = worldRect(week);
        EXPECT_TRUE(inside(label, screen));
        // Only the label's middle has to lie on the panel; its ends may reach past the edge.
        EXPECT_TRUE(panel.containsPoint(eng::Vec2(label.getMidX(), label.getMidY())));
        EXPECT_FALSE(worldRect(event->getLevelMenu()->getChildByTag(1)).intersectsRect(panel));
    }
}

TEST_F(EventMapsTest, TheButtonsReadTheMedalBeingPlayed) {
    struct Case {
        int medal;
        bool pending;
        const char* first;
    };
    // A medal has five levels, so the first button reads medal * 5 + 1: medal 1 gives 6 and medal
    // 2 gives 11. While the award is pending the map still shows the series just finished, so
    // medal 2 counts as 1 and reads 6, and medal 3 reads 11.
    const Case cases[] = {
        {0, false, "1"}, {1, false, "6"}, {2, false, "11"}, {2, true, "6"}, {3, true, "11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "medal " << c.medal << ", pending " << c.pending);
        members()->SetCurMedalOfRevovoRazuv(c.medal);
        store()->setBoolForKey("challenge_show_animation", c.pending);
        auto* event = runEventMap<ChallengeMapLayer>();
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(number(event->getLevelMenu()->getChildByTag(1)), c.first);
    }
}

TEST_F(EventMapsTest, EachMedalPaysItsCoins) {
    struct Case {
        int medal;
        int coins;
    };
    for (const Case& c : {Case{1, 10}, Case{2, 15}, Case{3, 20}}) {
        SCOPED_TRACE(testing::Message() << "medal " << c.medal);
        members()->SetCurMedalOfRevovoRazuv(c.medal);
        // After the gold medal no further series begins, so the level stays at 5; after the others
        // it starts again at 0.
        members()->SetCurLevelOfRevovoRazuv(c.medal == 3 ? 5 : 0);
        store()->setBoolForKey("challenge_show_animation", true);
        Wallet::getInstance()->SetCoinsCount(100);
        auto* event = runEventMap<ChallengeMapLayer>();
        ASSERT_NE(event, nullptr);
        // The completion popup comes after a fixed delay, and the extra second lets it open.
        stepSeconds(ChallengeMapLayer::kMedalPopupDelay + 1.f);
        ASSERT_TRUE(shows(event->getCompletionPopup()));
        event->ClaimReward();
        event->ClaimReward();  // the popup's close after its collect pays nothing more
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 100 + c.coins);
        // Claiming also clears the request, so the award is not shown on the next entry.
        EXPECT_FALSE(store()->getBoolForKey("challenge_show_animation", true));
    }
}

TEST_F(EventMapsTest, AfterTheGoldMedalTheTipShowsAndTheMapReturnsAfterFourSeconds) {
    // Run first so that there is a level map to return to at the end.
    EventButtonsMap* map = runMap();
    members()->SetCurMedalOfRevovoRazuv(3);
    members()->SetCurLevelOfRevovoRazuv(5);
    store()->setBoolForKey("challenge_show_animation", true);
    auto* event = runEventMap<ChallengeMapLayer>();
    ASSERT_NE(event, nullptr);
    stepSeconds(ChallengeMapLayer::kMedalPopupDelay + 1.f);
    ASSERT_TRUE(shows(event->getCompletionPopup()));
    event->getCompletionPopup()->CloseWithPresetCallback();  // its close claims
    stepSeconds(1.f);
    ASSERT_NE(event->getEndTipPopup(), nullptr);
    EXPECT_TRUE(shows(event->getEndTipPopup()));
    // The tip came up within the second before, so this look at about 3.5 s must still find the
    // event map, and the one at about 4.5 s the level map.
    stepSeconds(2.5f);
    EXPECT_EQ(SceneLayer::runningAs<ChallengeMapLayer>(), event) << "still there before 4 s";
    stepSeconds(1.f);
    EXPECT_EQ(SceneLayer::runningAs<puzzle::LevelsMapLayer>(), map);
}

TEST_F(EventMapsTest, ZavaviRiraChestsPayAtFiveAndTen) {
    struct Case {
        int level;
        int coins;
    };
    // The first chest belongs to level 5 and pays 10, the last one to level 10 and pays 15.
    for (const Case& c : {Case{5, 10}, Case{10, 15}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        setWeekTime(400000);
        members()->SetCurLevelOfZavaviRira(c.level);
        store()->setBoolForKey("zavavi_rira_show_animation", true);
        Wallet::getInstance()->SetCoinsCount(100);
        auto* hero = runEventMap<ZavaviRiraMapLayer>();
        ASSERT_NE(hero, nullptr);
        stepSeconds(1.f);
        ASSERT_TRUE(shows(hero->getCompletionPopup()));
        hero->OkClicked(nullptr, Touch::ENDED);
        // A second click on the same popup must add nothing to the coins.
        hero->OkClicked(nullptr, Touch::ENDED);
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 100 + c.coins);
        stepSeconds(1.f);
        // getChest(true) is the chest of level 10 and getChest(false) that of level 5. It is
        // hidden while it opens and shows again by the third second.
        EXPECT_FALSE(shows(hero->getChest(c.level == 10))) << "the chest opens";
        stepSeconds(2.f);
        EXPECT_TRUE(shows(hero->getChest(c.level == 10)));
    }
}

TEST_F(EventMapsTest, AReopenRequestWithoutItsButtonIsOnlyCleared) {
    // The fifth level of the gold medal and the tenth of Zavavi Rira have no button to reopen.
    members()->SetCurMedalOfRevovoRazuv(3);
    members()->SetCurLevelOfRevovoRazuv(5);
    // Asks the next event map to open its pre-level popup. It must be cleared even when no button
    // matches, or a later entry would still find it.
    store()->setBoolForKey("christ_mode_open_level_popup", true);
    auto* event = runEventMap<ChallengeMapLayer>();
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(store()->getBoolForKey("christ_mode_open_level_popup", true));
    EXPECT_FALSE(shows(event->getPreLevelPopup()));

    setWeekTime(400000);
    members()->SetCurLevelOfZavaviRira(10);
    store()->setBoolForKey("christ_mode_open_level_popup", true);
    auto* hero = runEventMap<ZavaviRiraMapLayer>();
    ASSERT_NE(hero, nullptr);
    EXPECT_FALSE(store()->getBoolForKey("christ_mode_open_level_popup", true));
    EXPECT_FALSE(shows(hero->getPreLevelPopup()));
}

TEST_F(EventMapsTest, NoHeartsTurnALevelClickIntoTheOutOfHeartsPopup) {
    members()->SetEnergyCountOfRevovoRazuv(0);
    auto* event = runEventMap<ChallengeMapLayer>();
    ASSERT_NE(event, nullptr);
    // Passes the first level's button as the sender, since the handler serves the whole menu.
    event->LevelClicked(event->getLevelMenu()->getChildByTag(1));
    stepSeconds(1.f);
    EXPECT_FALSE(shows(event->getPreLevelPopup()));
    // The cast chooses the overload of shows() that asks isOpen() and not mere visibility.
    EXPECT_TRUE(shows(static_cast<BasePopUp*>(event->getOutOfEnergyPopup())));

    members()->SetEnergyCountOfRevovoRazuv(3);
    // The popup has to be closed before the second click, so that the pre-level popup can open.
    event->getOutOfEnergyPopup()->CloseWithPresetCallback();
    stepSeconds(1.f);
    event->LevelClicked(event->getLevelMenu()->getChildByTag(1));
    stepSeconds(1.f);
    EXPECT_TRUE(shows(event->getPreLevelPopup()));
}

TEST_F(EventMapsTest, AZavaviRiraLevelTakesItsHeartOnEntry) {
    setWeekTime(400000);
    // Both events draw on the same hearts, so Zavavi Rira spends from the count kept under the
    // Revovo Razuv name.
    members()->SetEnergyCountOfRevovoRazuv(1);
    EventButtonsMap* map = runMap();
    map->ChallengeModeClicked(nullptr, CHALLENGE_ZAVAVI_RIRA);
    stepSeconds(1.f);
    auto* hero = SceneLayer::runningAs<ZavaviRiraMapLayer>();
    ASSERT_NE(hero, nullptr);
    hero->LevelClicked(hero->getLevelMenu()->getChildByTag(1));
    stepSeconds(1.f);
    ASSERT_TRUE(shows(hero->getPreLevelPopup()));
    hero->PlayLevelClicked(nullptr, Touch::ENDED);
    // Read straight after the click without a step, so the heart must be taken by the click itself
    // and not when the level's scene starts.
    EXPECT_EQ(members()->GetEnergyCountOfRevovoRazuv(), 0) << "spent before the first shot";
}

TEST_F(EventMapsTest, TheHeartsPanelRefillsAndReadsFullAtFive) {
    members()->SetEnergyCountOfRevovoRazuv(3);
    // 65 minutes are worth two hearts: 3 + 2 = 5, the full count, at which the timer gives way to
    // the word FULL.
    members()->SetLastEnergyTime(static_cast<int64_t>(eng::Clock::now()) - 65 * 60);
    auto* event = runEventMap<ChallengeMapLayer>();
    ASSERT_NE(event, nullptr);
    stepSeconds(1.f);
    EXPECT_EQ(event->getHeartsCountLabel()->getString(), "5") << "two hearts for 65 minutes";
    EXPECT_EQ(event->getHeartsTimerLabel()->getString(), "FULL");
}

}  // namespace
