#include "rules/DropSearch.h"

#include "board/Ball.h"
#include "board/BoardGrid.h"
#include "board/HexNeighbours.h"

namespace puzzle {

void DropSearch::prepare(const BoardGrid& grid) {
    if (layout_ == grid.layoutVersion())
        return;
    layout_ = grid.layoutVersion();
    const auto cells = static_cast<std::size_t>(grid.cellCount());
    states_.assign(cells, kEmpty);
    stack_.reserve(cells);
    falling_.reserve(cells);
    isolated_.reserve(cells);
}

DropSearch::State DropSearch::stateOf(const Ball* ball) {
    if (!ball || ball->GetColor() == COLOR_NONE)
        return kEmpty;
    return ball->connected ? kConnected : kLoose;
}

void DropSearch::connectFrom(const BoardGrid& grid, int row, int col) {
    const std::vector<Ball*>& cells = grid.cells();
    const int start = grid.cellIndex(row, col);
    if (states_[static_cast<std::size_t>(start)] != kLoose)
        return;
    states_[static_cast<std::size_t>(start)] = kConnected;
    cells[static_cast<std::size_t>(start)]->connected = true;
    stack_.clear();
    stack_.push_back({row, col});
    const auto rows = static_cast<unsigned>(grid.rowLimit());
    const auto columns = static_cast<unsigned>(grid.columnLimit());
    while (!stack_.empty()) {
        const Cell cell = stack_.back();
        stack_.pop_back();
        const HexNeighbours::Offset* offsets = HexNeighbours::of(cell.row);
        for (int k = 0; k < HexNeighbours::kCount; ++k) {
            const int r = cell.row + offsets[k].row;
            const int c = cell.col + offsets[k].col;
            if (static_cast<unsigned>(r) >= rows || static_cast<unsigned>(c) >= columns)
                continue;
            const auto next = static_cast<std::size_t>(grid.cellIndex(r, c));
            if (states_[next] != kLoose)
                continue;
            states_[next] = kConnected;
            cells[next]->connected = true;
            stack_.push_back({r, c});
        }
    }
}

const std::vector<Ball*>& DropSearch::Run(const BoardGrid& grid, const std::vector<Ball*>& clouds) {
    prepare(grid);
    const std::vector<Ball*>& cells = grid.cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Ball* ball = cells[i];
        if (!ball) {
            states_[i] = kEmpty;
            continue;
        }
        ball->connected = false;
        states_[i] = stateOf(ball);
    }
    if (grid.rowLimit() > 0) {
        for (int c = 0; c < grid.columnLimit(); ++c) connectFrom(grid, 0, c);
    }
    isolated_.clear();
    for (Ball* cloud : clouds) {
        bool held = false;
        const HexNeighbours::Offset* offsets = HexNeighbours::of(cloud->row);
        for (int k = 0; k < HexNeighbours::kCount; ++k) {
            const Ball* neighbour = grid.at(cloud->row + offsets[k].row, cloud->col + offsets[k].col);
            if (neighbour && neighbour->GetColor() != COLOR_NONE && neighbour->GetColor() != COLOR_CLOUD)
                held = true;
        }
        if (!held) {
            isolated_.push_back(cloud);
        } else if (grid.at(cloud->row, cloud->col)) {
            connectFrom(grid, cloud->row, cloud->col);
        }
    }
    for (Ball* cloud : isolated_) {
        cloud->connected = false;
        if (grid.at(cloud->row, cloud->col) == cloud)
            states_[static_cast<std::size_t>(grid.cellIndex(cloud->row, cloud->col))] = stateOf(cloud);
    }
    falling_.clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (states_[i] == kLoose)
            falling_.push_back(cells[i]);
    }
    return falling_;
}

bool DropSearch::MarkFrom(const BoardGrid& grid, int row, int col) {
    prepare(grid);
    Ball* start = grid.at(row, col);
    if (!start || start->GetColor() == COLOR_NONE || start->connected)
        return false;
    // The states follow the bubbles as they are now: coloured and unconnected is loose.
    const std::vector<Ball*>& cells = grid.cells();
    for (std::size_t i = 0; i < cells.size(); ++i) states_[i] = stateOf(cells[i]);
    connectFrom(grid, row, col);
    return true;
}

}  // namespace puzzle
