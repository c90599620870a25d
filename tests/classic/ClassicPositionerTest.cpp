/*
 * Checks the ball size, a font size and the node layout that a positioner computes for a given
 * screen. Each test installs a view of a chosen size, builds the positioner after it, passes in
 * plain nodes and compares the results with worked values. The inputs also include shared state:
 * grid counts and ball size in the classic singleton, the game mode in the puzzle one. The fixture
 * sets these before a test and puts them back afterwards, because the ball width calculation can
 * itself change the row count.
 */
#include "classic/ITestResPositioner.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "board/SharedMembers.h"
#include "classic/SharedMembers.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace {

// Keeps the process-wide singletons and the Director's view from carrying one test's values into
// the next.
class ClassicPositionerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The snapshot has to come before the writes below, or TearDown would put back the test's
        // own values.
        saved_ = *classic::SharedMembers::getInstance();
        members().columnsCount = 11;
        members().rowsCount = 5;
        members().ballSize = 40.f;
        members().bannerFlag = 0;
        // The game mode lives in the puzzle singleton, which `saved_` does not cover, so it is set
        // to 0 here and again in TearDown.
        puzzle::SharedMembers::getInstance()->gameMode = 0;
    }
    void TearDown() override {
        members() = saved_;
        puzzle::SharedMembers::getInstance()->gameMode = 0;
        useScreen(720.f, 1280.f);
        EngineTest::TearDown();
    }
    static classic::SharedMembers& members() { return *classic::SharedMembers::getInstance(); }
    // Replaces the Director's view, so a test can switch screens midway; TearDown returns to 720 x
    // 1280.
    static void useScreen(float width, float height) {
        eng::Director::getInstance()->setView(
            eng::PlatformView::createWithSize("test", eng::Size(width, height)));
    }
    // With the default anchor (0, 0), `at` is the node's lower left corner, which keeps the
    // expected sums simple.
    static eng::Node* node(float width, float height, eng::Vec2 at = {}, eng::Vec2 anchor = {}) {
        eng::Node* n = eng::Node::create();
        n->setContentSize(eng::Size(width, height));
        n->setAnchorPoint(anchor);
        n->setPosition(at);
        return n;
    }

private:
    classic::SharedMembers saved_ = *classic::SharedMembers::getInstance();
};

// The room for rows is 1280 - 200 = 1080, the bottom node's y taken off the screen height.
TEST_F(ClassicPositionerTest, BallWidthGrowsRowsOnlyInGameModeZero) {
    useScreen(720.f, 1280.f);
    const classic::ITestResPositioner positioner;
    eng::Node* bottom = node(10.f, 10.f, eng::Vec2(0.f, 200.f));

    // k = 0.85: the width fit is 720 / 11.35; rows grow until 1080 / (0.85 r - 1.3) fits under it.
    EXPECT_FLOAT_EQ(positioner.GetBallWidth(false, bottom), 720.f / 11.35f);
    EXPECT_EQ(members().rowsCount, 5);
    // The width fit is about 63.4. With 21 rows the height fit is 1080 / 16.55, about 65.3 and
    // still too wide; with 22 it is 1080 / 17.4, about 62.1, so growth stops there.
    EXPECT_FLOAT_EQ(positioner.GetBallWidth(true, bottom), 1080.f / (0.85f * 22 - 1.3f));
    EXPECT_EQ(members().rowsCount, 22);

    // Game mode 4: k = 1, c = 2; seven rows are too tall at the width fit 720 / 13, which stays.
    puzzle::SharedMembers::getInstance()->gameMode = 4;
    // The call above left 22 in the shared state; starting from 5 again shows that this mode does
    // not grow the count. Here 1080 / (5 + 2) is about 154, well over 720 / 13.
    members().rowsCount = 5;
    EXPECT_FLOAT_EQ(positioner.GetBallWidth(true, bottom), 720.f / 13.f);
    EXPECT_EQ(members().rowsCount, 5);
    members().rowsCount = 40;  // 1080 / 42 is below the width fit
    EXPECT_FLOAT_EQ(positioner.GetBallWidth(true, bottom), 1080.f / 42.f);
    // Without a node the banner (none here) is the bottom.
    EXPECT_FLOAT_EQ(positioner.GetBallWidth(true, nullptr), 1280.f / 42.f);
    EXPECT_EQ(members().rowsCount, 40);
}

TEST_F(ClassicPositionerTest, MenuButtonFontFollowsTheWidth) {
    useScreen(640.f, 960.f);
    EXPECT_FLOAT_EQ(classic::ITestResPositioner().GetMenuButtonFontSize(), 46.f);
}

// The reference's y is 500: the first cell adds half of the reference's height, 40 / 2, and the
// others add half of their own, 60 / 2.
TEST_F(ClassicPositionerTest, BoostCellsTakeTheirHeightsFromDifferentNodes) {
    useScreen(720.f, 1280.f);
    const classic::ITestResPositioner positioner;
    eng::Node* ref = node(100.f, 40.f, eng::Vec2(0.f, 500.f));
    eng::Node* first = node(60.f, 60.f);
    eng::Node* second = node(60.f, 60.f);
    eng::Node* third = node(60.f, 60.f);
    positioner.PositionLevelsBostCell1(first, ref);
    positioner.PositionLevelsBostCell2(second, ref);
    positioner.PositionLevelsBostCell3(third, ref);
    EXPECT_EQ(first->getPosition(), eng::Vec2(30.f, 520.f));    // the reference's height
    EXPECT_EQ(second->getPosition(), eng::Vec2(150.f, 530.f));  // the placed node's height
    EXPECT_EQ(third->getPosition(), eng::Vec2(330.f, 530.f));
    EXPECT_EQ(first->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
}

TEST_F(ClassicPositionerTest, ElementsScaleAndPlaceByTheVisibleArea) {
    using Place = std::function<void(const classic::IPositioner&, eng::Node*, eng::Node*)>;
    // The two scales are separate because an element may be stretched unevenly, as "game bg" is.
    struct Case {
        const char* name;
        Place place;
        float scaleX, scaleY;
        eng::Vec2 anchor, at;
    };
    struct Screen {
        float width, height;
        std::vector<Case> cases;
    };
    // The placed node is 360 x 100 (anchor (0, 0)); the reference 200 x 80 at (50, 300), scale 1.
    const auto op = [](auto member) {
        // Captures the member pointer by value, so the stored callable stays valid after this
        // lambda returns.
        return Place(
            [member](const classic::IPositioner& p, eng::Node* n, eng::Node* r) { (p.*member)(n, r); });
    };
    // Gives one-node methods the same signature as the others by ignoring the reference node.
    const auto single = [](auto member) {
        return Place([member](const classic::IPositioner& p, eng::Node* n, eng::Node*) { (p.*member)(n); });
    };
    using P = classic::IPositioner;
    // Many scales are the screen width over the node's 360: 720 gives 2 and 480 gives 4 / 3.
    // Places can depend on the scaled size: "ropes 2" is 3600 high at scale 36, and half of that
    // above the reference's top at 380 gives 2180.
    const Screen screens[] = {
        {720.f,
         1280.f,
         {
             {"sky", single(&P::PositionMenuSky), 2.f, 2.f, {0.5f, 1.f}, {360.f, 1280.f}},
             {"clouds 2", single(&P::PositionMenuSkyClouds2), 2.f, 2.f, {0.5f, 1.f}, {1080.f, 1280.f}},
             {"middle", single(&P::PositionMenuMiddle), 2.f, 2.f, {0.5f, 0.5f}, {360.f, 640.f + 1280.f / 18}},
             {"cannon back",
              single(&P::PositionLevelsCannonBack),
              1.f / 3,
              1.f / 3,
              {0.5f, 0.f},
              {360.f, 0.f}},
             {"cannon front", single(&P::PositionLevelsCannonFront), 0.2f, 0.2f, {0.5f, 0.5f}, {360.f, 16.f}},
             {"bottom", op(&P::PositionLevelsBottom), 2.f, 2.f, {0.5f, 0.f}, {360.f, 80.f}},
             {"cannon middle", op(&P::PositionLevelsCannonMiddle), 1.2f, 1.2f, {0.5f, 0.5f}, {360.f, 95.f}},
             {"game bg",
              op(&P::PositionLevelsGameBG),
              11.6f * 40 / 360,
              168.f / 100,
              {0.5f, 0.f},
              {360.f, 300.f}},
             {"gold top", op(&P::PositionLevelsGoldTop), 2.f, 2.f, {0.5f, 0.5f}, {360.f, 280.f}},
             {"bosts back", op(&P::PositionLevelsBostsBack), 2.f, 2.f, {0.5f, 0.5f}, {360.f, 440.f}},
             {"ropes 2", op(&P::PositionLevelsRopes2), 36.f, 36.f, {0.5f, 0.5f}, {540.f, 2180.f}},
             {"right beam", op(&P::PositionLevelsRightBeam), 0.72f, 0.72f, {0.f, 0.f}, {250.f, 340.f}},
         }},
        {480.f,
         320.f,
         {
             {"sky", single(&P::PositionMenuSky), 4.f / 3, 4.f / 3, {0.5f, 1.f}, {240.f, 320.f}},
             {"grey", single(&P::PositionMenuGrey), 4.f / 3, 4.f / 3, {0.5f, 0.f}, {240.f, 0.f}},
             {"background", single(&P::PositionLevelBackground), 1.f, 1.f, {0.f, 0.f}, {240.f, 160.f}},
             {"top lights", op(&P::PositionTopLights), 4.f / 3, 4.f / 3, {0.5f, 0.5f}, {240.f, 380.f}},
             {"gold bottom",
              op(&P::PositionLevelsGoldBottom),
              4.f / 3,
              4.f / 3,
              {0.5f, 0.5f},
              {240.f, 300.f + 100.f / 3}},
             {"desc text", op(&P::PositionLevelsBostsDescTextCell), 1.f, 1.f, {0.5f, 0.5f}, {200.f, 400.f}},
         }},
    };
    for (const Screen& screen : screens) {
        useScreen(screen.width, screen.height);
        const classic::ITestResPositioner positioner;
        for (const Case& c : screen.cases) {
            // The expectations below do not stop the loop, so the trace is what tells which screen
            // and element failed.
            SCOPED_TRACE(testing::Message() << screen.width << " x " << screen.height << ": " << c.name);
            // A new node for each case, since placing overwrites scale, anchor and position, and
            // leftovers could hide a value that was not set.
            eng::Node* placed = node(360.f, 100.f);
            c.place(positioner, placed, node(200.f, 80.f, eng::Vec2(50.f, 300.f)));
            // Scales such as 1 / 3 have no exact float form, hence the tolerance; the anchors used
            // are exact and compared directly.
            EXPECT_NEAR(placed->getScaleX(), c.scaleX, 1e-4);
            EXPECT_NEAR(placed->getScaleY(), c.scaleY, 1e-4);
            EXPECT_EQ(placed->getAnchorPoint(), c.anchor);
            EXPECT_NEAR(placed->getPosition().x, c.at.x, 1e-3);
            EXPECT_NEAR(placed->getPosition().y, c.at.y, 1e-3);
        }
    }
}

}  // namespace
