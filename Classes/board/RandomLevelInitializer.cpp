/*
 * Collects a level description cell by cell and then writes it onto a board. The recording methods
 * only append to lists or fill maps; no bubble is touched until SetLevel runs. SetLevel fills the
 * board with drawn colours and then lays the recorded features over it in a fixed order, where
 * later steps read or overwrite what earlier ones set. SetEditForEase thins the recorded lists and
 * shifts the percentages, so it has an effect only when called before SetLevel. Random choices
 * here use the global rand() sequence, so adding or moving a draw changes the ones that follow.
 */
#include "board/RandomLevelInitializer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/ColorPool.h"
#include "board/SharedMembers.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BallRopeManager.h"
#include "rules/DollsRezedoManager.h"
#include "rules/TurnRezedoManager.h"
#include "rules/UndoManager.h"

namespace {

using Cell = RandomLevelInitializer::Cell;
using ValuedCell = RandomLevelInitializer::ValuedCell;

// The row goes into x and the column into y, the reverse of the argument order. Read cells back
// through rowOf and colOf, so that this layout stays in one place.
Cell cellAt(int col, int row) {
    return Cell(static_cast<float>(row), static_cast<float>(col));
}
int rowOf(const Cell& cell) {
    return static_cast<int>(cell.x);
}
int colOf(const Cell& cell) {
    return static_cast<int>(cell.y);
}

// These overloads give applyList one way to reach the cell in each kind of list: plain cells,
// cells with a value, and pairs with the cell second.
const Cell& cellOf(const Cell& cell) {
    return cell;
}
const Cell& cellOf(const ValuedCell& entry) {
    return entry.cell;
}
template <typename T>
const Cell& cellOf(const std::pair<T, Cell>& entry) {
    return entry.second;
}

bool isPlayable(int colour) {
    return colour >= 1 && colour <= 6;
}

// Takes `count` random entries (rand() % remaining size each) out of `list`, fewer when it runs out.
template <typename T>
void removeRandomEntries(std::vector<T>& list, int count) {
    // The size is taken anew on every round because each erase shortens the list; the empty test
    // also keeps the modulo from dividing by zero.
    for (int i = 0; i < count && !list.empty(); ++i)
        list.erase(list.begin() + static_cast<long>(static_cast<size_t>(std::rand()) % list.size()));
}

int columns() {
    return puzzle::SharedMembers::getInstance()->columnsCount;
}

}  // namespace

RandomLevelInitializer::RandomLevelInitializer() {
    SetScorePerFall(10);
    SetScorePerPop(1);
    SetGravityPercent(0);
}

// --- Recording ---------------------------------------------------------------------------------

void RandomLevelInitializer::addColor(int colour) {
    // Stored zero-based, while the colours in colorMap_ and on the bubbles are one-based.
    colorList_.push_back(colour - 1);
}
void RandomLevelInitializer::setColorAt(int colour, int col, int row) {
    // Key 0 collects the cells that SetLevel leaves empty in its fill; the other keys are colours
    // to paint over the fill. Repeated calls for one cell are all kept.
    colorMap_[colour].push_back(cellAt(col, row));
}
void RandomLevelInitializer::setSecondaryColorAt(int colour, int col, int row) {
    secondaryColors_.push_back({colour, cellAt(col, row)});
}
void RandomLevelInitializer::setIceLevelAt(int level, int col, int row) {
    iceLevels_.push_back({level, cellAt(col, row)});
}
void RandomLevelInitializer::setTurnBaseAt(int count, int col, int row) {
    turnBases_.push_back({count, cellAt(col, row)});
}
void RandomLevelInitializer::setSpreadingSeed(int type, int col, int row) {
    spreadingSeeds_.push_back({type, cellAt(col, row)});
}
void RandomLevelInitializer::setShieldAt(int level, int col, int row) {
    armorLevels_.push_back({level, cellAt(col, row)});
}
void RandomLevelInitializer::setShieldAt(int col, int row) {
    setShieldAt(2, col, row);
}
void RandomLevelInitializer::setTurretAt(int radius, int col, int row) {
    turretRadii_.push_back({radius, cellAt(col, row)});
}
void RandomLevelInitializer::setSlimeBombAt(int radius, int col, int row) {
    slimeBombs_.push_back({radius, cellAt(col, row)});
}
void RandomLevelInitializer::setBinaryStoneAt(int state, int col, int row) {
    binaryStones_.push_back({state, cellAt(col, row)});
}
void RandomLevelInitializer::setRandomColorGroupAt(int group, int col, int row) {
    // Keyed by row first, then column. Unlike the lists, a second call for the same cell replaces
    // the first.
    randomGroups_[row][col] = group;
}
void RandomLevelInitializer::setAvatarAt(const std::string& frameName, int col, int row) {
    avatars_.emplace_back(frameName, cellAt(col, row));
}
void RandomLevelInitializer::setSlimeAt(int col, int row) {
    slime_.push_back(cellAt(col, row));
}
void RandomLevelInitializer::setWingedAt(int col, int row) {
    winged_.push_back(cellAt(col, row));
}
void RandomLevelInitializer::setSpreadingIceAt(int col, int row) {
    spreadingIce_.push_back(cellAt(col, row));
}
void RandomLevelInitializer::setCandyAt(int col, int row) {
    candy_.push_back(cellAt(col, row));
}
void RandomLevelInitializer::setRandomizerAt(int col, int row) {
    randomizers_.push_back(cellAt(col, row));
}
void RandomLevelInitializer::setBombAt(int col, int row) {
    bombs_.push_back(cellAt(col, row));
}
void RandomLevelInitializer::setColoringBombAt(int col, int row) {
    coloringBombs_.push_back(cellAt(col, row));
}
void RandomLevelInitializer::setTransparentAt(int col, int row) {
    transparent_.push_back(cellAt(col, row));
}
void RandomLevelInitializer::setHintAt(int col, int row) {
    hints_.push_back(cellAt(col, row));
}
void RandomLevelInitializer::setDiscoAt(int col, int row) {
    discos_.push_back(cellAt(col, row));
}
void RandomLevelInitializer::addRope(int rowA, int colA, int rowB, int colB) {
    // Ropes take the row before the column, unlike the other recording methods.
    ropes_.push_back({rowA, colA, rowB, colB});
}

// --- Building ------------------------------------------------------------------------------------

int RandomLevelInitializer::fillEntry(int row, int col) {
    // Returns a zero-based colour. Cells of one random group share a colour: the first of them to
    // be filled draws it and stores it in groupColors_, and the rest find it there. A cell without
    // a group gets its own draw.
    auto groupRow = randomGroups_.find(row);
    if (groupRow != randomGroups_.end()) {
        auto group = groupRow->second.find(col);
        if (group != groupRow->second.end()) {
            auto drawn = groupColors_.find(group->second);
            if (drawn == groupColors_.end())
                drawn =
                    groupColors_.emplace(group->second, puzzle::ColorPool::DrawColor(colorList_) - 1).first;
            return drawn->second;
        }
    }
    return puzzle::ColorPool::DrawColor(colorList_) - 1;
}

// Picks random positions and applies the change to the bubbles found there. The percentage sets
// the number of tries, not of changed bubbles: a try is spent even if it hits an empty cell, a
// cell hit before, or a bubble that `apply` turns down. `count` must be the number of filled
// cells; when that is above 0, the column count used in the modulo is above 0 too.
template <typename Apply>
void RandomLevelInitializer::randomAttempts(puzzle::BoardProtocol* board, int count, int percent,
                                            Apply apply) {
    const double share = static_cast<double>(count) * percent / 100.0;
    if (share <= 0 || rowCount <= 0)
        return;
    // Rounded up, so that a small share still gives a try: 57 bubbles at 10 percent make 5.7,
    // hence 6 tries.
    const int attempts = static_cast<int>(std::ceil(share));
    for (int i = 0; i < attempts; ++i) {
        const int row = std::rand() % rowCount;
        const int col = std::rand() % columns();
        if (puzzle::Ball* ball = board->GetRezedoAtIndex(row, col))
            apply(ball);
    }
}

// Runs `apply` for each listed cell that has a bubble and passes over the others. The element flag
// depends on the list alone: it is raised for a non-empty list even if no bubble is found. A
// negative `element` raises none.
template <typename List, typename Apply>
void RandomLevelInitializer::applyList(puzzle::BoardProtocol* board, const List& list, int element,
                                       Apply apply) {
    if (!list.empty() && element >= 0)
        hasElement[static_cast<size_t>(element)] = true;
    for (const auto& entry : list) {
        const Cell& cell = cellOf(entry);
        if (puzzle::Ball* ball = board->GetRezedoAtIndex(rowOf(cell), colOf(cell)))
            apply(ball, entry);
    }
}

// Builds the board from the recorded data, or hands it to the undo manager. The order of the steps
// is part of the result, because several of them test the colour, ice or armour left by an earlier
// step, and others clear states set before them.
void RandomLevelInitializer::SetLevel(puzzle::BoardProtocol* board) {
    using puzzle::Ball;
    SetArrayToZeros(board);
    puzzle::UndoManager* undo = puzzle::UndoManager::getInstance();
    // On an undo the manager sets up the board instead, and the return comes before the move limit
    // and the element flags are touched.
    if (undo->GetUndoBool()) {
        undo->SetLevelUsingUndoLogic(board);
        return;
    }
    undo->SetMaxMoves(moveCount);
    // The steps below only ever raise flags, so without this a second build would keep those of
    // the first.
    hasElement.fill(false);
    constexpr int kNoFlag = -1;

    // 4. Fill.
    const std::vector<Cell>* emptyCells = nullptr;
    // Points into colorMap_, which therefore must not be changed while the fill is running.
    if (auto it = colorMap_.find(0); it != colorMap_.end())
        emptyCells = &it->second;
    auto listedEmpty = [emptyCells](int row, int col) {
        return emptyCells &&
               std::any_of(emptyCells->begin(), emptyCells->end(),
                           [row, col](const Cell& cell) { return rowOf(cell) == row && colOf(cell) == col; });
    };
    int filled = 0;
    for (int row = 0; row < rowCount; ++row) {
        for (int col = 0; col < columns(); ++col) {
            if (listedEmpty(row, col))
                continue;
            // The third argument asks for the bubble to be created when missing; the later lookups
            // without it only find existing ones.
            Ball* ball = board->GetRezedoAtIndex(row, col, true);
            if (!ball)
                continue;
            // fillEntry is zero-based and bubble colours start at 1, hence the addition.
            ball->SetColor(fillEntry(row, col) + 1);
            ball->SetSecondaryColor(0);
            // Counts the bubbles really placed; the half-colour, slime and spreading-ice
            // percentages are taken from this number.
            ++filled;
        }
    }

    // 5. Half colours.
    if (colorList_.size() >= 2) {
        // The size test before this matters: with one colour in the list, the redraw loop below
        // could draw the bubble's own colour forever.
        randomAttempts(board, filled, halfColorPercent, [this](Ball* ball) {
            // A bubble that already got its second colour from an earlier try is left as it is.
            if (ball->GetSecondaryColor() != 0 || ball->GetColor() < 1)
                return;
            int colour = ball->GetColor();
            while (colour == ball->GetColor()) colour = puzzle::ColorPool::DrawColor(colorList_);
            ball->SetSecondaryColor(colour);
        });
    }

    // 6. Explicit colours; the flags only for bubbles found.
    for (const auto& entry : colorMap_) {
        // Named, not a structured binding: clang 14 cannot capture a binding in the lambda below.
        const int colour = entry.first;
        const auto& cells = entry.second;
        // Key 0 lists the empty cells, which the fill has already dealt with.
        if (colour <= 0)
            continue;
        const int element = colour == 7    ? ELEMENT_STONE
                            : colour == 12 ? ELEMENT_BLACK_HOLE
                            : colour == 9  ? ELEMENT_DIAMOND
                                           : kNoFlag;
        // kNoFlag is passed so that applyList raises nothing for the list as a whole. The
        // secondary colour is cleared because the half-colour step may have given this bubble one.
        applyList(board, cells, kNoFlag, [&, colour = colour](Ball* ball, const Cell&) {
            ball->SetColor(colour);
            ball->SetSecondaryColor(0);
            if (element != kNoFlag)
                hasElement[static_cast<size_t>(element)] = true;
        });
    }
    // 7. Secondary colours.
    applyList(board, secondaryColors_, kNoFlag,
              [](Ball* ball, const ValuedCell& e) { ball->SetSecondaryColor(e.value); });
    // 8. Clouds, created when missing.
    if (!transparent_.empty())
        hasElement[ELEMENT_CLOUD] = true;
    for (const Cell& cell : transparent_) {
        // This can put a bubble into a cell that the fill left empty. It is not added to `filled`,
        // so the random shares below do not grow with it.
        Ball* ball = board->GetRezedoAtIndex(rowOf(cell), colOf(cell), true);
        if (!ball)
            continue;
        ball->SetIsCloud(true);
        ball->SetIsSlime(false);
        ball->SetIsSnow(false);
        ball->SetIsCandy(false);
        ball->SetSecondaryColor(0);
    }
    // 9. Avatars, on transparent bubbles only.
    applyList(board, avatars_, kNoFlag, [](Ball* ball, const std::pair<std::string, Cell>& e) {
        // Colour 10 can come from the explicit colours, so this step has to follow them.
        if (ball->GetColor() == 10)
            ball->SetAvatarFrameName(e.first);
    });
    // 10. Ice.
    applyList(board, iceLevels_, ELEMENT_CHAINS, [](Ball* ball, const ValuedCell& e) {
        // A wider range than isPlayable: colours 7 and 8 can carry ice too, but not seeds.
        if (ball->GetColor() >= 1 && ball->GetColor() <= 8)
            ball->SetIceLevel(e.value);
    });
    // 12. Spreading seeds.
    applyList(board, spreadingSeeds_, ELEMENT_WATER, [](Ball* ball, const ValuedCell& e) {
        if (isPlayable(ball->GetColor()))
            ball->SetSpreadingType(e.value);
    });
    // 13. Armour.
    applyList(board, armorLevels_, ELEMENT_SHIELD, [board](Ball* ball, const ValuedCell& e) {
        // The level is set on any bubble, but only colours 1 to 6 are registered with the manager,
        // which the countdown step asks later.
        ball->SetArmorLevel(e.value);
        if (isPlayable(ball->GetColor()))
            if (puzzle::ArmorRezedoManager* armour = board->GetArmorRezedoManager())
                armour->addArmorRezedo(ball, e.value);
    });
    // 14, 15. Random, then listed slime.
    if (static_cast<double>(filled) * slimePercent / 100.0 > 0)
        hasElement[ELEMENT_SLIME] = true;
    // Needs the ice levels to be set already, as bubbles with ice level 2 are passed over. The
    // listed slime after it makes no such test.
    randomAttempts(board, filled, slimePercent, [](Ball* ball) {
        if (ball->GetIceLevel() != 2 && isPlayable(ball->GetColor()))
            ball->SetIsSlime(true);
    });
    applyList(board, slime_, ELEMENT_SLIME, [](Ball* ball, const Cell&) { ball->SetIsSlime(true); });
    // 16, 17. Random, then listed spreading ice.
    if (static_cast<double>(filled) * spreadingIcePercent / 100.0 > 0)
        hasElement[ELEMENT_ICE] = true;
    // Unlike random slime, this ignores the ice level, and a bubble may end up with both slime and
    // snow.
    randomAttempts(board, filled, spreadingIcePercent, [](Ball* ball) {
        if (isPlayable(ball->GetColor()))
            ball->SetIsSnow(true);
    });
    applyList(board, spreadingIce_, ELEMENT_ICE, [](Ball* ball, const Cell&) { ball->SetIsSnow(true); });
    // 18. Colour randomisers, bombs, colouring bombs: diamonds with their special state.
    auto makeSpecial = [](Ball* ball) {
        // Shared with the slime bombs further down. It runs after the random steps so that their
        // slime, snow and half colours are removed again. ELEMENT_DIAMOND is not raised for these
        // bubbles; each list raises its own flag.
        ball->SetColor(9);
        ball->SetIsSlime(false);
        ball->SetIsSnow(false);
        ball->SetSecondaryColor(0);
    };
    applyList(board, randomizers_, ELEMENT_RANDOM_MINE, [&](Ball* ball, const Cell&) {
        ball->SetIsColorRandomizer(true);
        makeSpecial(ball);
    });
    applyList(board, bombs_, ELEMENT_BOMB_REZEDO, [&](Ball* ball, const Cell&) {
        ball->SetIsMiniBomb(true);
        makeSpecial(ball);
    });
    applyList(board, coloringBombs_, ELEMENT_PAINT_REZEDO, [&](Ball* ball, const Cell&) {
        ball->SetIsColoringBomb(true);
        makeSpecial(ball);
    });
    // 19. Candy.
    applyList(board, candy_, ELEMENT_FIRE_REZEDO, [](Ball* ball, const Cell&) { ball->SetIsCandy(true); });
    // 20. Ropes between two bubbles that exist.
    if (puzzle::BallRopeManager* ropes = board->GetRopeManager()) {
        for (const Rope& rope : ropes_) {
            Ball* a = board->GetRezedoAtIndex(rope.rowA, rope.colA);
            Ball* b = board->GetRezedoAtIndex(rope.rowB, rope.colB);
            // A rope with a missing end is dropped, and ropes raise no element flag.
            if (a && b)
                ropes->addRope(a, b);
        }
    }
    // 21. Dolls: no level source lists any, so the manager is only cleared.
    if (puzzle::DollsRezedoManager* dolls = board->GetDollsRezedoManager())
        dolls->clear();
    // 22. Turrets.
    applyList(board, turretRadii_, ELEMENT_LASER, [](Ball* ball, const ValuedCell& e) {
        // A turret strips what earlier steps put on the bubble, so it must stay behind the ice,
        // slime, snow and candy steps. Flags those steps raised stay set, and armour is left
        // alone.
        ball->SetSecondaryColor(0);
        ball->SetIsSlime(false);
        ball->SetIceLevel(0);
        ball->SetIsSnow(false);
        ball->SetIsCandy(false);
        ball->SetTurretRadius(e.value);
    });
    // 23. Winged.
    applyList(board, winged_, ELEMENT_WING, [](Ball* ball, const Cell&) { ball->SetIsGravity(true); });
    // 24. Countdowns; armour adds one turn.
    applyList(board, turnBases_, ELEMENT_SNOW, [board](Ball* ball, const ValuedCell& e) {
        puzzle::ArmorRezedoManager* armour = board->GetArmorRezedoManager();
        // Relies on the armour step having filled the manager: a count of 5 becomes 6 on a
        // registered armoured bubble and stays 5 otherwise. Bubble and turn manager get the same
        // number.
        const int counter = e.value + (armour && armour->GetArmor(ball) != 0 ? 1 : 0);
        ball->SetTurnRezedoCounter(counter);
        if (puzzle::TurnRezedoManager* turns = board->GetTurnRezedoManager())
            turns->addTurnRezedo(ball, counter);
    });
    // 25. Slime bombs.
    applyList(board, slimeBombs_, ELEMENT_SLIME_BOMB, [&](Ball* ball, const ValuedCell& e) {
        // makeSpecial gives this bubble colour 9 as well, whatever the earlier steps had painted.
        ball->SetIsSlimeBomb(true);
        ball->SetSlimeBombRadius(e.value);
        makeSpecial(ball);
    });
    // 26. Binary stones.
    applyList(board, binaryStones_, ELEMENT_BINARY_STONE,
              [](Ball* ball, const ValuedCell& e) { ball->SetBinaryStone(e.value); });
    // 27. Discos.
    applyList(board, discos_, ELEMENT_DISCO_REZEDO, [board](Ball* ball, const Cell&) {
        // The disco colour is chosen from the bubble's present colour, so this must follow every
        // step that can still change it, the slime bombs being the last.
        ball->SetDiscoColor(board->GetRandomColorForDisco(ball->GetColor()));
    });
    // 28. Hints.
    applyList(board, hints_, kNoFlag, [](Ball* ball, const Cell&) { ball->SetIsHint(true); });
    // 29. Every bubble shows its states.
    for (auto& [row, cells] : board->GetRezedos())
        for (auto& [col, ball] : cells)
            if (ball)
                ball->updateSprite();
}

// --- Easing --------------------------------------------------------------------------------------

void RandomLevelInitializer::RemoveFromDictionary(int colour, float fraction) {
    auto it = colorMap_.find(colour);
    if (it == colorMap_.end())
        return;
    // The product is cut down to a whole number: at 0.15, 7 cells lose one (1.05) and 6 cells lose
    // none (0.9). A cell taken off a colour's list keeps the colour that the fill draws for it.
    removeRandomEntries(it->second, static_cast<int>(static_cast<float>(it->second.size()) * fraction));
}

void RandomLevelInitializer::SetEditForEase(int ease) {
    size_t total = 0;
    // Counts the cells under every key, including the empty ones under 0.
    for (const auto& [colour, cells] : colorMap_) total += cells.size();
    const float fraction = static_cast<float>(ease) / 100.f;
    const puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();

    // Half colours are raised while they are below 71 percent, or when many cells are listed: with
    // 11 columns and 10 visible rows the limit is about 33, so 40 listed cells pass.
    if (halfColorPercent < 71 ||
        0.3 * members->columnsCount * members->visibleRows < static_cast<double>(total)) {
        halfColorPercent = std::min(halfColorPercent + ease, 100);
        // The sequence of colours decides which rand() values each list uses.
        for (int colour : {6, 5, 4, 1, 2, 3}) RemoveFromDictionary(colour, fraction);
    }
    // Shares from 1 to 9 are left as they are. An ease of 15 turns 40 into 25, and 10 into 0
    // rather than -5.
    if (slimePercent >= 10 && slimePercent <= 100)
        slimePercent = std::max(slimePercent - ease, 0);
    if (spreadingIcePercent >= 10 && spreadingIcePercent <= 100)
        spreadingIcePercent = std::max(spreadingIcePercent - ease, 0);
    // Stones and diamonds are thinned whatever the test on half colours gave, as are the black
    // holes at the end.
    RemoveFromDictionary(7, fraction);
    RemoveFromDictionary(9, fraction);
    const int entries = static_cast<int>(fraction);
    removeRandomEntries(turnBases_, entries);
    removeRandomEntries(iceLevels_, entries);
    removeRandomEntries(spreadingSeeds_, entries);
    RemoveFromDictionary(12, fraction);
}
