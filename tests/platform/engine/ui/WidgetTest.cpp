/*
 * Covers what widgets have in common: lookup by name and tag, cloning, drawing order and opacity,
 * and the handling of touches. Lookup needs only a tree, and drawing is checked by collecting the
 * commands of a tree without a scene. Touch tests add their widgets to a running scene and send
 * events through the dispatcher. Most of those tests write to one shared log, from the widget and
 * from a listener layer placed under it, so the log shows who received a touch and in what order.
 */
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/render/DrawCommand.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "render/SceneWalker.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;
using eng::ui::Widget;
using Log = std::vector<std::string>;

// Builds a 100 x 100 panel, touchable only once the caller enables that. Its position is its
// lower-left corner, so one placed at (100, 100) covers 100 to 200 on both axes.
eng::ui::Layout* panel(const std::string& name, int tag = eng::Node::INVALID_TAG) {
    eng::ui::Layout* layout = eng::ui::Layout::create();
    layout->setName(name);
    layout->setTag(tag);
    layout->setContentSize(eng::Size(100, 100));
    return layout;
}

class WidgetTest : public UiTest {};

// --- Lookup ------------------------------------------------------------------------------------

TEST_F(WidgetTest, LookupsByNameAndTag) {
    // root { a { target#1, deep { only_deep#3 } }, target#2 }
    Widget* root = panel("root");
    Widget* a = panel("a");
    // Shares its name with a direct child of the root, so the searches below have two candidates
    // to choose from.
    Widget* nested = panel("target", 1);
    Widget* deep = panel("deep");
    Widget* onlyDeep = panel("only_deep", 3);
    Widget* direct = panel("target", 2);
    root->addChild(a);
    a->addChild(nested);
    a->addChild(deep);
    deep->addChild(onlyDeep);
    root->addChild(direct);
    // A plain node, not a widget, but with a name, so the search has a match that it must refuse.
    eng::Node* plain = eng::Node::create();
    plain->setName("plain");
    root->addChild(plain);

    EXPECT_EQ(root->getChildByName("target"), direct);
    EXPECT_EQ(root->getChildByName("only_deep"), nullptr) << "one level only";
    EXPECT_EQ(a->getChildByName("deep")->getChildByName("only_deep"), onlyDeep);
    // The panel holding the nested match was added first, so a search that went down each branch
    // in turn would return the nested one.
    EXPECT_EQ(Widget::seekWidgetByName(root, "target"), direct) << "own children before subtrees";
    EXPECT_EQ(Widget::seekWidgetByName(root, "only_deep"), onlyDeep);
    EXPECT_EQ(Widget::seekWidgetByName(root, "plain"), nullptr) << "only widgets match";
    EXPECT_EQ(Widget::seekWidgetByName(root, "missing"), nullptr);
    // Like the name lookup, this sees one level only: tag 3 lies deeper and is found by the seek
    // call alone.
    EXPECT_EQ(root->getChildByTag(2), direct);
    EXPECT_EQ(root->getChildByTag(3), nullptr);
    EXPECT_EQ(Widget::seekWidgetByTag(root, 3), onlyDeep);
    EXPECT_EQ(Widget::seekWidgetByTag(root, 1), nested);
    // A null root is allowed and simply finds nothing.
    EXPECT_EQ(Widget::seekWidgetByTag(nullptr, 1), nullptr);
}

// --- Clone ---------------------------------------------------------------------------------------

TEST_F(WidgetTest, CloneCopiesPropertiesWidgetChildrenAndFlagsButNotPlainNodes) {
    eng::Scene* scene = runScene();  // first: the frame it takes drains the pool
    addFrame("buy.png", 60, 30);
    eng::ui::Layout* root = panel("friends_item", 77);
    root->setBackgroundColor(eng::Color3B{1, 2, 3});
    root->setPosition(Vec2(5, 6));
    root->setScale(0.5f);
    root->setOpacity(90);
    eng::ui::Button* button = eng::ui::Button::create("buy.png");
    button->setName("buy_btn");
    button->setTitleText("Buy");
    // Bright and enabled are both turned off because they are on by default, and a clone that
    // skipped them would go unnoticed.
    button->setBright(false);
    button->setEnabled(false);
    button->setPositionType(Widget::PositionType::PERCENT);
    root->addChild(button, 4);
    // Set once the button has a parent, whose size the percentages refer to.
    button->setPositionPercent(Vec2(0.25f, 0.5f));
    eng::ui::Text* name = eng::ui::Text::create("Ann", "", 12);
    name->setName("friend_name");
    name->setTouchEnabled(true);
    root->addChild(name);
    root->addChild(eng::Node::create());
    int clicks = 0;
    // The listener counts through a reference, so a click on the original or on the clone raises
    // the same counter.
    name->addClickEventListener([&](eng::Ref*) { ++clicks; });

    auto* copy = dynamic_cast<eng::ui::Layout*>(root->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "friends_item");
    EXPECT_EQ(copy->getTag(), 77);
    EXPECT_EQ(copy->getPosition(), Vec2(5, 6));
    EXPECT_EQ(copy->getScale(), 0.5f);
    EXPECT_EQ(copy->getOpacity(), 90);
    EXPECT_EQ(copy->getBackgroundColor(), (eng::Color3B{1, 2, 3}));
    // The original has three children, the button, the text and the unnamed node.
    EXPECT_EQ(copy->getChildrenCount(), 2u) << "the plain node is not copied";

    auto* buttonCopy = dynamic_cast<eng::ui::Button*>(copy->getChildByName("buy_btn"));
    ASSERT_NE(buttonCopy, nullptr);
    EXPECT_NE(buttonCopy, button);
    EXPECT_EQ(buttonCopy->getLocalZOrder(), 4);
    EXPECT_EQ(buttonCopy->getTitleText(), "Buy");
    EXPECT_EQ(buttonCopy->getNormalTextureName(), "buy.png");
    EXPECT_EQ(buttonCopy->getContentSize(), eng::Size(60, 30));
    EXPECT_FALSE(buttonCopy->isBright());
    EXPECT_FALSE(buttonCopy->isEnabled());
    // Being disabled does not clear the touch flag; the two are stored and copied separately.
    EXPECT_TRUE(buttonCopy->isTouchEnabled());
    EXPECT_EQ(buttonCopy->getPositionPercent(), Vec2(0.25f, 0.5f));
    // 0.25 and 0.5 of the 100 x 100 panel.
    EXPECT_EQ(buttonCopy->getPosition(), Vec2(25, 50));

    auto* nameCopy = dynamic_cast<eng::ui::Text*>(copy->getChildByName("friend_name"));
    ASSERT_NE(nameCopy, nullptr);
    EXPECT_EQ(nameCopy->getString(), "Ann");
    EXPECT_TRUE(nameCopy->isTouchEnabled());
    nameCopy->setString("Bob");
    EXPECT_EQ(name->getString(), "Ann") << "the clone is independent";

    // The copied click listener works on the clone.
    scene->addChild(copy);
    // Converting a point just inside the text allows for the panel's offset and its scale of 0.5,
    // so the tap lands on the text wherever the clone is placed.
    tap(nameCopy->convertToWorldSpace(Vec2(1, 1)));
    EXPECT_EQ(clicks, 1);
}

// --- Drawing -------------------------------------------------------------------------------------

TEST_F(WidgetTest, LooksDrawThroughTheSceneWalkerInOrder) {
    addFrame("bg.png", 8, 8);
    addFrame("btn.png", 40, 20);
    addFrame("btn_on.png", 40, 20);
    eng::ui::Layout* root = panel("root");
    root->setBackgroundColor(eng::Color3B{0, 0, 255});
    root->setBackgroundColorOpacity(128);
    root->setBackgroundImage("bg.png");
    root->setOpacity(128);
    // Both images exist from the start, yet only the visible one may produce a draw command.
    eng::ui::Button* button = eng::ui::Button::create("btn.png", "btn_on.png");
    button->setPosition(Vec2(50, 50));
    root->addChild(button);

    std::vector<eng::DrawCommand> commands;
    eng::SceneWalker::collect(root, commands);
    ASSERT_EQ(commands.size(), 3u) << "colour, background image, the one button image on show";
    // The background colour is a plain fill, so its command has no texture.
    EXPECT_EQ(commands[0].texture, nullptr);
    // 128 * 128 / 255 is about 64.
    EXPECT_EQ(commands[0].vertices[0].color.a, 64) << "background opacity times the panel's";
    EXPECT_EQ(commands[1].texture->getKey(), "bg.png");
    // The image is 8 x 8, so a corner at (100, 100) shows that it took the panel's size.
    EXPECT_EQ(commands[1].vertices[2].position, Vec2(100, 100)) << "stretched over the panel";
    EXPECT_EQ(commands[2].texture->getKey(), "btn.png");
    // The button is centred on (50, 50) and measures 40 x 20, so its lower-left corner is at (50 -
    // 20, 50 - 10).
    EXPECT_EQ(commands[2].vertices[0].position, Vec2(30, 40));
    EXPECT_EQ(commands[2].vertices[0].color.a, 128) << "the panel's opacity cascades";

    button->setHighlighted(true);
    // Emptied so that the count below covers the second walk alone.
    commands.clear();
    eng::SceneWalker::collect(root, commands);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[2].texture->getKey(), "btn_on.png");
}

// --- Touches -------------------------------------------------------------------------------------

class WidgetTouchTest : public UiTest {
protected:
    // The widget covers world 100 to 200 on both axes, with the listener layer beneath it. Touch
    // types are logged as numbers: 0 began, 1 moved, 2 ended and 3 cancelled.
    void SetUp() override {
        UiTest::SetUp();
        scene = runScene();
        addLayerUnder(scene, &log);
        widget = panel("w");
        widget->setPosition(Vec2(100, 100));
        widget->setTouchEnabled(true);
        widget->addTouchEventListener([this](eng::Ref* sender, Widget::TouchEventType type) {
            // The sender must be the widget the listener was added to.
            EXPECT_EQ(sender, widget);
            log.push_back("w." + std::to_string(static_cast<int>(type)));
        });
        widget->addClickEventListener([this](eng::Ref*) { log.push_back("w.click"); });
        scene->addChild(widget);
    }

    eng::Scene* scene = nullptr;
    Widget* widget = nullptr;
    Log log;
};

TEST_F(WidgetTouchTest, CallbackHearsBeganMovedEndedThenTheClick) {
    touch(TouchPhase::Began, Vec2(150, 150));
    EXPECT_TRUE(widget->isHighlighted());
    touch(TouchPhase::Moved, Vec2(160, 150));
    touch(TouchPhase::Ended, Vec2(160, 150));
    EXPECT_FALSE(widget->isHighlighted());
    // The click comes after the ended callback, not in place of it.
    EXPECT_EQ(log, (Log{"w.0", "w.1", "w.2", "w.click"})) << "and the layer under it hears nothing";
}

TEST_F(WidgetTouchTest, EndingOutsideCancelsAndLeavingUnhighlights) {
    touch(TouchPhase::Began, Vec2(150, 150));
    // x = 250 is past the right edge at 200, so the highlight goes. The widget still owns the
    // touch and logs the move.
    touch(TouchPhase::Moved, Vec2(250, 150));
    EXPECT_FALSE(widget->isHighlighted());
    // x = 199 is back inside, and the highlight returns without a new touch.
    touch(TouchPhase::Moved, Vec2(199, 150));
    EXPECT_TRUE(widget->isHighlighted());
    touch(TouchPhase::Ended, Vec2(300, 300));
    touch(TouchPhase::Began, Vec2(150, 150));
    touch(TouchPhase::Cancelled, Vec2(150, 150));
    // A release outside and a cancelled touch both report 3, and neither leads to a click.
    EXPECT_EQ(log, (Log{"w.0", "w.1", "w.1", "w.3", "w.0", "w.3"}));
}

TEST_F(WidgetTouchTest, OnlyTouchesInsideTheWorldRectAreClaimed) {
    // Scaled by its parent: the widget covers world (50..250, 50..250).
    eng::Node* holder = eng::Node::create();
    holder->setScale(2.f);
    // Holds the widget while it has no parent, since removal drops the scene's reference. The
    // release further down balances this once the holder has taken over.
    widget->retain();
    widget->removeFromParentAndCleanup(false);
    widget->setPosition(Vec2(25, 25));
    holder->addChild(widget);
    widget->release();
    scene->addChild(holder);
    // The points lie one unit beyond the left, right and top edges. A missed tap reaches the layer
    // below, which logs two entries for it.
    for (Vec2 at : {Vec2(49, 100), Vec2(251, 100), Vec2(100, 251)}) tap(at);
    EXPECT_EQ(
        log, (Log{"under.began", "under.ended", "under.began", "under.ended", "under.began", "under.ended"}));
    log.clear();
    // Within the scaled area but outside the widget's unscaled size, so the parent's scale must be
    // part of the hit test.
    tap(Vec2(249, 60));
    EXPECT_EQ(log, (Log{"w.0", "w.2", "w.click"}));
}

TEST_F(WidgetTouchTest, TouchesPassThroughWidgetsThatCannotTakeThem) {
    // Each case changes one condition on a fresh widget that would otherwise take the tap.
    const struct {
        const char* what;
        void (*change)(Widget*);
    } cases[] = {
        {"disabled", [](Widget* w) { w->setEnabled(false); }},
        {"invisible", [](Widget* w) { w->setVisible(false); }},
        {"invisible parent", [](Widget* w) { w->getParent()->setVisible(false); }},
        {"touch off", [](Widget* w) { w->setTouchEnabled(false); }},
        {"not running", [](Widget* w) { w->removeFromParentAndCleanup(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Node* holder = eng::Node::create();
        scene->addChild(holder);
        Widget* w = panel("w");
        w->setTouchEnabled(true);
        w->addTouchEventListener([this](eng::Ref*, Widget::TouchEventType) { log.push_back("w"); });
        holder->addChild(w);
        widget->setVisible(false);  // the fixture's widget is out of the way
        // The "not running" case removes the widget from its parent, and this reference keeps it
        // alive for the rest of the pass.
        eng::RefPtr<Widget> keep(w);
        c.change(w);
        log.clear();
        // The new panel sits at the origin and covers 0 to 100, so the point is inside it and only
        // the changed condition can turn the touch away.
        tap(Vec2(50, 50));
        EXPECT_EQ(log, (Log{"under.began", "under.ended"}));
        // Takes this case's widget out of the scene before the next one is added at the same spot.
        holder->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, SwallowingOffSharesTheTouchWithTheLayerUnder) {
    widget->setSwallowTouches(false);
    tap(Vec2(150, 150));
    // Both get each phase, the widget first because it lies above. Its click also comes before the
    // layer hears the end.
    EXPECT_EQ(log, (Log{"w.0", "under.began", "w.2", "w.click", "under.ended"}));
}

TEST_F(WidgetTouchTest, ScrollViewsRefuseTouchesForContentScrolledOutOfView) {
    eng::ui::ScrollView* view = eng::ui::ScrollView::create();
    // The view covers world 300 to 400 on both axes, while its content is three times as high.
    view->setContentSize(eng::Size(100, 100));
    view->setInnerContainerSize(eng::Size(100, 300));
    view->setPosition(Vec2(300, 300));
    Widget* row = panel("row");
    row->setContentSize(eng::Size(100, 300));
    row->setTouchEnabled(true);
    row->addTouchEventListener([this](eng::Ref*, Widget::TouchEventType type) {
        log.push_back("row." + std::to_string(static_cast<int>(type)));
    });
    view->addChild(row);
    scene->addChild(view);
    // The container's top shows: rows at container y 200..300 are in view (world 300..400).
    tap(Vec2(350, 350));
    EXPECT_EQ(log, (Log{"row.0", "row.2"}));
    log.clear();
    // World y 250 is container y 150, because the container's bottom lies at world 200. The row
    // does extend there, so it is the view's bounds that refuse the touch.
    tap(Vec2(350, 250));  // inside the row, below the view
    EXPECT_EQ(log, (Log{"under.began", "under.ended"}));
}

}  // namespace
