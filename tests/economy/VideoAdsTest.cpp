#include <gtest/gtest.h>

#include <string>

#include "economy/AdsFixture.h"

namespace {

class VideoAdsTest : public AdsFixture {};

// Whether a finished video runs the callback of a request, by the requesting layer and what has
// gone meanwhile.
TEST_F(VideoAdsTest, AFinishedVideoRunsOrDropsItsCallbackByTheLayerThatAsked) {
    struct Case {
        int layer;
        bool levelClosed;
        bool mapDestroyed;
        int gameMode;
        bool runs;
    };
    const Case cases[] = {
        {0, true, true, 0, true},    // layer 0 always runs
        {3, false, false, 0, true},  // the level is still there
        {3, true, false, 0, false},  // left the level in the puzzle mode
        {3, true, false, 1, true},   // arcade keeps it
        {3, true, false, 4, true},   // classic keeps it
        {3, false, true, 0, false},  // the map has gone
        {7, false, false, 0, true}, {7, false, true, 0, false}, {1, true, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " level closed " << c.levelClosed
                                        << " map gone " << c.mapDestroyed << " mode " << c.gameMode);
        members()->levelSceneClosed = false;
        members()->mapLayerDestroyed = false;
        members()->gameMode = c.gameMode;
        VideoAds* videos = VideoAds::getInstance();
        bool ran = false;
        videos->Show(
            "out_of_moves", 5, [&] { ran = true; }, c.layer);
        members()->levelSceneClosed = c.levelClosed;
        members()->mapLayerDestroyed = c.mapDestroyed;
        videos->OnVideoFinished(false);
        EXPECT_EQ(ran, c.runs);
        EXPECT_STREQ(videos->getZone(), "");
        EXPECT_FALSE(videos->isVideoLoadingInProgress());
    }
}

TEST_F(VideoAdsTest, OnlyOneRequestAtATimeAndEachReportEndsAtMostOneCallback) {
    VideoAds* videos = VideoAds::getInstance();
    int first = 0;
    int second = 0;
    videos->OnVideoFinished(false);  // a report before any request: nothing to run
    videos->Show(
        "daily_map", 5, [&] { ++first; }, 0);
    videos->Show(
        "bucket_rv", 5, [&] { ++second; }, 0);  // refused while the first plays
    EXPECT_EQ(callsTo(kVideos, "Show"), 1u);
    videos->OnVideoFinished(true);
    videos->OnVideoFinished(true);  // the same report twice
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(videos->getSkiped());
}

// A callback that asks for the next video keeps that request's zone and callback.
TEST_F(VideoAdsTest, ACallbackMayStartTheNextRequest) {
    VideoAds* videos = VideoAds::getInstance();
    int next = 0;
    videos->Show(
        "out_of_moves", 5,
        [&] {
            videos->Show(
                "out_of_moves_v2", 5, [&] { ++next; }, 3);
        },
        0);
    videos->OnVideoFinished(false);
    EXPECT_TRUE(videos->isVideoLoadingInProgress());
    EXPECT_STREQ(videos->getZone(), "out_of_moves_v2");
    videos->OnVideoFinished(false);
    EXPECT_EQ(next, 1);
}

}  // namespace
