/*
 * Drives the classic menu through its click and touch handlers and checks what they leave behind:
 * panel and popup state, aiming aids, shared members, stored settings and the calls recorded by
 * the host. Handlers are called directly, with ENDED standing for a finished press. Slides, popups
 * and offers take time, so a test steps frames before it reads their end state. The aiming tests
 * also need a board and a mode, because the laser is drawn along the path a shot would take.
 * Popups, settings and offers live in singletons, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/ClassicDefaultRezedoMenuItem.h"
#include "app/Settings.h"
#include "board/SharedMembers.h"
#include "classic/ArcadeRezedosMode.h"
#include "classic/ClassicBoardFixture.h"
#include "classic/ClassicTestBoard.h"
#include "classic/MenuLayer.h"
#include "classic/RezedosAlgorithm.h"
#include "classic/SharedMembers.h"
#include "engine/base/Clock.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "host/substitute/SubstituteHost.h"
#include "online/CrossPromotion.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "qa/NewQaPopup.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

// The classic menu over the board double, with the game's layouts and art.
class ClassicMenuTest : public ClassicBoardFixture {
protected:
    // The order matters. Old popups and settings go before the menu registers itself, the eyesight
    // frames are loaded before the target needs them, and board() runs before the menu is added
    // because the menu shares the board's parent. The last step lets the first frame run.
    void SetUp() override {
        ClassicBoardFixture::SetUp();
        PopUpManager::destroyInstance();
        classic::Settings::destroyInstance();
        eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("eyesight_sprite.plist");
        board();
        menu = classic::MenuLayer::create();
        board().getParent()->addChild(menu);
        menu->CreateAim();
        menu->initMenuLayer(eng::Vec2(360.f, 100.f));
        step();
    }
    // These singletons outlive a test. A held offer or a changed game mode would otherwise alter
    // the ad button or the laser limit in the next one.
    void TearDown() override {
        PopUpManager::destroyInstance();
        classic::Settings::destroyInstance();
        CrossPromotion::getInstance()->reset();
        puzzle::SharedMembers::getInstance()->gameMode = 0;
        ClassicBoardFixture::TearDown();
    }
    static void aimWith(int method) { classic::Settings::getInstance()->SetAimingMethod(method); }
    // Plays `frames` and lets popups open or close.
    void settleFor(float seconds) { settle(seconds); }

    // The host's offer with a picture for the menu's two units, taken when the game resumed.
    void holdOffer() {
        // The temporary stream closes at the end of its statement, so the script is fully written
        // before loadScript() reads it. A failed ASSERT leaves only this helper; the calling test
        // goes on to its own check that the offer is shown.
        const std::string path = tempDir() + "/promotion.json";
        std::ofstream(path) << R"({"promotion": {"name": "Other Game", "link": "store://other", "picture": ")"
                            << BUBBLES_ASSET_DIR
                            << R"(/facebook_profile.png", "units": ["menu", "button"]}})";
        ASSERT_TRUE(host().loadScript(path));
        SPromotionalAd resumed;
        ASSERT_TRUE(CrossPromotion::getInstance()->gameResumed(false, resumed));
    }
    // The unit named by the last call of the bridge's `method`.
    std::string unitOfLast(const char* method) {
        const auto calls = host().callsTo("com/quorvix/crosspromotion/CrossPromotionBridge", method);
        // The unit is the second argument of these calls. "none" makes a missing call fail the
        // comparison instead of reading from an empty list.
        return calls.empty() ? "none" : std::get<std::string>(calls.back().arguments.at(1));
    }

    classic::MenuLayer* menu = nullptr;
};

TEST_F(ClassicMenuTest, RegistersForTheClassicQueueAndBuildsItsPanel) {
    EXPECT_EQ(PopUpManager::getInstance()->GetCurrentLayer(), menu);
    EXPECT_EQ(PopUpManager::getInstance()->GetCurrentLayerType(), EClassicMenu);
    EXPECT_EQ(menu->getPanelMenu()->getChildrenCount(), 6u);
    EXPECT_TRUE(menu->isPanelHidden());
    // The fallback is false, so a true result means the key was really stored.
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("firstrun", false));
    EXPECT_LT(menu->getPanel()->getPositionY(), 0.f);
    // Six buttons side by side inside the panel, right to left from the menu button.
    float right = menu->getPanel()->getContentSize().width;
    for (eng::Node* item : menu->getPanelMenu()->getChildren()) {
        EXPECT_GE(item->getPositionX(), 0.f);
        EXPECT_LT(item->getPositionX(), right);
    }
}

TEST_F(ClassicMenuTest, DifficultyNeedsTheLevelOpened) {
    classic::SharedMembers* members = classic::SharedMembers::getInstance();
    // With only level 1 opened, the hard choice is refused and the type stays 1. With 3 opened the
    // press counts, but only on ENDED: the BEGAN below changes nothing.
    members->SetCurrentOpenLevel(1);
    menu->onHardClicked(nullptr, Touch::ENDED);
    EXPECT_EQ(members->GetCurrGameType(), 1);
    members->SetCurrentOpenLevel(3);
    menu->onHardClicked(nullptr, Touch::BEGAN);
    EXPECT_EQ(members->GetCurrGameType(), 1);
    menu->onXtremeClicked(nullptr, Touch::ENDED);
    EXPECT_EQ(members->GetCurrGameType(), 3);
    // The type is already 3 before Yes is pressed. Yes keeps it, and No after picking easy leaves
    // the game at 3 again.
    menu->YesButtonClicked(nullptr, Touch::ENDED);
    menu->onEasyClicked(nullptr, Touch::ENDED);
    menu->NoButtonClicked(nullptr, Touch::ENDED);
    EXPECT_EQ(members->GetCurrGameType(), 3);
}

TEST_F(ClassicMenuTest, PanelSlidesAndABoardTouchClosesIt) {
    classic::SharedMembers* members = classic::SharedMembers::getInstance();
    menu->menuButtonClicked(nullptr);
    EXPECT_FALSE(menu->isPanelHidden());
    // Two frames are well short of the slide's end. The button takes no press until the panel has
    // come to rest.
    step(2);
    EXPECT_FALSE(menu->getMenuButton()->isEnabled());  // while it moves
    settleFor(0.5f);
    EXPECT_TRUE(menu->getMenuButton()->isEnabled());
    EXPECT_NEAR(menu->getPanel()->getPositionY(), 100.f + menu->getPanel()->getScale() * 25.f, 1e-3);

    // -1 cannot come from the touch at x 50, so finding it unchanged proves that the touch which
    // closes the panel is used up there. The same touch repeated with the panel closed does reach
    // the aim.
    members->touchX = -1.f;
    menu->onTouchesEndedLocal(eng::Vec2(50.f, 300.f));
    EXPECT_TRUE(menu->isPanelHidden());
    EXPECT_EQ(members->touchX, -1.f);  // the aim did not move
    menu->onTouchesEndedLocal(eng::Vec2(50.f, 300.f));
    EXPECT_EQ(members->touchX, 50.f);
}

TEST_F(ClassicMenuTest, AimingAidsFollowTheMethod) {
    aimWith(classic::EAIM_NONE);
    // The visibility flag and the aiming method are separate: the flag is true here, yet with
    // EAIM_NONE neither the laser nor the crosshair is drawn.
    EXPECT_TRUE(menu->GetTargetVisibility());
    menu->SetTargetVisibility(true);
    EXPECT_FALSE(menu->getLaserBatch()->isVisible());
    EXPECT_FALSE(menu->GetTarget()->isVisible());

    aimWith(classic::EAIM_CROSSHAIR);
    menu->SetTargetVisibility(true);
    EXPECT_TRUE(menu->GetTarget()->isVisible());
    EXPECT_FALSE(menu->getLaserBatch()->isVisible());
    // With the crosshair shown the stored touch sits above the finger.
    menu->onTouchesBeganLocal(eng::Vec2(100.f, 200.f), 2);
    // Half the crosshair's height plus one ball diameter: a crosshair centred on the stored point
    // has its lower edge a full ball above the finger.
    const float lift = menu->GetTarget()->getBoundingBox().size.height / 2 + ClassicTestBoard::kDiameter;
    EXPECT_FLOAT_EQ(classic::SharedMembers::getInstance()->touchY, 200.f + lift);
}

TEST_F(ClassicMenuTest, TargetPictureByColour) {
    auto* target = static_cast<eng::Sprite*>(menu->GetTarget());
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // Picture numbers do not follow colour numbers: colour 2 uses picture 5, and colour 9 uses 7.
    // Colours 7 and 0 share picture 1 with colour 1.
    const std::pair<int, int> table[] = {{1, 1}, {2, 5}, {3, 3}, {4, 2}, {5, 6},
                                         {6, 4}, {9, 7}, {7, 1}, {0, 1}};
    for (auto [colour, n] : table) {
        SCOPED_TRACE(colour);
        menu->getEyesightPicutre(colour);
        EXPECT_EQ(target->getSpriteFrame(),
                  frames->getSpriteFrameByName("eyesight_" + std::to_string(n) + ".png"));
    }
}

TEST_F(ClassicMenuTest, LaserHidesBeyondItsLimit) {
    board().BuildBoard({"1 1 1 1 1 1 1 1 1 1 1"});
    classic::ArcadeRezedosMode* mode = board().CreateMode(10);
    aimWith(classic::EAIM_LASER_DOTS);
    struct Case {
        int gameMode;
        float angle;
        bool visible;
    };
    // The limit depends on the game mode: 80 degrees is past it in mode 0 but inside it in mode 4,
    // where 89.5 is past it. NaN needs a case of its own because every ordered comparison with it
    // is false, so a plain "angle > limit" test would let it through.
    const Case cases[] = {
        {0, 80.f, false}, {4, 80.f, true}, {4, 89.5f, false}, {0, NAN, false}, {0, INFINITY, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameMode << " " << c.angle);
        puzzle::SharedMembers::getInstance()->gameMode = c.gameMode;
        // Shown again for each case, so that a laser hidden by the case before cannot decide the
        // result of this one.
        menu->SetTargetVisibility(true);
        menu->SetCannonRotations(c.angle, mode, &board(), ClassicTestBoard::kCannon, false);
        EXPECT_EQ(menu->getLaserBatch()->isVisible(), c.visible);
    }
}

TEST_F(ClassicMenuTest, LaserDotsStopTwoAfterTheBounce) {
    board().BuildBoard({"1 1 1 1 1 1 1 1 1 1 1"});
    classic::ArcadeRezedosMode* mode = board().CreateMode(10);
    aimWith(classic::EAIM_LASER_DOTS);
    menu->SetTargetVisibility(true);
    menu->SetCannonRotations(40.f, mode, &board(), ClassicTestBoard::kCannon, false);
    const float s = ClassicTestBoard::kDiameter * 0.6f;
    // Where the path meets the right wall.
    classic::SharedMembers* members = classic::SharedMembers::getInstance();
    // The flag is shared and may still be set from earlier path work. Clearing it makes the ASSERT
    // below prove that this very calculation met the wall.
    members->wallHit = false;
    classic::RezedosAlgorithm path;
    // The same angle and start as the laser above, so the point found is where the drawn dots
    // turn.
    path.CreateDeltas(40.0, ClassicTestBoard::kCannon);
    const eng::Vec2 wall = path.CalculateMove(&board());
    ASSERT_TRUE(members->wallHit);

    std::vector<eng::Vec2> shown;
    for (eng::Sprite* dot : menu->getLaserDots())
        if (dot->isVisible())
            shown.push_back(dot->getPosition());
    ASSERT_GT(shown.size(), 5u);
    // Index of the first dot after the bounce: with 8 dots shown it is 6, and dots 6 and 7 lie
    // past the wall. The ASSERT above keeps this unsigned subtraction, and `before - 1` further
    // down, from wrapping round.
    const size_t before = shown.size() - 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        // The path climbs all the way, so height alone tells the two parts apart: a dot is above
        // the wall point exactly when it comes after the bounce. Those dots must also have turned
        // back to the left.
        EXPECT_EQ(shown[i].y > wall.y, i >= before);  // two dots after the bounce
        if (i >= before) {
            EXPECT_LT(shown[i].x, wall.x);
        }
    }
    const auto distance = [](eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_NEAR(distance(shown[0], shown[1]), s, 1e-3);
    // The gap across the bounce is bent, so its two legs are added: last dot to wall, then wall to
    // next dot. The straight distance between the two dots would be shorter than the spacing.
    EXPECT_NEAR(distance(shown[before - 1], wall) + distance(wall, shown[before]), s,
                0.05);  // along the path
    EXPECT_NEAR(distance(shown[before], shown[before + 1]), s, 1e-3);
    // A busy mode draws its dots hidden.
    EXPECT_TRUE(board().Shoot(10.f));
    menu->SetCannonRotations(40.f, mode, &board(), ClassicTestBoard::kCannon, false);
    for (eng::Sprite* dot : menu->getLaserDots()) EXPECT_FALSE(dot->isVisible());
}

TEST_F(ClassicMenuTest, PopupsQueueAndGiveTheirButtonBack) {
    using classic::MenuLayer;
    // Button and popup are fetched through functions because the popup pointer changes: it is set
    // by opening and null again after closing, so a value stored in the table would be out of
    // date.
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<classic::DefaultRezedoMenuItem*()> button;
        std::function<BasePopUp*()> popup;
    };
    MenuLayer* m = menu;
    const Case cases[] = {
        {"settings", [m] { m->SettingsClicked(nullptr); }, [m] { return m->getGearButton(); },
         [m] { return m->getSettingsPopup(); }},
        {"instructions", [m] { m->openInstruction(nullptr); }, [m] { return m->getInfoButton(); },
         [m] { return m->getInstructionsPopup(); }},
        {"game services", [m] { m->gameServicesClicked(nullptr); },
         [m] { return m->getGameServicesButton(); }, [m] { return m->getGameServicesPopup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        BasePopUp* popup = c.popup();
        ASSERT_NE(popup, nullptr);
        // The button is disabled as soon as the popup is queued, before it has finished opening,
        // so a second press cannot queue another one.
        EXPECT_FALSE(c.button()->isEnabled());
        EXPECT_TRUE(PopUpManager::getInstance()->CheckIfAlreadyExists(EClassicMenu, popup));
        settleFor(1.5f);
        EXPECT_TRUE(popup->isOpen());
        EXPECT_FALSE(menu->isTouchEnabled());
        // Closing takes time as well. After the wait the popup is read through its getter again,
        // as the local pointer must not be used once the popup has gone.
        popup->CloseWithPresetCallback();
        settleFor(1.f);
        EXPECT_EQ(c.popup(), nullptr);
        EXPECT_TRUE(c.button()->isEnabled());
        EXPECT_TRUE(menu->isTouchEnabled());
    }
}

TEST_F(ClassicMenuTest, GameServicesButtonsReachTheHost) {
    menu->gameServicesClicked(nullptr);
    // No frames are stepped after opening, so the handler has to reach the host without waiting
    // for the popup's animation.
    menu->onAchieventsClicked(nullptr, Touch::ENDED);
    EXPECT_EQ(host().callsTo("plinvaro/zirir/outsource/gamecenter/GameCenter", "showAchievements").size(),
              1u);
}

TEST_F(ClassicMenuTest, RatingStoresTheChoiceAndOpensTheStore) {
    menu->CreateRating(nullptr);
    ASSERT_NE(menu->getRateUsPopup(), nullptr);
    // The value is the tag of a star's node, not a number from 1 to 5. It starts at 10005, and
    // choosing the child tagged 10003 stores 10003 and hides 10004.
    EXPECT_EQ(menu->getStarValue(), 10005);
    menu->ShowRating();
    EXPECT_TRUE(menu->isRatingShown());
    settleFor(1.5f);

    menu->userChooseStars(menu->getRateUsPopup()->getChildByTag(10003), Touch::ENDED);
    EXPECT_EQ(menu->getStarValue(), 10003);
    EXPECT_TRUE(menu->getRateUsPopup()->getChildByTag(10003)->isVisible());
    EXPECT_FALSE(menu->getRateUsPopup()->getChildByTag(10004)->isVisible());

    // Confirming does its work at once: the flags, the click time and the host call are checked
    // before any frame is stepped. Only the popup's removal needs the wait further down.
    menu->SelectedRating(nullptr, Touch::ENDED);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    EXPECT_TRUE(store->getBoolForKey("rated", false));
    EXPECT_TRUE(store->getBoolForKey("OnRateClicked", false));
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->rateClickTime, static_cast<int64_t>(eng::Clock::now()));
    EXPECT_EQ(host().callsTo("plinvaro/zirir/tools/RateUsController", "rateUsClicked").size(), 1u);
    settleFor(1.f);
    EXPECT_EQ(menu->getRateUsPopup(), nullptr);
}

TEST_F(ClassicMenuTest, AnOfferWithoutAPictureBuildsNoButton) {
    host().script("com/quorvix/crosspromotion/CrossPromotionBridge", "hasAdForUnit", true);
    // Twice the 5.5 s after which the test with a picture finds its button, so a missing button is
    // not just a late one.
    settleFor(11.f);
    EXPECT_FALSE(menu->isCrossPromotionShown());
    menu->menuButtonClicked(nullptr);
    settleFor(0.5f);
    EXPECT_EQ(menu->getChildByTag(classic::MenuLayer::kMenuAdTag), nullptr);
}

TEST_F(ClassicMenuTest, AnOfferWithAPictureShowsItsButtonAndMenuAd) {
    holdOffer();
    settleFor(5.5f);
    ASSERT_TRUE(menu->isCrossPromotionShown());
    eng::Menu* buttons = menu->getCrossPromotionMenu();
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->getChildren().size(), 2u);
    // The first of the two items carries the ad. activate() runs its callback as a tap would.
    auto* adButton = static_cast<eng::MenuItemSprite*>(buttons->getChildren()[0]);
    adButton->activate();
    EXPECT_EQ(unitOfLast("showButtonAd"), "button");
    EXPECT_FALSE(adButton->isEnabled()) << "shown once, then the button fades out";
    settleFor(0.3f);
    EXPECT_EQ(adButton->getOpacity(), 0);

    menu->menuButtonClicked(nullptr);
    settleFor(0.5f);
    eng::Node* frame = menu->getChildByTag(classic::MenuLayer::kMenuAdTag);
    ASSERT_NE(frame, nullptr);
    const auto enabled =
        host().callsTo("com/quorvix/crosspromotion/CrossPromotionBridge", "setPromotionalAdsEnabled");
    // Checked first because back() on an empty list is undefined.
    ASSERT_FALSE(enabled.empty());
    EXPECT_EQ(std::get<bool>(enabled.back().arguments.at(0)), false) << "no other offers over the menu's";
    ASSERT_EQ(frame->getChildren().size(), 1u);
    auto* adMenu = static_cast<eng::Menu*>(frame->getChildren()[0]);
    ASSERT_EQ(adMenu->getChildren().size(), 1u);
    // The panel's ad opens its link under the unit "menu", while the button above reported
    // showButtonAd under "button". Mixing them up would credit the wrong unit.
    static_cast<eng::MenuItemSprite*>(adMenu->getChildren()[0])->activate();
    EXPECT_EQ(unitOfLast("openLink"), "menu");

    // The second press closes the panel. The host hears of the dismissal at once, but the ad's
    // node stays until the slide has ended.
    menu->menuButtonClicked(nullptr);
    EXPECT_EQ(host().callsTo("com/quorvix/crosspromotion/CrossPromotionBridge", "adDissmissed").size(), 1u);
    settleFor(0.5f);
    EXPECT_EQ(menu->getChildByTag(classic::MenuLayer::kMenuAdTag), nullptr) << "slid away";
}

TEST_F(ClassicMenuTest, AMissingLayoutLeavesItsButtonUsable) {
    std::filesystem::create_directories(tempDir() + "/empty");
    // The folder exists but holds no layout, so the popup cannot be built. The button has to stay
    // enabled, as there is no popup whose closing would enable it again.
    eng::FileUtils::getInstance()->setAssetRoot(tempDir() + "/empty");
    menu->SettingsClicked(nullptr);
    EXPECT_EQ(menu->getSettingsPopup(), nullptr);
    EXPECT_TRUE(menu->getGearButton()->isEnabled());
}

}  // namespace
