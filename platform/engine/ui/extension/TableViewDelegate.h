#pragma once

#include "engine/ui/extension/ScrollViewDelegate.h"

namespace eng::extension {

class TableView;
class TableViewCell;

// Hears a table view's scrolling (as a scroll view delegate) and its cells' touches: highlight
// when a touch begins on a cell, unhighlight when it moves the content or ends, touched when it
// ends without having moved the content; will-recycle before a cell is freed. Every callback may
// be left a no-op. Not owned by the table. Game thread.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

}  // namespace eng::extension
