/*
 * Steps the director with a stub renderer and a real scene to check the statistics overlay: its
 * text, its place in the running scene, its move to a replacement scene and its removal when
 * switched off. The stub reports a known draw count, so that part of the text can be compared with
 * a constant.
 */
#include "engine/director/FrameStats.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

using eng::Director;

// Draws nothing and reports a fixed number of draw commands.
class CountingRenderer : public eng::Renderer {
public:
    void drawFrame(eng::Scene*) override {}
    size_t getLastCommandCount() const override { return 7; }
};

class FrameStatsTest : public EngineTest {
protected:
    void TearDown() override {
        // The director outlives the test body, while the renderer it points to was a local there
        // and is already gone, so the pointer is cleared.
        Director::getInstance()->setDisplayStats(false);
        Director::getInstance()->setRenderer(nullptr);
        EngineTest::TearDown();
    }
    static bool onScene(const eng::Scene* scene) {
        // The overlay is recognised by its z order alone: INT_MAX puts it above ordinary children.
        for (eng::Node* child : scene->getChildren())
            if (child->getLocalZOrder() == INT_MAX)
                return true;
        return false;
    }
};

TEST_F(FrameStatsTest, ShowsRateTimeAndDrawsOnTopOfEachRunningSceneUntilSwitchedOff) {
    CountingRenderer renderer;
    Director* director = Director::getInstance();
    director->setRenderer(&renderer);
    eng::Scene* first = runScene();
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_FALSE(onScene(first));

    director->setDisplayStats(true);
    step(30);  // half a second of 1/60 s frames
    ASSERT_NE(director->getFrameStats(), nullptr);
    const std::string text = director->getFrameStats()->getText();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("FPS 60.0  ", 0), 0u) << text;
    EXPECT_NE(text.find(" ms  7 draws"), std::string::npos) << text;
    EXPECT_TRUE(onScene(first));

    eng::Scene* second = eng::Scene::create();
    director->replaceScene(second);
    step();
    EXPECT_TRUE(onScene(second));

    director->setDisplayStats(false);
    EXPECT_FALSE(onScene(second));
    EXPECT_EQ(director->getFrameStats(), nullptr);
}

}  // namespace
