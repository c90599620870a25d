/*
 * Checks how a scroll view turns offsets set in code, timed scrolls and touches into a content
 * offset, and what its delegate hears along the way. The offset is the container's position within
 * the view, so dragging upwards raises it and 0 puts the container's bottom at the view's bottom.
 * Timed scrolls and the motion after a release advance as the test steps frames, so those tests
 * step past the expected end before they read the resting offset.
 */
#include "engine/ui/extension/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

#include "../UiTest.h"
#include "engine/ui/extension/ScrollViewDelegate.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;
using eng::extension::ScrollView;

class CountingDelegate : public eng::extension::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    std::vector<Vec2> offsets;
    int zooms = 0;
};

// A vertical map-like view: 100 x 100 onto a container of 100 x 400, at the world origin.
class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = runScene();
        view = ScrollView::create(eng::Size(100, 100));
        view->getContainer()->setContentSize(eng::Size(100, 400));
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setBounceable(false);
        view->setDelegate(&delegate);
        scene->addChild(view);
    }

    eng::Scene* scene = nullptr;
    ScrollView* view = nullptr;
    CountingDelegate delegate;
};

TEST_F(ScrollViewTest, CodeSetOffsetsAreClampedAndReported) {
    // The view's height less the container's, 100 - 400, gives the lowest offset; the highest is
    // 0.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -300));
    const struct {
        Vec2 wanted;
        Vec2 got;
    } cases[] = {
        {Vec2(0, -120), Vec2(0, -120)},
        {Vec2(0, 50), Vec2(0, 0)},       // the container's y never goes above 0
        {Vec2(0, -500), Vec2(0, -300)},  // nor its top below the view's
        {Vec2(30, -10), Vec2(0, -10)},   // no room sideways
    };
    for (const auto& c : cases) {
        view->setContentOffset(c.wanted);
        EXPECT_EQ(view->getContentOffset(), c.got);
    }
    // Each call makes one report, and it carries the clamped offset: 50 is reported as 0 and -500
    // as -300.
    EXPECT_EQ(delegate.offsets, (std::vector<Vec2>{Vec2(0, -120), Vec2(0, 0), Vec2(0, -300), Vec2(0, -10)}));
    view->setZoomScale(1.f);
    EXPECT_EQ(delegate.zooms, 1);
}

TEST_F(ScrollViewTest, AnimatedOffsetsStepEachFrameAndReportEachStep) {
    view->setContentOffsetInDuration(Vec2(0, -300), 0.1f);
    EXPECT_FALSE(view->isIdle());
    EXPECT_TRUE(delegate.offsets.empty()) << "the first step comes with the next frame";
    // Ten frames must outlast the 0.1 second scroll. At least five reports are then required,
    // which a single jump to the target would not give.
    step(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    EXPECT_TRUE(view->isIdle());
    ASSERT_GE(delegate.offsets.size(), 5u);
    // The scroll runs from 0 down to -300, so no step may lie above the one before it; equal
    // neighbours are accepted.
    for (size_t i = 1; i < delegate.offsets.size(); ++i)
        EXPECT_LE(delegate.offsets[i].y, delegate.offsets[i - 1].y);
    EXPECT_EQ(delegate.offsets.back(), Vec2(0, -300));

    view->setContentOffset(Vec2(0, 999), true);
    step(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "animated targets are clamped too";
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinRangeAndCarriesOn) {
    view->setContentOffset(Vec2(0, -300));
    touch(TouchPhase::Began, Vec2(50, 10));
    EXPECT_TRUE(view->isDragging());
    // The finger rises from 10 to 50, which lifts the offset by 40 from -300; the 10 points
    // sideways are dropped.
    touch(TouchPhase::Moved, Vec2(60, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -260)) << "vertical only";
    EXPECT_TRUE(view->isTouchMoved());
    touch(TouchPhase::Moved, Vec2(60, 90));
    touch(TouchPhase::Ended, Vec2(60, 90));
    // Two moves of 40 have brought the content to about -220. The value is read before any frame
    // runs, so the later comparison measures the travel after the release.
    const float released = view->getContentOffset().y;
    EXPECT_FALSE(view->isIdle()) << "it slows down after the release";
    step(200);
    EXPECT_TRUE(view->isIdle());
    EXPECT_GT(view->getContentOffset().y, released);
    EXPECT_LE(view->getContentOffset().y, 0.f);

    touch(TouchPhase::Began, Vec2(50, 50));
    // A drag of 350 exceeds the whole range of 300, so the edge is reached wherever the slowdown
    // left the content.
    touch(TouchPhase::Moved, Vec2(50, 400));
    EXPECT_EQ(view->getContentOffset().y, 0.f) << "no bounce: drags stop at the edge";
    touch(TouchPhase::Ended, Vec2(50, 400));
}

TEST_F(ScrollViewTest, BouncingDragsOvershootThenSpringBack) {
    view->setBounceable(true);
    touch(TouchPhase::Began, Vec2(50, 50));
    touch(TouchPhase::Moved, Vec2(50, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -50));
    // Measured from the first touch the finger is now 30 higher, so the offset is 30, above the
    // limit of 0 that holds without bounce.
    touch(TouchPhase::Moved, Vec2(50, 80));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 30)) << "past the edge while held";
    touch(TouchPhase::Ended, Vec2(50, 80));
    step(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWithTouchOffDoNothing) {
    std::vector<std::string> log;
    addLayerUnder(scene, &log);
    view->setContentOffset(Vec2(0, -100));
    // The view's top is at 100, so a touch at 150 misses it and must go to the layer beneath.
    touch(TouchPhase::Began, Vec2(50, 150));
    touch(TouchPhase::Moved, Vec2(50, 200));
    touch(TouchPhase::Ended, Vec2(50, 200));
    view->setTouchEnabled(false);
    touch(TouchPhase::Began, Vec2(50, 50));
    touch(TouchPhase::Moved, Vec2(50, 90));
    touch(TouchPhase::Ended, Vec2(50, 90));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    EXPECT_EQ(log, (std::vector<std::string>{"under.began", "under.ended", "under.began", "under.ended"}));
}

}  // namespace
