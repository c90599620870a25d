/*
 * Stores the board as a flat row-major array, with cached bubble states beside it and counts and
 * bit masks per row. Every placement goes through set(), which grows the arrays if needed, updates
 * the counts, moves the link between bubble and cell, and finally has takeState() rebuild the
 * cache; refresh() repeats only that last step. The iterators use the counts and cells to step
 * over empty places. A bubble may be read only through a watched cell, since a pointer left in a
 * former cell can outlive it.
 */
#include "board/BoardGrid.h"

#include <algorithm>

#include "board/Ball.h"
#include "engine/base/Log.h"

namespace puzzle {
namespace {

// The board's width: the first bubble placed sizes the rows for it at once.
constexpr int kUsualColumns = 11;

}  // namespace

// --- Row view ------------------------------------------------------------------------------------

BoardGrid::RowView::iterator::iterator(const BoardGrid* grid, int row, int col)
    : PairIterator({col, nullptr}), grid_(grid), row_(row) {
    // Settling at once puts begin() on the first bubble, or makes it equal to end() when the row
    // has none.
    settle();
}

void BoardGrid::RowView::iterator::settle() {
    const int columns = grid_ ? grid_->columns_ : 0;
    while (current_.first < columns) {
        current_.second = grid_->at(row_, current_.first);
        if (current_.second)
            return;
        ++current_.first;
    }
    // Iterators compare by key alone, so running out of bubbles must leave exactly the column that
    // end() starts from. Without a grid both are 0.
    current_ = {columns, nullptr};
}

BoardGrid::RowView::iterator BoardGrid::RowView::end() const {
    return iterator(grid_, row_, grid_ ? grid_->columns_ : 0);
}

std::size_t BoardGrid::RowView::size() const {
    if (!grid_ || row_ < 0 || row_ >= grid_->rows_)
        return 0;
    return static_cast<std::size_t>(grid_->rowCounts_[static_cast<std::size_t>(row_)]);
}

// --- Rows ----------------------------------------------------------------------------------------

BoardGrid::iterator::iterator(const BoardGrid* grid, int row)
    : PairIterator({row, RowView(grid, row)}), grid_(grid) {
    settle();
}

// With row counts 3, 0, 2, an iterator moved to row 1 settles on row 2. After the last occupied
// row it stops at rows_, the key of end().
void BoardGrid::iterator::settle() {
    const int rows = grid_ ? grid_->rows_ : 0;
    int row = current_.first;
    while (row < rows && grid_->rowCounts_[static_cast<std::size_t>(row)] == 0) ++row;
    current_ = {std::min(row, rows), RowView(grid_, row)};
}

// --- Cells ---------------------------------------------------------------------------------------

BoardGrid::~BoardGrid() {
    // Bubbles can outlive the grid; clearing their link keeps their setters from calling into it
    // afterwards.
    clear();
}

void BoardGrid::set(int row, int col, Ball* ball) {
    if (row < 0 || col < 0 || col >= kMaxColumns) {
        ENG_LOGE("board", "no grid cell (%d, %d): rows start at 0, columns run 0 to %d", row, col,
                 kMaxColumns - 1);
        return;
    }
    // With 10 rows, a bubble for row 10 grows the grid to 15 rows, and one for row 20 to 21.
    if (row >= rows_ || col >= columns_) {
        // A cell beyond the array is already empty, so emptying it need not grow anything.
        if (!ball)
            return;
        // Rows grow by half again, so building a board row by row copies little.
        grow(std::max(rows_ + rows_ / 2, row + 1), std::max({columns_, col + 1, kUsualColumns}));
    }
    Ball*& cell = cells_[static_cast<std::size_t>(cellIndex(row, col))];
    int& count = rowCounts_[static_cast<std::size_t>(row)];
    // The counts move only when a cell turns from full to empty or back; replacing one bubble with
    // another leaves them alone.
    if (cell && !ball) {
        if (--count == 0)
            --occupiedRows_;
    } else if (!cell && ball) {
        if (count++ == 0)
            ++occupiedRows_;
    }
    const auto index = static_cast<std::size_t>(cellIndex(row, col));
    // Only a watched cell's bubble is read here: one placed again elsewhere may be gone.
    if (watched_[index] && cell != ball) {
        // The outgoing bubble loses its link before its pointer is overwritten, or its later
        // changes would refresh a cell it has left.
        cell->grid_ = nullptr;
        watched_[index] = 0;
    }
    cell = ball;
    if (ball) {
        // The former cell is only unwatched; its pointer stays until that cell is set itself. When
        // the bubble is placed in the same cell again this clears the very flag that is set below,
        // so the order matters.
        if (ball->grid_)
            ball->grid_->unwatch(ball->gridRow_, ball->gridCol_);
        ball->grid_ = this;
        ball->gridRow_ = row;
        ball->gridCol_ = col;
        watched_[index] = 1;
    }
    // This comes last because it reads the bubble back from the cell.
    takeState(row, col);
}

void BoardGrid::refresh(int row, int col) {
    if (at(row, col))
        takeState(row, col);
}

// There is no bounds check: the caller passes the place recorded in the bubble. That is a row and
// column rather than an index, because growing wider changes the index.
void BoardGrid::unwatch(int row, int col) {
    watched_[static_cast<std::size_t>(cellIndex(row, col))] = 0;
}

void BoardGrid::takeState(int row, int col) {
    const auto index = static_cast<std::size_t>(cellIndex(row, col));
    const Ball* ball = cells_[index];
    // An empty cell keeps these defaults, which clears its bit in every mask below.
    CellState state;
    if (ball) {
        state.colour = ball->GetColor();
        state.secondaryColour = ball->GetSecondaryColor();
        if (ball->GetIsSlime())
            state.flags |= kSlime;
        if (ball->GetShield() >= 1 || !isOrdinaryColor(state.colour) || ball->GetIsSlimeBomb() ||
            ball->GetTurretRadius() != 0 || ball->GetBinaryStone() == 2)
            state.flags |= kRefused;
    }
    states_[index] = state;

    // The one must be 64 bits wide, as columns go up to 61.
    const std::uint64_t bit = std::uint64_t{1} << col;
    auto put = [bit](std::uint64_t& mask, bool on) { mask = on ? mask | bit : mask & ~bit; };
    RowMasks& masks = masks_[static_cast<std::size_t>(row)];
    put(masks.coloured, state.colour != COLOR_NONE);
    put(masks.slime, (state.flags & kSlime) != 0);
    const bool joins = ball && (state.flags & kRefused) == 0;
    // All eight masks are rewritten, so a change of colour also removes the old bit. A bubble of
    // colour 3 with secondary colour 5 that is not refused sets its bit for 3 and 5 and clears it
    // for the other six.
    for (int colour = 1; colour <= 8; ++colour) {
        put(masks.matches[colour - 1], joins && (state.colour == colour || state.colour == COLOR_MULTICOLOR ||
                                                 state.secondaryColour == colour));
    }
}

// Masks are stored for colours 1 to 8 only, so any other colour is worked out here from the cached
// states on each call.
std::uint64_t BoardGrid::otherColourMatchMask(int row, int colour) const {
    if (!inRows(row))
        return 0;
    // No bubble of such a colour joins (it is refused), so only a multicolour one or one with it as
    // secondary colour.
    std::uint64_t mask = 0;
    for (int col = 0; col < columns_; ++col) {
        const auto index = static_cast<std::size_t>(cellIndex(row, col));
        const CellState& state = states_[index];
        // The pointer test matters for colour 0: an empty cell has secondary colour 0 and no
        // flags, and would otherwise match.
        if (cells_[index] && (state.flags & kRefused) == 0 &&
            (state.colour == COLOR_MULTICOLOR || state.secondaryColour == colour))
            mask |= std::uint64_t{1} << col;
    }
    return mask;
}

// Neither size may be smaller than the present one. Rows are copied one at a time because a new
// width moves their starts: cell (2, 3) is index 25 with 11 columns and 27 with 12.
void BoardGrid::grow(int rows, int columns) {
    std::vector<Ball*> cells(static_cast<std::size_t>(rows * columns), nullptr);
    std::vector<CellState> states(cells.size());
    std::vector<std::uint8_t> watched(cells.size(), 0);
    for (int r = 0; r < rows_; ++r) {
        std::copy_n(cells_.begin() + r * columns_, columns_, cells.begin() + r * columns);
        std::copy_n(states_.begin() + r * columns_, columns_, states.begin() + r * columns);
        std::copy_n(watched_.begin() + r * columns_, columns_, watched.begin() + r * columns);
    }
    cells_.swap(cells);
    states_.swap(states);
    watched_.swap(watched);
    // These hold one entry per row whatever the width, so resizing keeps them valid.
    masks_.resize(static_cast<std::size_t>(rows));
    rowCounts_.resize(static_cast<std::size_t>(rows), 0);
    rows_ = rows;
    columns_ = columns;
    ++layoutVersion_;
}

void BoardGrid::clear() {
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        // Unwatched cells are skipped, as their bubble may no longer exist.
        if (watched_[index])
            cells_[index]->grid_ = nullptr;
    }
    cells_.clear();
    states_.clear();
    watched_.clear();
    masks_.clear();
    rowCounts_.clear();
    rows_ = 0;
    columns_ = 0;
    occupiedRows_ = 0;
    ++layoutVersion_;
}

// Searches upwards from the end, because growth can leave spare empty rows after the last bubble.
int BoardGrid::lastRow() const {
    for (int r = rows_ - 1; r >= 0; --r) {
        if (rowCounts_[static_cast<std::size_t>(r)] > 0)
            return r;
    }
    return -1;
}

}  // namespace puzzle
