/*
 * Builds a bare cell, with no index yet, through createWith().
 */
#include "engine/ui/extension/TableViewCell.h"

namespace eng::extension {

TableViewCell* TableViewCell::create() {
    return createWith(new TableViewCell());
}

}  // namespace eng::extension
