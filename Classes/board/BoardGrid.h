#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace puzzle {

class Ball;

// The board's cells: one row-major array of bubble pointers, sized to the rows and columns the
// level has used (it grows when a bubble is placed past its end, and never shrinks until clear()).
// A cell holds a bubble or nothing; placing null empties it.
//
// Two views of the same cells:
// - at(row, col): the bubble of a cell, null for an empty cell or one outside the grid (negative
//   included). An index and a bounds check: what the searches use in their loops.
// - the grid as row -> column -> bubble, in ascending order, listing only the rows that hold a
//   bubble and, in each, only the cells that hold one: `for (const auto& [row, cells] : grid)`,
//   `for (const auto& [col, ball] : cells)`, `grid[row][col] = ball`, size() (rows), empty().
//   An iterator is invalidated by any change to the grid.
//
// Beside each bubble the grid keeps what the searches read of it (CellState), so their loops read
// no bubble: taken when the bubble is placed, and again whenever one of those states changes (the
// bubble's setters tell the grid of the cell it was last placed in); and per row, bit masks of the
// cells with a colour, with slime, and that a match of each colour 1-8 can take. A bubble
// destroyed while placed leaves its cell empty; the grid's end or clear() lets its bubbles go.
//
// Borrowed: the bubbles belong to the level scene. Not copyable (the bubbles tell one grid). Game
// thread only.
class BoardGrid {
public:
    // The widest board: a row's cells fit one 64-bit mask with two bits to spare (the searches
    // walk rows as masks; the match search keeps column c at bit c + 2, so that a neighbour one
    // column out is a bit too).
    static constexpr int kMaxColumns = 62;

    // What the match and the drop read of a cell's bubble; an empty cell has colour 0 and no
    // flags.
    struct CellState {
        int colour = 0;
        int secondaryColour = 0;
        // kSlime; kRefused when the bubble's own state keeps it out of any match: a shield, a
        // colour outside 1-8, a slime bomb, a turret or an off binary stone (armour is the armour
        // manager's to say).
        std::uint8_t flags = 0;
    };
    static constexpr std::uint8_t kSlime = 1, kRefused = 2;

    BoardGrid() = default;
    ~BoardGrid();
    BoardGrid(const BoardGrid&) = delete;
    BoardGrid& operator=(const BoardGrid&) = delete;

    // What the two views' iterators share: the (key, value) pair they stand on lives in the
    // iterator, computed as it moves; `Derived::settle()` moves it to the first occupied key at
    // or after the current one.
    template <class Derived, class Value>
    class PairIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = const Value*;
        using reference = const Value&;

        reference operator*() const { return current_; }
        pointer operator->() const { return &current_; }
        Derived& operator++() {
            ++current_.first;
            static_cast<Derived*>(this)->settle();
            return static_cast<Derived&>(*this);
        }
        bool operator==(const PairIterator& other) const { return current_.first == other.current_.first; }

    protected:
        explicit PairIterator(Value start) : current_(std::move(start)) {}
        Value current_;
    };

    // One row as column -> bubble, in column order; only cells that hold a bubble.
    class RowView {
    public:
        class iterator : public PairIterator<iterator, std::pair<int, Ball*>> {
        public:
            iterator() : PairIterator({0, nullptr}) {}
            iterator(const BoardGrid* grid, int row, int col);
            void settle();

        private:
            const BoardGrid* grid_ = nullptr;
            int row_ = 0;
        };

        RowView(const BoardGrid* grid, int row) : grid_(grid), row_(row) {}
        iterator begin() const { return iterator(grid_, row_, 0); }
        iterator end() const;
        // Cells of the row that hold a bubble.
        std::size_t size() const;
        bool empty() const { return size() == 0; }

    private:
        const BoardGrid* grid_;
        int row_;
    };

    // The rows that hold a bubble, as (row, RowView), in row order.
    class iterator : public PairIterator<iterator, std::pair<int, RowView>> {
    public:
        iterator() : PairIterator({0, RowView(nullptr, 0)}) {}
        iterator(const BoardGrid* grid, int row);
        void settle();

    private:
        const BoardGrid* grid_ = nullptr;
    };

    // Write access to one cell through grid[row][col] = ball.
    class CellRef {
    public:
        CellRef(BoardGrid* grid, int row, int col) : grid_(grid), row_(row), col_(col) {}
        CellRef& operator=(Ball* ball) {
            grid_->set(row_, col_, ball);
            return *this;
        }
        operator Ball*() const { return grid_->at(row_, col_); }

    private:
        BoardGrid* grid_;
        int row_;
        int col_;
    };
    class RowRef {
    public:
        RowRef(BoardGrid* grid, int row) : grid_(grid), row_(row) {}
        CellRef operator[](int col) const { return CellRef(grid_, row_, col); }

    private:
        BoardGrid* grid_;
        int row_;
    };

    // The bubble of a cell; null when the cell is empty or outside the grid.
    Ball* at(int row, int col) const {
        if (static_cast<unsigned>(row) >= static_cast<unsigned>(rows_) ||
            static_cast<unsigned>(col) >= static_cast<unsigned>(columns_))
            return nullptr;
        return cells_[static_cast<std::size_t>(row * columns_ + col)];
    }
    // Places `ball` in a cell (null empties it), growing the grid to reach it, and takes its
    // state; the bubble tells this cell of its changes from then on (until it is placed elsewhere
    // or its cell is emptied). A negative row or column, or a column from kMaxColumns on, is
    // refused (logged).
    void set(int row, int col, Ball* ball);
    // Takes the state of a cell's bubble again (a bubble's setters call this for their cell).
    void refresh(int row, int col);
    RowRef operator[](int row) { return RowRef(this, row); }
    // Empties every cell and forgets the size.
    void clear();

    // The rows and columns the array spans; every cell of a bubble lies inside.
    int rowLimit() const { return rows_; }
    int columnLimit() const { return columns_; }
    // The index of a cell inside the limits in row-major order, 0 .. cellCount() - 1: a key for
    // per-cell scratch arrays. Valid until the grid grows.
    int cellIndex(int row, int col) const { return row * columns_ + col; }
    int cellCount() const { return rows_ * columns_; }
    // The bubbles in row-major order, empty cells as null.
    const std::vector<Ball*>& cells() const { return cells_; }
    // The state of the cell of cellIndex `index` (inside the limits).
    const CellState& stateAt(int index) const { return states_[static_cast<std::size_t>(index)]; }
    // The colour of a cell's bubble; 0 for an empty cell or one outside the grid.
    int colourAt(int row, int col) const {
        if (static_cast<unsigned>(row) >= static_cast<unsigned>(rows_) ||
            static_cast<unsigned>(col) >= static_cast<unsigned>(columns_))
            return 0;
        return states_[static_cast<std::size_t>(row * columns_ + col)].colour;
    }
    // Row masks, bit c for cell (row, c); 0 for a row outside the grid.
    // The cells whose bubble has a colour.
    std::uint64_t colouredMask(int row) const { return inRows(row) ? masksOf(row).coloured : 0; }
    // The cells whose bubble is slime.
    std::uint64_t slimeMask(int row) const { return inRows(row) ? masksOf(row).slime : 0; }
    // The cells a match of `colour` takes on its own state: not refused, and of the colour, of it
    // as secondary colour, or multicolour.
    std::uint64_t matchMask(int row, int colour) const {
        if (colour >= 1 && colour <= 8)
            return inRows(row) ? masksOf(row).matches[colour - 1] : 0;
        return otherColourMatchMask(row, colour);
    }
    // Bumped whenever the limits change, so scratch arrays keyed by cellIndex know to resize.
    unsigned layoutVersion() const { return layoutVersion_; }

    // The greatest row holding a bubble; -1 when the grid holds none.
    int lastRow() const;
    RowView row(int r) const { return RowView(this, r); }
    // Rows holding a bubble.
    std::size_t size() const { return occupiedRows_; }
    bool empty() const { return occupiedRows_ == 0; }
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, rows_); }

private:
    struct RowMasks {
        std::uint64_t coloured = 0;
        std::uint64_t slime = 0;
        std::uint64_t matches[8] = {};  // by colour 1-8
    };

    bool inRows(int row) const { return static_cast<unsigned>(row) < static_cast<unsigned>(rows_); }
    const RowMasks& masksOf(int row) const { return masks_[static_cast<std::size_t>(row)]; }
    void grow(int rows, int columns);
    // matchMask for a colour outside 1-8.
    std::uint64_t otherColourMatchMask(int row, int colour) const;
    // The cell's bubble, placed elsewhere since, no longer tells this cell.
    void unwatch(int row, int col);
    void takeState(int row, int col);

    std::vector<Ball*> cells_;
    std::vector<CellState> states_;  // beside cells_
    // Beside cells_: 1 where the bubble tells this cell of its changes. A bubble is only ever
    // read through a watched cell (its destructor empties that cell), never through a cell it was
    // placed in before.
    std::vector<std::uint8_t> watched_;
    std::vector<RowMasks> masks_;  // per row
    std::vector<int> rowCounts_;   // bubbles per row
    int rows_ = 0;
    int columns_ = 0;
    std::size_t occupiedRows_ = 0;
    unsigned layoutVersion_ = 0;
};

}  // namespace puzzle
