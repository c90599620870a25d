#pragma once

#include <sys/types.h>

#include "engine/base/Geometry.h"

namespace eng::extension {

class TableView;
class TableViewCell;

// What a table view shows: how many cells, how large each is along the table's direction (0 is
// allowed), and the cell for an index (a new autoreleased cell or one from dequeueCell()). Not
// owned by the table. Game thread.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
    // By default every cell has cellSizeForTable()'s size.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t /*idx*/) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size(); }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
};

}  // namespace eng::extension
