/*
 * Checks a popup with three deals that are earned one after another. UpdatePopupWidgets takes the
 * number already earned and sets each deal's look, while BindWatchBtns supplies the action that
 * WatchBtnPressed runs.
 */
#include <gtest/gtest.h>

#include "boosts/SuperBoosterPopup.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "level/support/LevelSceneFixture.h"

namespace {

class SuperBoosterPopupTest : public LevelSceneFixture {
protected:
    SuperBoosterPopup* make() {
        eng::Scene* scene = runScene();
        eng::Layer* parent = eng::Layer::create();
        scene->addChild(parent);
        popup_.reset(SuperBoosterPopup::Create(
            parent, [] {}, nullptr));
        return popup_.get();
    }
    // The fixture's own reference keeps the raw pointer returned by make() valid until the next
    // make() or the end of the test.
    eng::RefPtr<SuperBoosterPopup> popup_;
};

TEST_F(SuperBoosterPopupTest, OnlyTheNextDealCanBeWatchedAndEarnedDealsDim) {
    SuperBoosterPopup* popup = make();
    ASSERT_NE(popup, nullptr);
    for (int earned : {0, 1, 2, 3}) {
        SCOPED_TRACE(earned);
        popup->UpdatePopupWidgets(earned);
        for (int id = 1; id <= 3; ++id) {
            SCOPED_TRACE(id);
            eng::ui::Widget* deal = popup->GetDealNodeById(id);
            ASSERT_NE(deal, nullptr);
            // With one earned, deal 1 is dimmed and checked, deal 2 can be watched, and deal 3 is
            // bright but disabled. With three earned none can be watched.
            EXPECT_EQ(deal->getOpacity(), earned < id ? 255 : 200);
            auto* watch = dynamic_cast<eng::ui::Widget*>(deal->getChildByName("watch_btn"));
            ASSERT_NE(watch, nullptr);
            EXPECT_EQ(watch->isEnabled(), earned == id - 1);
            EXPECT_EQ(deal->getChildByName("check_mark")->isVisible(), earned >= id);
        }
    }
    // Any other count changes nothing.
    popup->UpdatePopupWidgets(4);
    // 200 is what the last pass, with three earned, left behind.
    EXPECT_EQ(popup->GetDealNodeById(1)->getOpacity(), 200);
}

TEST_F(SuperBoosterPopupTest, AWatchButtonCallsTheBoundCallbackOnItsTouchEnd) {
    SuperBoosterPopup* popup = make();
    ASSERT_NE(popup, nullptr);
    int calls = 0;
    popup->BindWatchBtns([&calls] { ++calls; });
    auto* watch = dynamic_cast<eng::ui::Widget*>(popup->GetDealNodeById(2)->getChildByName("watch_btn"));
    ASSERT_NE(watch, nullptr);
    popup->WatchBtnPressed(watch, eng::ui::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(calls, 0);
    popup->WatchBtnPressed(watch, eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(calls, 1);
}

}  // namespace
