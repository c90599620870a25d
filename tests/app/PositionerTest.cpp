#include "app/ITestResPositioner.h"

#include <gtest/gtest.h>

#include "board/SharedMembers.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace {

puzzle::SharedMembers* members() {
    return puzzle::SharedMembers::getInstance();
}

class PositionerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        puzzle::SharedMembers::destroyInstance();
        cannon = eng::Node::create();
        cannon->setPosition(eng::Vec2(360.f, 150.f));
    }
    void TearDown() override {
        puzzle::SharedMembers::destroyInstance();
        EngineTest::TearDown();
    }
    static void useScreen(float width, float height) {
        eng::Director::getInstance()->setView(
            eng::PlatformView::createWithSize("test", eng::Size(width, height)));
    }

    eng::Node* cannon = nullptr;
};

TEST_F(PositionerTest, BubbleSizeAndRowsFollowTheScreen) {
    struct Case {
        float width, height;
        int rowsBefore;
        double diameter;
        int rowsAfter;
    };
    const Case cases[] = {
        // Tall: 11.5 bubbles fill the width (62.6 points) and leave room for rows until one more
        // row would make them no more than half a point larger than needed.
        {720.f, 1280.f, 9, 720.0 / 11.5, 20},
        // Wide: 9 rows do not fit at the width-bound 111.3 points; 8 rows fit at 70.4.
        {1280.f, 720.f, 9, (720.0 - 150.0) / (8 * 0.85 + 1.3), 8},
        // 9 rows do not quite fit at the width-bound size but 8 would leave room: the width-bound
        // size stays, and so does the row count.
        {720.f, 680.f, 9, 720.0 / 11.5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        useScreen(c.width, c.height);
        members()->visibleRows = c.rowsBefore;
        members()->greatestRow = 3;
        const ITestResPositioner positioner;
        EXPECT_NEAR(positioner.GetBallWidth(cannon), c.diameter, 1e-9);
        EXPECT_EQ(members()->visibleRows, c.rowsAfter);
        EXPECT_EQ(members()->greatestRow, c.rowsAfter > c.rowsBefore ? 9 : 3);
        const double room = c.height - 150.0;
        const double spare = room / (members()->visibleRows * 0.85 + 1.3) - c.width / 11.5;
        if (c.rowsAfter > c.rowsBefore) {
            EXPECT_LE(spare, 0.5);
        }
    }
}

TEST_F(PositionerTest, FontSizesFollowTheVisibleWidth) {
    useScreen(720.f, 1280.f);
    const ITestResPositioner tall;
    EXPECT_FLOAT_EQ(tall.GetMenuButtonFontSize(), 720.f * 23.f / 320.f);
    EXPECT_FLOAT_EQ(tall.GetComicsSkipFontSize(), 720.f * 15.f / 320.f);
    useScreen(1280.f, 720.f);
    const ITestResPositioner wide;
    EXPECT_FLOAT_EQ(wide.GetMenuButtonFontSize(), 92.f);
}

TEST_F(PositionerTest, WithoutACannonTheSmallerOfWidthAndHeightBoundSizes) {
    useScreen(720.f, 1280.f);
    members()->visibleRows = 9;
    const ITestResPositioner positioner;
    EXPECT_NEAR(positioner.GetBallWidth(nullptr), 720.0 / 11.5, 1e-9);
    useScreen(1280.f, 720.f);
    const ITestResPositioner wide;
    EXPECT_NEAR(wide.GetBallWidth(nullptr), 720.0 / (9 * 0.85 + 2.8), 1e-9)
        << "no banner in the neutral host";
}

}  // namespace
