/*
 * Checks how a menu turns the phases of a touch into calls on its items, and how an image item
 * shows one of its sprites by state. Two logging items and a layer beneath the menu write to one
 * log, so the order of calls across them can be compared as a single list. Began selects the item
 * under the finger, moves carry the selection off or onto items, and Ended unselects the held item
 * before activating it. The layer's entries appear when the menu leaves a touch alone.
 */
#include "engine/ui/menu/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../UiTest.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/menu/MenuItemSprite.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;
using Log = std::vector<std::string>;

// An item that logs the calls the menu makes.
class LoggingItem : public eng::MenuItemSprite {
public:
    // Builds the item in two steps because initialisation can fail. Until autorelease the item
    // belongs to this method, so the failure path deletes it by hand; afterwards it needs a
    // holder, here the menu, to outlive the pool's next drain.
    static LoggingItem* create(const std::string& name, Log* log) {
        auto* item = new LoggingItem();
        item->name_ = name;
        item->log_ = log;
        eng::Sprite* normal = eng::Sprite::create();
        normal->setContentSize(eng::Size(50, 50));
        // The callback captures the log pointer and a copy of the name, not the item, so it stays
        // usable whatever happens to the item. The log itself must outlive it.
        if (!item->initWithImages(normal, nullptr, nullptr,
                                  [log, name](eng::Ref*) { log->push_back(name + ".callback"); })) {
            delete item;
            return nullptr;
        }
        item->autorelease();
        return item;
    }
    void selected() override {
        log_->push_back(name_ + ".selected");
        MenuItemSprite::selected();
    }
    void unselected() override {
        log_->push_back(name_ + ".unselected");
        MenuItemSprite::unselected();
    }
    // The entry is written before the base method runs, because the base method calls the
    // callback; the expected logs have "activate" ahead of "callback".
    void activate() override {
        log_->push_back(name_ + ".activate");
        MenuItemSprite::activate();
    }

private:
    std::string name_;
    Log* log_ = nullptr;
};

class MenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = runScene();
        addLayerUnder(scene, &log);
        a = LoggingItem::create("A", &log);
        b = LoggingItem::create("B", &log);
        a->setPosition(Vec2(100, 100));  // world 75..125
        b->setPosition(Vec2(200, 100));  // world 175..225
        menu = eng::Menu::create({a, b});
        // With the menu at the origin, item positions equal world positions, and the touch points
        // below can be used as they are.
        menu->setPosition(Vec2());
        scene->addChild(menu);
    }

    eng::Scene* scene = nullptr;
    LoggingItem* a = nullptr;
    LoggingItem* b = nullptr;
    eng::Menu* menu = nullptr;
    Log log;
};

// The items are 50 wide and centred on their positions, so the first two points hit their middles
// and the third misses both.
const Vec2 kOnA(100, 100);
const Vec2 kOnB(200, 100);
const Vec2 kOff(400, 400);

TEST_F(MenuTest, SelectionFollowsTheTouchPath) {
    struct Step {
        TouchPhase phase;
        Vec2 at;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        Log expected;
    } cases[] = {
        {"tap",
         {{TouchPhase::Began, kOnA}, {TouchPhase::Ended, kOnA}},
         {"A.selected", "A.unselected", "A.activate", "A.callback"}},
        {"leave and end outside",
         {{TouchPhase::Began, kOnA}, {TouchPhase::Moved, kOff}, {TouchPhase::Ended, kOff}},
         {"A.selected", "A.unselected"}},
        {"leave and come back",
         {{TouchPhase::Began, kOnA},
          {TouchPhase::Moved, kOff},
          {TouchPhase::Moved, kOnA},
          {TouchPhase::Ended, kOnA}},
         {"A.selected", "A.unselected", "A.selected", "A.unselected", "A.activate", "A.callback"}},
        {"slide onto another item",
         {{TouchPhase::Began, kOnA}, {TouchPhase::Moved, kOnB}, {TouchPhase::Ended, kOnB}},
         {"A.selected", "A.unselected", "B.selected", "B.unselected", "B.activate", "B.callback"}},
        {"moves on the item",
         {{TouchPhase::Began, kOnA}, {TouchPhase::Moved, kOnA + Vec2(5, 5)}, {TouchPhase::Ended, kOnA}},
         {"A.selected", "A.unselected", "A.activate", "A.callback"}},
        {"cancelled",
         {{TouchPhase::Began, kOnA}, {TouchPhase::Cancelled, kOnA}},
         {"A.selected", "A.unselected"}},
        {"off every item",
         {{TouchPhase::Began, kOff}, {TouchPhase::Ended, kOff}},
         {"under.began", "under.ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one menu and one log, so earlier entries must go. Each case also
        // finishes its touch with Ended or Cancelled, which leaves no item held when the next one
        // begins.
        log.clear();
        for (const Step& s : c.steps) touch(s.phase, s.at);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(MenuTest, DisabledItemsAndMenusLetTheTouchThrough) {
    a->setEnabled(false);
    tap(kOnA);
    EXPECT_EQ(log, (Log{"under.began", "under.ended"}));
    // With A enabled again, the menu's own switch is the one thing that can stop the next two
    // taps.
    a->setEnabled(true);
    menu->setEnabled(false);
    log.clear();
    tap(kOnA);
    tap(kOnB);
    EXPECT_EQ(log, (Log{"under.began", "under.ended", "under.began", "under.ended"}));
}

TEST_F(MenuTest, AMenuDisabledDuringThePressDoesNotActivate) {
    touch(TouchPhase::Began, kOnA);
    // The menu is switched off while A is held. The release must still unselect A, or it would
    // stay in its pressed look, but neither activation nor callback may follow.
    menu->setEnabled(false);
    touch(TouchPhase::Ended, kOnA);
    EXPECT_EQ(log, (Log{"A.selected", "A.unselected"}));
}

TEST_F(MenuTest, TheTopmostOverlappingItemWins) {
    // B now covers x 85 to 135 and A covers 75 to 125, so the tap at 120 lies in both.
    b->setPosition(Vec2(110, 100));  // over A, added later
    tap(Vec2(120, 100));
    EXPECT_EQ(log, (Log{"B.selected", "B.unselected", "B.activate", "B.callback"}));
}

TEST_F(MenuTest, ImagesAreReplacedInPlaceAndFollowTheState) {
    eng::Sprite* normal = eng::Sprite::create();
    normal->setContentSize(eng::Size(30, 20));
    eng::Sprite* selected = eng::Sprite::create();
    eng::Sprite* disabled = eng::Sprite::create();
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(normal, selected, disabled);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), eng::Size(30, 20));
    // The images are children of the item, and the state decides which one is visible.
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    item->selected();
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    item->unselected();
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    // Enabled again before the swap, so that the normal image is the one to be shown from here on.
    item->setEnabled(true);

    eng::Sprite* bigger = eng::Sprite::create();
    bigger->setContentSize(eng::Size(60, 40));
    item->setNormalImage(bigger);
    EXPECT_EQ(item->getNormalImage(), bigger);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(bigger->getParent(), item);
    // The new sprite takes the place of the old one, so there are still three children: normal,
    // selected and disabled. The item also takes on the new sprite's size.
    EXPECT_EQ(item->getChildrenCount(), 3u);
    EXPECT_EQ(item->getContentSize(), eng::Size(60, 40));
    item->setSelectedImage(nullptr);
    item->selected();
    EXPECT_TRUE(bigger->isVisible()) << "without a selected image the normal one shows";

    // LoggingItem gets by with null selected and disabled images, but without a normal image
    // creation gives null.
    EXPECT_EQ(eng::MenuItemSprite::create(nullptr, nullptr), nullptr);
}

}  // namespace
