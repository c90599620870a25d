/*
 * Plays Animate actions on a sprite and checks which frame is on show after each 1/60 s step. The
 * fixture cuts three 10 x 10 frames side by side from one 30 x 10 sheet, and shown() turns the
 * frame on the sprite into a digit. The tests compare those digits, gathered step by step, with a
 * string worked out beforehand, and count the running actions to see when the animation ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"
#include "platform/engine/actions/ActionFixture.h"

namespace {

using namespace eng;

class AnimateTest : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        Texture2D* sheet = Texture2D::create(30, 10, {}, "sheet");
        for (int i = 0; i < 3; ++i) {
            frames.push_back(SpriteFrame::create(sheet, Rect(10.f * i, 0, 10, 10)));
            // The pointers in frames own nothing, so keep_ holds a reference to each frame for as
            // long as the fixture lives.
            keep_.emplace_back(frames.back());
        }
        sprite = Sprite::createWithTexture(sheet);
        scene->addChild(sprite);
    }

    // The digit of the frame on show, or '-' for none of them.
    char shown() const {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i]))
                return static_cast<char>('0' + i);
        }
        return '-';
    }

    std::vector<SpriteFrame*> frames;
    Sprite* sprite = nullptr;

private:
    std::vector<RefPtr<SpriteFrame>> keep_;
};

TEST_F(AnimateTest, FrameKShowsFromKTimesTheDelayAndTheLastOneStays) {
    // Delays that are whole numbers of 1/60 s steps; two loops of the three frames each.
    for (int stepsPerFrame : {1, 2, 3, 5, 6, 9}) {
        SCOPED_TRACE(stepsPerFrame);
        std::string expected;
        // With stepsPerFrame 2 this builds "001122001122". The first step shows time zero, so
        // digit i is the picture at i/60 s.
        for (int k = 0; k < 6; ++k) expected += std::string(stepsPerFrame, static_cast<char>('0' + k % 3));
        expected += "2222";  // the last frame stays once the action is done

        sprite->stopAllActions();
        sprite->runAction(Animate::create(Animation::create(frames, stepsPerFrame / 60.f, 2)));
        std::string timeline;
        for (size_t i = 0; i < expected.size(); ++i) {
            step();
            timeline += shown();
            // The last four digits are the tail after the end. With 2 steps per frame there are 16
            // digits, and the action must still be counted for i = 0..11 and be gone from i = 12.
            const bool running = i < expected.size() - 4;
            EXPECT_EQ(sprite->getNumberOfRunningActions(), running ? 1u : 0u) << "step " << i;
        }
        EXPECT_EQ(timeline, expected);
    }
}

TEST_F(AnimateTest, ZeroDelayShowsTheLastFrameAtOnceAndOtherTargetsAreLeftAlone) {
    // The null entry must be passed over; the last entry is frames[1], hence the digit '1' after a
    // single step.
    sprite->runAction(Animate::create(Animation::create({frames[0], nullptr, frames[1]}, 0.f)));
    step();
    EXPECT_EQ(shown(), '1');
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // Three frames of 0.1 s take 18 steps, so after 20 the action must have ended by itself on
    // this target too.
    node->runAction(Animate::create(Animation::create(frames, 0.1f)));
    step(20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
