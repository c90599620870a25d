#pragma once

#include <sys/types.h>

#include "engine/scene/Node.h"

namespace eng::extension {

// One row or column of a table view. The table keeps the cells it shows and the ones it freed;
// a freed cell keeps its children, so a data source can take it back with dequeueCell() and only
// update it. Game thread.
class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    static TableViewCell* create();

    ssize_t getIdx() const { return idx_; }
    void setIdx(ssize_t idx) { idx_ = idx; }
    // Forgets the index (the table calls it when it frees the cell).
    virtual void reset() { idx_ = INVALID_INDEX; }

protected:
    TableViewCell() = default;

private:
    ssize_t idx_ = INVALID_INDEX;
};

}  // namespace eng::extension
