/*
 * Fills a cleared board in layers that build on each other: random base colours, fixed cells over
 * them, second colours, then overlays such as ice and slime that test the colour already set.
 * Sprites are refreshed after that and countdowns come last. SetNewRows reads the fixed cells
 * again for incoming rows, and SetEditForEase thins the same lists, so easing changes the opening
 * board only when it runs before SetLevel.
 */
#include "classic/ClassicRandomLevelInitializer.h"

#include <algorithm>
#include <cstdlib>

#include "classic/Ball.h"
#include "classic/BoardProtocol.h"
#include "classic/SharedMembers.h"
#include "classic/TurnRezedoManager.h"
#include "engine/base/Log.h"

namespace {

// The separator keeps cells apart: row 1, column 11 gives 1_11, while row 11, column 1 gives 11_1.
std::string keyOf(int row, int column) {
    return std::to_string(row) + "_" + std::to_string(column);
}

classic::Ball* ballAt(classic::BoardProtocol* board, float row, float column) {
    return board->GetRezedoAtIndex(static_cast<int>(row), static_cast<int>(column));
}

// Works on its own copy, so the caller must store the result. A count of 0 or less removes
// nothing, and the entries that remain keep their order.
template <class T>
std::vector<T> removeRandom(std::vector<T> list, int count) {
    for (int i = 0; i < count && !list.empty(); ++i)
        list.erase(list.begin() + std::rand() % static_cast<int>(list.size()));
    return list;
}

}  // namespace

void ClassicRandomLevelInitializer::SetLevel(classic::BoardProtocol* board) {
    ClassicLevelInitializer::SetLevel(board);
    const classic::SharedMembers* shared = classic::SharedMembers::getInstance();
    const int columns = shared->columnsCount;
    std::map<std::string, bool> used;
    int placed = 0;  // N: cells given a base colour
    // An empty colour list would make the modulo below divide by zero; the base rows then stay
    // empty and `placed` stays 0.
    if (!colors.empty()) {
        for (int r = 0; r < initRows_; ++r) {
            for (int c = 0; c < columns; ++c) {
                classic::Ball* ball = board->GetRezedoAtIndex(r, c);
                if (!ball)
                    continue;
                // A colour listed more than once is drawn more often: with 1, 1, 3 in the list,
                // about two balls in three get colour 1.
                ball->SetColor(colors[static_cast<size_t>(std::rand()) % colors.size()]);
                ball->SetSecondaryColor(0);
                // False means the cell may still take a second colour; fixed cells and cells
                // already drawn turn true.
                used[keyOf(r, c)] = false;
                ++placed;
            }
        }
    }
    int fixed = 0;
    for (const auto& [colour, cells] : fixedColors) {
        for (const Cell& cell : cells) {
            classic::Ball* ball = ballAt(board, cell.first, cell.second);
            if (!ball)
                continue;
            ball->SetColor(colour);
            ball->SetSecondaryColor(0);
            used[keyOf(static_cast<int>(cell.first), static_cast<int>(cell.second))] = true;
            ++fixed;
        }
    }
    // Two-coloured balls need two distinct colours to draw a second colour from.
    bool distinct = false;
    for (int colour : colors) distinct = distinct || colour != colors.front();
    if (distinct && initRows_ > 0) {
        // The share is taken from the cells that are not fixed, and a fraction rounds up: 80
        // placed, 10 fixed and 25 percent give 17.5, so attempts 0 to 17 run, 18 in all.
        const float count = static_cast<float>(placed - fixed) * static_cast<float>(twoColorPercent) / 100.f;
        for (int attempt = 0; static_cast<float>(attempt) < count; ++attempt) {
            int r = 0, c = 0;
            // Draws again while the cell is taken. As long as fixed + attempt is below placed, at
            // least one cell is free, so the search can end. Past that point, reached only with a
            // percentage above 100, the first draw is accepted, which prevents an endless loop.
            do {
                r = std::rand() % initRows_;
                c = std::rand() % columns;
            } while (used[keyOf(r, c)] && fixed + attempt < placed);
            used[keyOf(r, c)] = true;
            classic::Ball* ball = board->GetRezedoAtIndex(r, c);
            if (!ball || ball->GetSecondaryColor() != 0)
                continue;
            int second = 0;
            // Ends because the list is known to hold two distinct colours; with one colour it
            // could spin forever.
            do {
                second = colors[static_cast<size_t>(std::rand()) % colors.size()];
            } while (second == ball->GetColor());
            ball->SetSecondaryColor(second);
        }
    }
    used.clear();

    for (const AvatarCell& avatar : avatars) {
        classic::Ball* ball = ballAt(board, avatar.row, avatar.column);
        // Avatars need a transparent ball, so they come after the fixed colours are set.
        if (ball && ball->GetColor() == classic::CLASSIC_TRANSPARENT)
            ball->SetAvatarFrameName(avatar.frame);
    }
    // Ice must precede the slime pass, which reads the ice level. An entry on an empty cell is
    // dropped.
    for (const ValueCell& entry : ice) {
        classic::Ball* ball = ballAt(board, entry.row, entry.column);
        if (ball && ball->GetColor() >= 1 && ball->GetColor() <= 7)
            ball->SetIceLevel(entry.value);
    }
    for (const ValueCell& entry : shields) {
        if (classic::Ball* ball = ballAt(board, entry.row, entry.column))
            ball->SetShield(entry.value);
    }
    for (const ValueCell& entry : seeds) {
        classic::Ball* ball = ballAt(board, entry.row, entry.column);
        if (ball && ball->GetColor() >= 1 && ball->GetColor() <= 6)
            ball->SetSpreadingType(entry.value);
    }
    // The percentage sets attempts, not results: 80 placed at 10 percent give 8 draws, and a draw
    // that hits an unsuitable cell or the same ball again is spent. The initRows_ test also guards
    // the modulo.
    auto sprinkle = [&](int percent, bool slime) {
        const float count = static_cast<float>(placed) * static_cast<float>(percent) / 100.f;
        for (int attempt = 0; static_cast<float>(attempt) < count && initRows_ > 0; ++attempt) {
            classic::Ball* ball = board->GetRezedoAtIndex(std::rand() % initRows_, std::rand() % columns);
            if (!ball || ball->GetColor() < 1 || ball->GetColor() > 6)
                continue;
            // A ball with ice level 2 takes no slime. The second test on `slime` keeps such a ball
            // from getting snow in the slime pass.
            if (slime && ball->GetIceLevel() != 2)
                ball->SetIsSlime(true);
            else if (!slime)
                ball->SetIsSnow(true);
        }
    };
    sprinkle(slimePercent, true);
    sprinkle(snowPercent, false);

    const int rows = shared->GetRows();
    // Covers all rows in play, not just the init rows, because fixed cells may lie below them.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (classic::Ball* ball = board->GetRezedoAtIndex(r, c))
                ball->updateSprite();
        }
    }
    classic::TurnRezedoManager* countdowns = board->GetTurnRezedoManager();
    for (const ValueCell& entry : turnCells) {
        classic::Ball* ball = ballAt(board, entry.row, entry.column);
        if (ball && countdowns)
            countdowns->addTurnRezedo(ball, entry.value);
    }
}

void ClassicRandomLevelInitializer::SetNewRows(int rows, classic::BoardProtocol* board) {
    // Advanced before the early returns, so the pattern's position follows the rows pushed in even
    // when nothing is placed.
    newRowShift += rows;
    if (rows < 0 || fixedColors.empty())
        return;
    // Zero init rows would divide by zero in the modulo and leave the loop below without a step.
    if (initRows_ < 1) {
        ENG_LOGW("classic", "fixed colours without init rows have no pattern to repeat; none come back");
        return;
    }
    for (int base = 0; base <= rows; base += initRows_) {
        for (const auto& [colour, cells] : fixedColors) {
            if (colour == classic::CLASSIC_TRANSPARENT)
                continue;
            for (const Cell& cell : cells) {
                // The shift moves the pattern down and wraps it. With 5 init rows and 2 rows
                // pushed in for the first time, a cell from row 3 lands on (2 + 3) % 5 = 0 and is
                // placed; after the next 2 it gives 2, outside the new rows, and is skipped.
                const int row = (newRowShift + static_cast<int>(cell.first)) % initRows_ + base;
                // A fixed colour that has gone from the board is not brought back.
                if (row >= rows || board->GetTotalRezedos(colour) <= 0)
                    continue;
                if (classic::Ball* ball = board->GetRezedoAtIndex(row, static_cast<int>(cell.second))) {
                    ball->setNone();
                    ball->SetColor(colour);
                }
            }
        }
    }
}

void ClassicRandomLevelInitializer::RemoveFromDictionary(int colour, float fraction) {
    auto found = fixedColors.find(colour);
    if (found == fixedColors.end())
        return;
    // Rounds down, so short lists may lose nothing: a fraction of 0.25 takes 2 of 10 cells but 0
    // of 3.
    const int count = static_cast<int>(static_cast<float>(found->second.size()) * fraction);
    found->second = RemoveFromVector(found->second, count);
}

std::vector<ClassicRandomLevelInitializer::ValueCell> ClassicRandomLevelInitializer::RemoveFromVector(
    std::vector<ValueCell> list, int count) {
    return removeRandom(std::move(list), count);
}

std::vector<ClassicRandomLevelInitializer::Cell> ClassicRandomLevelInitializer::RemoveFromVector(
    std::vector<Cell> list, int count) {
    return removeRandom(std::move(list), count);
}

void ClassicRandomLevelInitializer::SetEditForEase(int percent) {
    const float f = static_cast<float>(percent) / 100.f;
    size_t cells = 0;
    for (const auto& entry : fixedColors) cells += entry.second.size();
    const classic::SharedMembers* shared = classic::SharedMembers::getInstance();
    // Either a two-colour share below 71 or enough fixed cells opens this step. With 10 columns
    // and 8 extra rows the threshold is 24, so 25 fixed cells pass.
    if (twoColorPercent < 71 || 0.3 * shared->columnsCount * shared->extraRows < static_cast<double>(cells)) {
        // The share goes up here, capped at 100: 60 eased by 20 becomes 80, and 95 eased by 10
        // becomes 100.
        twoColorPercent = std::min(twoColorPercent + percent, 100);
        for (int colour : {5, 2, 6, 1, 4, 3}) RemoveFromDictionary(colour, f);
    }
    for (int* value : {&slimePercent, &snowPercent}) {
        // Values outside 10 to 100 stay as they are. Eased by 20, a value of 30 becomes 10 and 15
        // becomes 0, never negative.
        if (*value >= 10 && *value <= 100)
            *value = *value < percent ? 0 : *value - percent;
    }
    for (int colour : {7, 8}) RemoveFromDictionary(colour, f);
    const int whole = static_cast<int>(f);
    turnCells = RemoveFromVector(turnCells, whole);
    ice = RemoveFromVector(ice, whole);
    seeds = RemoveFromVector(seeds, whole);
    RemoveFromDictionary(12, f);
}
