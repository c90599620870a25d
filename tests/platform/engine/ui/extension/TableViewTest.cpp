/*
 * Checks which cells a table asks its data source for, where it puts them and which cell events it
 * reports, with one object serving as both source and delegate. A reload or a scroll makes the
 * table ask for the indices in view, and Rows answers with a freed cell if the table has one, else
 * with a new one. Vertical tables fill from the container's top while y grows upwards, so expected
 * positions are counted down from the container's height. Nothing is asked before reloadData, so
 * counts, sizes and direction are set ahead of it.
 */
#include "engine/ui/extension/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../UiTest.h"
#include "engine/ui/extension/TableViewCell.h"
#include "engine/ui/extension/TableViewDataSource.h"
#include "engine/ui/extension/TableViewDelegate.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;
using eng::extension::TableView;
using eng::extension::TableViewCell;

// Marks the child given to each new cell, so that a dequeued cell can be tested for still having
// it.
constexpr int kHolderTag = 123321;

// Cells of 50 points (or the sizes given), reusing freed cells; logs what the table asks for.
class Rows : public eng::extension::TableViewDataSource, public eng::extension::TableViewDelegate {
public:
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    // Indices beyond the end of sizes get 50, so an empty list means uniform rows. The same extent
    // serves as width and height, which lets one source feed vertical and horizontal tables.
    eng::Size tableCellSizeForIndex(TableView*, ssize_t idx) override {
        const float extent =
            idx < static_cast<ssize_t>(sizes.size()) ? sizes[static_cast<size_t>(idx)] : 50.f;
        return eng::Size(extent, extent);
    }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        asked.push_back(idx);
        // Asking for a freed cell before making one is what keeps made from growing as the table
        // scrolls.
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
            EXPECT_NE(cell->getChildByTag(kHolderTag), nullptr) << "a recycled cell keeps its children";
        } else {
            cell = TableViewCell::create();
            eng::Node* holder = eng::Node::create();
            cell->addChild(holder, 0, kHolderTag);
            ++made;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        events.push_back("touched " + std::to_string(cell->getIdx()));
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        events.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        events.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }
    void scrollViewDidScroll(eng::extension::ScrollView*) override { ++scrolls; }

    ssize_t count = 10;
    std::vector<float> sizes;
    // Grows across reloads and scrolls, so a test that looks at a later request clears it first.
    std::vector<ssize_t> asked;
    std::vector<std::string> events;
    int made = 0;
    int reused = 0;
    int scrolls = 0;
};

class TableViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = runScene();
        table = TableView::create(&rows, eng::Size(100, 120));
        table->setDelegate(&rows);
        scene->addChild(table);
    }

    // Finds the rows in view by asking for each index below the current count; cellAtIndex gives
    // null for a row without a cell.
    std::vector<ssize_t> shownIndices() const {
        std::vector<ssize_t> shown;
        for (ssize_t idx = 0; idx < rows.count; ++idx) {
            if (table->cellAtIndex(idx))
                shown.push_back(idx);
        }
        return shown;
    }

    eng::Scene* scene = nullptr;
    Rows rows;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, FirstFillServesTheTopCellsInIndexOrder) {
    EXPECT_TRUE(rows.asked.empty()) << "nothing is asked before reloadData";
    table->reloadData();
    // A height of 120 holds rows 0 and 1 whole and 20 points of row 2, hence three requests.
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{0, 1, 2}));
    EXPECT_GT(rows.scrolls, 0) << "the delegate hears the fill";
    // Ten rows of 50 make a container of 500, and 120 - 500 = -380.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -380)) << "the container's top at the view's top";
    // Top down: cell 0 ends at the container's top.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 450));
    // Three rows down from 500 is 350: a cell's position is its lower edge.
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 350));
}

TEST_F(TableViewTest, ScrollingRecyclesCellsAndReloadingKeepsTheOffset) {
    table->reloadData();
    table->setContentOffset(Vec2(0, -130));  // distances 250..370 from the top: cells 5, 6, 7
    EXPECT_EQ(shownIndices(), (std::vector<ssize_t>{5, 6, 7}));
    // The jump from rows 0 to 2 to rows 5 to 7 shares no index, yet the three old cells are freed
    // in time to serve the new rows.
    EXPECT_EQ(rows.made, 3);
    EXPECT_EQ(rows.reused, 3);
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 3u);

    rows.asked.clear();
    rows.count = 12;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -130)) << "a later reload keeps the offset";
    // At 600 high and offset -130 the view shows distances 350 to 470 from the top, which are rows
    // 7, 8 and 9.
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{7, 8, 9})) << "the container grew by two rows at the top";
    EXPECT_EQ(rows.made, 3) << "only reused cells since the first fill";

    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(shownIndices().empty());
    // With a count of 0 shownIndices has no index to try, so the emptiness of the container is
    // checked on its own.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0)) << "an empty table clamps to the start";
}

TEST_F(TableViewTest, ShortListsStartAtTheTopAndZeroSizedCellsAreServed) {
    rows.count = 3;
    rows.sizes = {40, 0, 40};
    table->reloadData();
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{0, 1, 2}));
    // The cells add up to 80, less than the view, so the container takes the view's height of 120;
    // otherwise the list would not start at the top.
    EXPECT_EQ(table->getContainer()->getContentSize(), eng::Size(100, 120));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 80));
    // 120 - 40 - 0 - 40 = 40: the row of size 0 takes no room, though it was asked for.
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 40));
}

TEST_F(TableViewTest, HorizontalTablesRunLeftToRight) {
    table->setDirection(TableView::Direction::HORIZONTAL);
    table->setViewSize(eng::Size(200, 50));
    table->reloadData();
    // A width of 200 holds exactly four cells of 50; cell 4 would start at the right edge and is
    // not asked for.
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{0, 1, 2, 3}));
    EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Vec2(150, 0));
    table->setContentOffset(Vec2(-150, 0), true);  // "me" row into view
    step(20);
    // An offset of -150 moves three cells out on the left and shows 150 to 350, which is cells 3
    // to 6.
    EXPECT_EQ(shownIndices(), (std::vector<ssize_t>{3, 4, 5, 6}));
    EXPECT_TRUE(table->isIdle());
}

TEST_F(TableViewTest, TapsTouchCellsWithoutSwallowingAndDragsDoNot) {
    std::vector<std::string> under;
    addLayerUnder(scene, &under);
    table->reloadData();
    tap(Vec2(50, 100));  // 20 points from the view's top: cell 0
    // The highlight is taken back before the touch is reported, so a handler of the touch finds
    // the cell in its normal look.
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}));
    EXPECT_EQ(under, (std::vector<std::string>{"under.began", "under.ended"}));

    rows.events.clear();
    touch(TouchPhase::Began, Vec2(50, 60));  // cell 1
    // Moving 30 points turns the press into a scroll: the highlight ends at once and no touch is
    // reported on release.
    touch(TouchPhase::Moved, Vec2(50, 90));
    touch(TouchPhase::Ended, Vec2(50, 90));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 1", "unhighlight 1"}));
}

}  // namespace
