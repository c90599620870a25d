#include "rules/MatchSearch.h"

#include <algorithm>

#include "board/Ball.h"
#include "board/BoardGrid.h"
#include "board/HexGrid.h"
#include "rules/ArmorRezedoManager.h"

namespace puzzle {
void MatchSearch::prepare(const BoardGrid& grid) {
    if (layout_ == grid.layoutVersion())
        return;
    layout_ = grid.layoutVersion();
    const auto cells = static_cast<std::size_t>(grid.cellCount());
    cells_.assign(cells, 0);
    generation_ = 0;
    // A cell is queued at most once, plus once more as a slime neighbour of the start cell.
    queue_.reserve(cells + HexGrid::kNeighbourCount + 1);
}

void MatchSearch::newGeneration() {
    if (++generation_ == (1u << (32 - kFlagBits))) {
        std::fill(cells_.begin(), cells_.end(), 0);
        generation_ = 1;
    }
}

bool MatchSearch::blocked(const Ball* ball) const {
    return ball->GetBinaryStone() == 2 || ball->GetShield() >= 1 || !isOrdinaryColor(ball->GetColor()) ||
           ball->GetIsSlimeBomb() || (armor_ && armor_->GetArmor(ball) != 0) || ball->GetTurretRadius() != 0;
}

std::uint32_t MatchSearch::flagsOf(int index, const Ball* ball) {
    std::uint32_t& word = cells_[static_cast<std::size_t>(index)];
    if (word >> kFlagBits == generation_)
        return word;
    const int own = ball->GetColor();
    std::uint32_t flags = kJudged;
    // Only a bubble of the colour can join through a neighbour, so only its state is read; the
    // start cell, which joins whatever its colour, is judged in full by test().
    if (own == colour_ || own == COLOR_MULTICOLOR || ball->GetSecondaryColor() == colour_)
        flags |= blocked(ball) ? kColourMatch | kBlocked : kColourMatch;
    word = generation_ << kFlagBits | flags;
    return word;
}

bool MatchSearch::test(const Entry& entry, std::vector<Ball*>& matchList) {
    if (entry.row < 0 || entry.col < 0)
        return false;
    Ball* ball = grid_->at(entry.row, entry.col);
    if (!ball)
        return false;
    const int index = grid_->cellIndex(entry.row, entry.col);
    const std::uint32_t flags = flagsOf(index, ball);
    const bool listed = (flags & kListed) != 0;
    if (listed && !entry.acceptAny)
        return false;
    if (entry.stopAtSlime && ball->GetIsSlime())
        return false;
    const bool colourMatch = (flags & kColourMatch) != 0;
    if (!(entry.acceptAny || colourMatch))
        return false;
    if (colourMatch ? (flags & kBlocked) != 0 : blocked(ball))
        return false;
    if (listed)
        return true;
    setFlag(index, kListed);
    matchList.push_back(ball);
    if (mark_)
        ball->marked = true;
    return true;
}

void MatchSearch::queueNeighbours(const Entry& cell) {
    const BoardGrid& grid = *grid_;
    const HexGrid::Offset* offsets = HexGrid::neighbourOffsets(cell.row);
    for (int k = 0; k < HexGrid::kNeighbourCount; ++k) {
        const int row = cell.row + offsets[k].row;
        const int col = cell.col + offsets[k].col;
        const Ball* ball = grid.at(row, col);
        if (!ball)
            continue;
        const int index = grid.cellIndex(row, col);
        const std::uint32_t flags = flagsOf(index, ball);
        // Listed, waiting, refused by its own state or of another colour: the test would fail.
        if ((flags & (kListed | kQueued | kBlocked | kColourMatch)) != kColourMatch)
            continue;
        // Next to the start cell a slime bubble is refused, yet another path may still take it.
        if (cell.acceptAny && ball->GetIsSlime())
            continue;
        setFlag(index, kQueued);
        queue_.push_back({row, col, false, cell.acceptAny});
    }
}

void MatchSearch::Run(const BoardGrid& grid, const ArmorRezedoManager* armor, const Query& query,
                      std::vector<Ball*>& matchList) {
    prepare(grid);
    newGeneration();
    grid_ = &grid;
    armor_ = armor;
    colour_ = query.colour;
    mark_ = query.mark;
    for (const Ball* ball : matchList) {
        if (ball && grid.at(ball->row, ball->col) == ball) {
            const int index = grid.cellIndex(ball->row, ball->col);
            flagsOf(index, ball);
            setFlag(index, kListed);
        }
    }

    queue_.clear();
    queue_.push_back({query.row, query.col, query.acceptAny, false});
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        const Entry cell = queue_[head];
        const bool expand = test(cell, matchList);
        if (!query.single && (expand || (head == 0 && query.expandFirst)))
            queueNeighbours(cell);
    }
    grid_ = nullptr;
    armor_ = nullptr;
}

}  // namespace puzzle
