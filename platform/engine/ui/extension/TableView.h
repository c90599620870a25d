#pragma once

#include <sys/types.h>

#include <vector>

#include "engine/ui/extension/ScrollView.h"

namespace eng::extension {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A scroll view that shows a list of cells from a data source, making only the cells in view and
// reusing freed ones. Vertical by default, filled top down (cell 0 at the top) or bottom up;
// horizontal tables run left to right. The container is at least as large as the view, so a
// short list starts at the view's top (or left). Game thread.
//
// reloadData() frees every shown cell, asks the data source again and fills the view; the first
// fill (and the first after a change of direction) starts at cell 0, later ones keep the offset
// (clamped). Cells in view are asked for in index order. Every offset change, by touch or code,
// updates the cells before the delegate hears of it. Like its scroll view, the table claims
// touches inside it without swallowing them.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // Autoreleased; nothing is asked of the data source before reloadData().
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);

    // Not owned.
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Not owned; also the scroll view delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }

    void setVerticalFillOrder(VerticalFillOrder order) { fillOrder_ = order; }
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    void reloadData();
    // A freed cell (autoreleased) with its children, or null when none is free.
    TableViewCell* dequeueCell();
    // The shown cell of `idx`, or null.
    TableViewCell* cellAtIndex(ssize_t idx) const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    TableView() = default;
    void onScrolled() override;

private:
    ssize_t cellCount() const { return static_cast<ssize_t>(positions_.size()) - 1; }
    // Distance of cell edges from the start (top, bottom or left) along the direction.
    void measureCells();
    void updateContainerSize();
    void updateCells();
    // The range of distances from the start the view shows.
    void visibleSpan(float& from, float& to) const;
    bool inSpan(ssize_t idx, float from, float to) const;
    Vec2 cellPosition(ssize_t idx) const;
    // The cell under a world point, or null.
    TableViewCell* cellAt(const Vec2& worldPoint) const;
    void recycle(TableViewCell* cell);
    void releaseTouchedCell(bool touched);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TOP_DOWN;
    Direction filledDirection_ = Direction::NONE;   // the direction of the last reload
    std::vector<float> positions_{0.f};             // cellCount() + 1 edges
    std::vector<RefPtr<TableViewCell>> cellsUsed_;  // sorted by index
    std::vector<RefPtr<TableViewCell>> cellsFreed_;
    RefPtr<TableViewCell> touchedCell_;
};

}  // namespace eng::extension
