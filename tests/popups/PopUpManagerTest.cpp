/*
 * Tests the queue that shows popups one at a time for each kind of layer. A popup is pushed to a
 * type's queue, CheckPopups opens the front entry, and closing it removes the entry and opens the
 * next or ends the queue. The queue refers to popups weakly, so the tests keep them alive through
 * the layer or an extra retain. Start and end callbacks feed two counters that show how often a
 * popup was brought up and how often the queue ran out.
 */
#include "popups/PopUpManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Layer.h"
#include "popups/BasePopUp.h"
#include "popups/PopupTest.h"

namespace {

class PopUpManagerTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        writePanelLayout("box");
        queue_ = PopUpManager::getInstance();
        queue_->SetCurrentLayer(layer(), ELevelsMap);
        queue_->SetStartCallbackManager(ELevelsMap, [this] { ++starts_; });
        queue_->SetEndCallbackManager(ELevelsMap, [this] { ++ends_; });
    }

    // A horizontal popup on the layer, closed by its X.
    BasePopUp* popup() {
        BasePopUp* made = BasePopUp::CreateHorizontal(
            layer(), "box.json", "x_btn", [] {}, nullptr, false, false);
        // The parent keeps the popup alive and fit to open: one with no parent that is not
        // attached on open counts as dead.
        layer()->addChild(made, 100);
        return made;
    }
    // The entries of the map's queue, front first.
    std::vector<eng::Ref*> entries() {
        std::vector<eng::Ref*> refs;
        // Gives null for a popup that has been freed while its entry is still queued.
        for (const WeakRef& entry : queue_->queueOf(ELevelsMap)) refs.push_back(entry.get());
        return refs;
    }
    // The per-frame check, then enough frames for any opening or closing to finish.
    void frame() {
        queue_->CheckPopups();
        stepSeconds(1.f);
    }
    // Calls no CheckPopups, so a popup that is open afterwards was opened by the closing itself.
    void close(BasePopUp* shown) {
        shown->CloseWithPresetCallback();
        stepSeconds(0.5f);
    }

    PopUpManager* queue_ = nullptr;
    // Also counts a popup that is brought back after being set aside.
    int starts_ = 0;
    int ends_ = 0;
};

TEST_F(PopUpManagerTest, APopupIsQueuedOnceAndTypeZeroIsIgnoredByPush) {
    BasePopUp* a = popup();
    queue_->Push(ELevelsMap, a);
    queue_->Push(ELevelsMap, a);
    queue_->PushToFront(ELevelsMap, a);
    queue_->PushImmediately(ELevelsMap, a);
    EXPECT_EQ(entries(), std::vector<eng::Ref*>{a});
    // Push does not resolve ECurrentLayer to the current type, while PushToFront and
    // PushImmediately do, as the tests below use them.
    queue_->Push(ECurrentLayer, popup());
    EXPECT_TRUE(queue_->queueOf(ECurrentLayer).empty());
    EXPECT_TRUE(queue_->CheckIfAlreadyExists(ELevelsMap, a));
}

TEST_F(PopUpManagerTest, PopupsOpenOneAfterAnotherAndTheEndCallbackRunsOnce) {
    BasePopUp* a = popup();
    BasePopUp* b = popup();
    queue_->Push(ELevelsMap, a);
    queue_->Push(ELevelsMap, b);
    frame();
    EXPECT_TRUE(a->isOpen());
    EXPECT_FALSE(b->isOpen());
    EXPECT_TRUE(queue_->GetIsAnyPopupOpened());
    close(a);
    EXPECT_TRUE(b->isOpen());
    close(b);
    // One start for each popup, but a single end, because b was still waiting when a closed.
    EXPECT_EQ(starts_, 2);
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(queue_->GetIsAnyPopupOpened());
    EXPECT_FALSE(queue_->IsTherePopupWaiting());
}

TEST_F(PopUpManagerTest, PushToFrontWhileAPopupShowsGoesRightBehindIt) {
    BasePopUp* a = popup();
    BasePopUp* b = popup();
    BasePopUp* next = popup();
    queue_->Push(ELevelsMap, a);
    queue_->Push(ELevelsMap, b);
    frame();
    // The showing popup a keeps the front, since the front entry is the one a close removes; next
    // lands second, ahead of b.
    queue_->PushToFront(ECurrentLayer, next);
    EXPECT_EQ(entries(), (std::vector<eng::Ref*>{a, next, b}));

    // Idle, it goes first.
    queue_->clearAllPopupsWaiting();
    queue_->PushToFront(ELevelsMap, b);
    queue_->PushToFront(ELevelsMap, next);
    EXPECT_EQ(entries(), (std::vector<eng::Ref*>{next, b}));
}

TEST_F(PopUpManagerTest, PushImmediatelyOverAShowingPopupSuspendsItUntilTheNewOneCloses) {
    BasePopUp* a = popup();
    queue_->Push(ELevelsMap, a);
    frame();
    ASSERT_TRUE(a->isOpen());
    BasePopUp* urgent = popup();
    queue_->PushImmediately(ECurrentLayer, urgent);
    EXPECT_TRUE(urgent->isOpen());  // the same frame
    EXPECT_TRUE(a->isMovedAside());
    EXPECT_EQ(starts_, 2);
    stepSeconds(1.f);
    EXPECT_EQ(a->getPosition(), a->getAsidePosition());

    close(urgent);
    EXPECT_FALSE(a->isMovedAside());
    EXPECT_TRUE(a->isOpen());
    // Counted as a, then urgent, then a again. No end yet, as a is still in the queue.
    EXPECT_EQ(starts_, 3);
    EXPECT_EQ(ends_, 0);
    EXPECT_EQ(entries(), std::vector<eng::Ref*>{a});
    stepSeconds(1.f);
    close(a);
    EXPECT_EQ(ends_, 1);
    EXPECT_TRUE(entries().empty());
}

TEST_F(PopUpManagerTest, APopupClosedWhileSetAsideIsNotBroughtBack) {
    BasePopUp* a = popup();
    queue_->Push(ELevelsMap, a);
    frame();
    BasePopUp* urgent = popup();
    queue_->PushImmediately(ECurrentLayer, urgent);
    stepSeconds(1.f);
    ASSERT_TRUE(a->isMovedAside());
    // Its offer was taken elsewhere (a video paid while the consent question showed).
    close(a);
    close(urgent);
    EXPECT_FALSE(a->isOpen());
    EXPECT_TRUE(a->isMovedAside());
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(ends_, 1);
}

TEST_F(PopUpManagerTest, PushImmediatelyWhileIdleOpensOnTheNextCheck) {
    BasePopUp* waiting = popup();
    BasePopUp* urgent = popup();
    queue_->Push(ELevelsMap, waiting);
    queue_->PushImmediately(ECurrentLayer, urgent);
    // With nothing showing, the push only takes the front place and leaves the opening to
    // CheckPopups.
    EXPECT_FALSE(urgent->isOpen());
    EXPECT_EQ(entries(), (std::vector<eng::Ref*>{urgent, waiting}));
    frame();
    EXPECT_TRUE(urgent->isOpen());
}

TEST_F(PopUpManagerTest, ChangingTheCurrentLayerDropsOnlyThePreviousScenesPopups) {
    BasePopUp* onMap = popup();
    queue_->Push(ELevelsMap, onMap);
    queue_->SetCurrentLayer(layer(), ELevelsMap);  // the same layer: nothing changes
    EXPECT_EQ(entries(), std::vector<eng::Ref*>{onMap});

    // Held here because this layer is in no scene graph that would keep it alive.
    eng::RefPtr<eng::Layer> level(eng::Layer::create());
    queue_->SetCurrentLayer(level.get(), EArcadeLevel);
    // Queued for the map while the arcade level is current, so switching back must keep it and
    // drop the arcade entry. The switch also clears the lock.
    queue_->Push(ELevelsMap, onMap);
    queue_->Push(EArcadeLevel, popup());
    queue_->locked = true;
    queue_->SetCurrentLayer(layer(), ELevelsMap);
    EXPECT_FALSE(queue_->isItLocked());
    EXPECT_TRUE(queue_->queueOf(EArcadeLevel).empty());
    EXPECT_EQ(entries(), std::vector<eng::Ref*>{onMap});
    EXPECT_EQ(queue_->GetCurrentLayerType(), ELevelsMap);
}

TEST_F(PopUpManagerTest, WhileLockedNothingOpensButClosesStillMoveTheQueue) {
    BasePopUp* a = popup();
    BasePopUp* b = popup();
    queue_->Push(ELevelsMap, a);
    frame();
    queue_->locked = true;
    queue_->Push(ELevelsMap, b);
    EXPECT_EQ(entries(), (std::vector<eng::Ref*>{a, b}));
    close(a);
    EXPECT_FALSE(b->isOpen());
    EXPECT_EQ(entries(), std::vector<eng::Ref*>{b});
    // The end callback runs although b still waits, because under the lock the close has nothing
    // it may open.
    EXPECT_EQ(ends_, 1);
    frame();
    EXPECT_FALSE(b->isOpen());
    queue_->locked = false;
    frame();
    EXPECT_TRUE(b->isOpen());
}

TEST_F(PopUpManagerTest, ADeadFrontEntryGivesWayToTheNextOrEndsTheQueue) {
    BasePopUp* dead = popup();
    BasePopUp* next = popup();
    queue_->Push(ELevelsMap, dead);
    queue_->Push(ELevelsMap, next);
    // Taking the popup off its parent would otherwise free it, and the test needs a live object
    // that cannot open.
    dead->retain();
    dead->removeFromParent();  // no parent, not attached on open: dead
    frame();
    EXPECT_TRUE(next->isOpen());
    EXPECT_EQ(entries(), std::vector<eng::Ref*>{next});
    close(next);
    EXPECT_EQ(ends_, 1);

    // Nothing behind it: the queue ends instead of staying "showing".
    queue_->Push(ELevelsMap, dead);
    frame();
    EXPECT_FALSE(queue_->GetIsAnyPopupOpened());
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(ends_, 2);
    dead->release();
}

TEST_F(PopUpManagerTest, APopupNothingHoldsIsLetGoAndCountsAsDead) {
    {
        // Not added to the layer, so after the pool drains nothing but the queue's weak entry
        // refers to it.
        BasePopUp* loose = BasePopUp::CreateHorizontal(
            layer(), "box.json", "x_btn", [] {}, nullptr, false, false);
        queue_->Push(ELevelsMap, loose);
    }
    step(2);  // the pool drains, then the weak-reference pass lets it go
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries().front(), nullptr);
    frame();
    EXPECT_FALSE(queue_->GetIsAnyPopupOpened());
    // The end callback runs even though no popup was opened: the check dropped the null entry and
    // found the queue empty.
    EXPECT_EQ(ends_, 1);
}

TEST_F(PopUpManagerTest, AClosingPopupThatIsNotTheFrontEntryLeavesTheQueueAlone) {
    BasePopUp* a = popup();
    BasePopUp* stray = popup();
    queue_->Push(ELevelsMap, a);
    frame();
    // Opened directly, without an entry. Its close must be compared with the front entry, or it
    // would remove a's while a is still showing.
    stray->Open();
    stepSeconds(1.f);
    close(stray);
    EXPECT_TRUE(a->isOpen());
    EXPECT_EQ(entries(), std::vector<eng::Ref*>{a});
    EXPECT_EQ(ends_, 0);
}

}  // namespace
