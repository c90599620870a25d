/*
 * Keeps cells only for the part of a list that is in view. reloadData() recycles what is shown,
 * measures the list into positions_, sizes the container and sets the offset. Later offset changes
 * arrive in onScrolled(), where updateCells() recycles the cells that left and asks the data
 * source for those that entered. Cells pass between cellsUsed_ and cellsFreed_, and dequeueCell()
 * hands freed ones back. The touch methods add highlighting and taps on top of the scroll view's
 * drag state, so their order around the base calls matters.
 */
#include "engine/ui/extension/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/ui/extension/TableViewCell.h"
#include "engine/ui/extension/TableViewDataSource.h"
#include "engine/ui/extension/TableViewDelegate.h"

namespace eng::extension {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    if (!table->init() || !table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->setDirection(Direction::VERTICAL);
    table->dataSource_ = dataSource;
    table->autorelease();
    return table;
}

// The table's pointer serves the cell callbacks, the base's serves scroll and zoom. The base
// setter is not virtual, so only this one sets both.
void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

// --- Layout --------------------------------------------------------------------------------------

void TableView::measureCells() {
    // Running edges, one more than there are cells: sizes 40, 0 and 60 give 0, 40, 40, 100. The
    // leading 0 stays even without cells, so positions_.back() is valid and cellCount() is 0.
    positions_.assign(1, 0.f);
    if (!dataSource_)
        return;
    const ssize_t count = dataSource_->numberOfCellsInTableView(this);
    if (count < 0) {
        ENG_LOGW("table", "the data source gave %zd cells; taken as 0", count);
        return;
    }
    positions_.reserve(static_cast<size_t>(count) + 1);
    const bool horizontal = getDirection() == Direction::HORIZONTAL;
    for (ssize_t idx = 0; idx < count; ++idx) {
        const Size size = dataSource_->tableCellSizeForIndex(this, idx);
        const float extent = horizontal ? size.width : size.height;
        positions_.push_back(positions_.back() + std::max(extent, 0.f));
    }
}

void TableView::updateContainerSize() {
    const Size& view = getViewSize();
    const float total = positions_.back();
    getContainer()->setContentSize(getDirection() == Direction::HORIZONTAL
                                       ? Size(std::max(total, view.width), view.height)
                                       : Size(view.width, std::max(total, view.height)));
}

void TableView::visibleSpan(float& from, float& to) const {
    const Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    if (getDirection() == Direction::HORIZONTAL) {
        from = -offset.x;
        to = -offset.x + view.width;
    } else if (fillOrder_ == VerticalFillOrder::TOP_DOWN) {
        // Top down, distances run from the container's top while the offset is taken at its
        // bottom. With a container 1000 high and a view of 300, offset -700 gives 0 to 300 and
        // offset 0 gives 700 to 1000.
        const float height = getContainer()->getContentSize().height;
        from = height + offset.y - view.height;
        to = height + offset.y;
    } else {
        from = -offset.y;
        to = -offset.y + view.height;
    }
}

bool TableView::inSpan(ssize_t idx, float from, float to) const {
    const float start = positions_[static_cast<size_t>(idx)];
    const float end = positions_[static_cast<size_t>(idx) + 1];
    // A cell of size 0 counts as in view where it sits.
    if (end == start)
        return start >= from && start < to;
    return start < to && end > from;
}

Vec2 TableView::cellPosition(ssize_t idx) const {
    const float start = positions_[static_cast<size_t>(idx)];
    if (getDirection() == Direction::HORIZONTAL)
        return Vec2(start, 0.f);
    if (fillOrder_ == VerticalFillOrder::BOTTOM_UP)
        return Vec2(0.f, start);
    // The cell's far edge, measured up from the container's bottom: in a container 300 high, a
    // first cell of 40 sits at y 260.
    return Vec2(0.f, getContainer()->getContentSize().height - positions_[static_cast<size_t>(idx) + 1]);
}

// --- Cells ---------------------------------------------------------------------------------------

void TableView::reloadData() {
    const std::vector<RefPtr<TableViewCell>> shown = cellsUsed_;
    for (const RefPtr<TableViewCell>& cell : shown) recycle(cell.get());
    measureCells();
    // The container is resized before the offset is set, because clamping reads its size.
    updateContainerSize();
    if (filledDirection_ != getDirection()) {
        filledDirection_ = getDirection();
        const bool fromTop =
            getDirection() != Direction::HORIZONTAL && fillOrder_ == VerticalFillOrder::TOP_DOWN;
        setContentOffset(fromTop ? Vec2(0.f, minContainerOffset().y) : Vec2());
    } else {
        // Setting the same offset still has work to do: it is clamped to the new size and reaches
        // updateCells() through onScrolled(), which fills the emptied view.
        setContentOffset(getContentOffset());
    }
}

void TableView::onScrolled() {
    updateCells();
    ScrollView::onScrolled();
}

void TableView::updateCells() {
    if (!dataSource_)
        return;
    float from = 0.f;
    float to = 0.f;
    visibleSpan(from, to);
    const ssize_t count = cellCount();
    // Cells that left are recycled before new ones are asked for, so dequeueCell() can hand them
    // out in the same pass. The loop runs over a copy because recycle() erases from cellsUsed_.
    const std::vector<RefPtr<TableViewCell>> shown = cellsUsed_;
    for (const RefPtr<TableViewCell>& cell : shown) {
        const ssize_t idx = cell->getIdx();
        if (idx < 0 || idx >= count || !inSpan(idx, from, to))
            recycle(cell.get());
    }
    for (ssize_t idx = 0; idx < count; ++idx) {
        if (!inSpan(idx, from, to) || cellAtIndex(idx))
            continue;
        RefPtr<TableViewCell> cell(dataSource_->tableCellAtIndex(this, idx));
        if (!cell) {
            ENG_LOGW("table", "the data source gave no cell for index %zd", idx);
            continue;
        }
        // A cell handed out again under a new index leaves its old slot.
        std::erase_if(cellsUsed_,
                      [&](const RefPtr<TableViewCell>& used) { return used.get() == cell.get(); });
        std::erase_if(cellsFreed_,
                      [&](const RefPtr<TableViewCell>& freed) { return freed.get() == cell.get(); });
        cell->setIdx(idx);
        cell->setPosition(cellPosition(idx));
        if (cell->getParent() != getContainer()) {
            if (cell->getParent())
                cell->removeFromParentAndCleanup(false);
            getContainer()->addChild(cell.get());
        }
        auto at = std::upper_bound(
            cellsUsed_.begin(), cellsUsed_.end(), idx,
            [](ssize_t value, const RefPtr<TableViewCell>& used) { return value < used->getIdx(); });
        cellsUsed_.insert(at, cell);
    }
}

void TableView::recycle(TableViewCell* cell) {
    RefPtr<TableViewCell> keep(cell);
    // The delegate is told first, while getIdx() still gives the index that reset() is about to
    // clear.
    if (tableDelegate_)
        tableDelegate_->tableCellWillRecycle(this, cell);
    std::erase_if(cellsUsed_, [&](const RefPtr<TableViewCell>& used) { return used.get() == cell; });
    // A held cell that gets recycled is forgotten, so the end of the touch can't report a tap on
    // it.
    if (touchedCell_.get() == cell)
        touchedCell_.reset(nullptr);
    cellsFreed_.push_back(keep);
    cell->reset();
    if (cell->getParent() == getContainer())
        getContainer()->removeChild(cell, false);
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFreed_.empty())
        return nullptr;
    TableViewCell* cell = cellsFreed_.front().get();
    // Retained before the erase drops the list's reference, which may be the last one;
    // autorelease() gives this one up later.
    cell->retain();
    cellsFreed_.erase(cellsFreed_.begin());
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    for (const RefPtr<TableViewCell>& cell : cellsUsed_) {
        if (cell->getIdx() == idx)
            return cell.get();
    }
    return nullptr;
}

// Works in the container's space, so the offset is already accounted for. Edges are half open:
// with cells of 40, distance 40 belongs to cell 1, and a cell of size 0 is never hit.
TableViewCell* TableView::cellAt(const Vec2& worldPoint) const {
    const Vec2 local = getContainer()->convertToNodeSpace(worldPoint);
    float distance = local.x;
    if (getDirection() != Direction::HORIZONTAL) {
        distance = fillOrder_ == VerticalFillOrder::TOP_DOWN
                       ? getContainer()->getContentSize().height - local.y
                       : local.y;
    }
    for (ssize_t idx = 0; idx < cellCount(); ++idx) {
        if (distance >= positions_[static_cast<size_t>(idx)] &&
            distance < positions_[static_cast<size_t>(idx) + 1]) {
            return cellAtIndex(idx);
        }
    }
    return nullptr;
}

// --- Touches -------------------------------------------------------------------------------------

bool TableView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch))
        return false;
    touchedCell_.reset(cellAt(touch->getLocation()));
    if (touchedCell_ && tableDelegate_)
        tableDelegate_->tableCellHighlight(this, touchedCell_.get());
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    // The base call comes first because it sets touchMoved_, and its scrolling may already recycle
    // the touched cell.
    ScrollView::onTouchMoved(touch);
    if (touchedCell_ && isTouchMoved())
        releaseTouchedCell(false);
}

void TableView::onTouchEnded(Touch* touch) {
    // isTouchMoved() is read before the base call, which clears it.
    releaseTouchedCell(!isTouchMoved());
    ScrollView::onTouchEnded(touch);
}

void TableView::onTouchCancelled(Touch* touch) {
    releaseTouchedCell(false);
    ScrollView::onTouchCancelled(touch);
}

void TableView::releaseTouchedCell(bool touched) {
    // The member is cleared before the callbacks, so one that reloads the table does not find the
    // cell still held; the local reference keeps the cell alive for both calls.
    RefPtr<TableViewCell> cell = touchedCell_;
    touchedCell_.reset(nullptr);
    if (!cell || !tableDelegate_)
        return;
    RefPtr<TableView> keep(this);
    tableDelegate_->tableCellUnhighlight(this, cell.get());
    if (touched)
        tableDelegate_->tableCellTouched(this, cell.get());
}

}  // namespace eng::extension
