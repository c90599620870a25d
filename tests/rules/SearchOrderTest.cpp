/*
 * Checks the match search and the drop of ArcadeRezedosMode against slower reference versions on
 * 40 seeded random boards. Both match searches fill the same inherited match list, so each clears
 * it first and returns a copy. For the match the order of the list counts as well as its content;
 * for the drop the test compares the number of fallen bubbles and the colours left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/Ball.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/support/TestBoardFixture.h"
#include "rules/support/TestLevelScene.h"

namespace {

using puzzle::Ball;

// The mode with its match list open to the test, so a search can start over on the same board.
class OpenMode : public puzzle::ArcadeRezedosMode {
public:
    using ArcadeRezedosMode::ArcadeRezedosMode;
    // Returned by reference so that a test can clear it: the searches append to the list, and
    // bubbles left from an earlier search would distort the next one.
    std::vector<Ball*>& matchList() { return matchList_; }
};

// The searches against the rules written out plainly: a queue of every neighbour of every cell
// that passes RemoveCalcPrivate, and a walk from row 0 over every coloured neighbour. Seeded
// boards with holes, stones, multicolour and slime bubbles; the lists must agree in order.
class SearchOrderTest : public TestBoardFixture {
protected:
    // The raw generator output is reduced with % and not through a standard distribution, whose
    // results may differ between libraries, so a seed gives the same draws everywhere.
    void buildRandom(unsigned seed) {
        std::mt19937 random(seed);
        std::vector<std::string> rows;
        for (int r = 0; r < 12; ++r) {
            std::string line;
            for (int c = 0; c < 11; ++c) {
                // Of 20 draws, 0 to 2 leave a hole, 3 is a stone and 4 a multicolour bubble. The
                // other 15 are shared evenly by colours 1 to 3: 5 gives 3, 6 gives 1, 7 gives 2.
                const int draw = static_cast<int>(random() % 20);
                line += draw < 3 ? "." : draw == 3 ? "7" : draw == 4 ? "8" : std::to_string(1 + draw % 3);
                line += " ";
            }
            rows.push_back(line);
        }
        scene().BuildBoard(rows, 50);
        // States changed once the bubbles are placed: the searches read them as the grid keeps them.
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 11; ++c) {
                Ball* ball = scene().GetRezedoAtIndex(r, c);
                if (!ball)
                    continue;
                // Of 24 draws, four make slime, one each sets a shield, a binary stone, a
                // secondary colour or a new colour, and the other 16 leave the bubble as it is.
                const unsigned draw = random() % 24;
                if (draw < 4)
                    ball->SetIsSlime(true);
                else if (draw == 4)
                    ball->SetShield(1);
                else if (draw == 5)
                    ball->SetBinaryStone(2);
                else if (draw == 6)
                    ball->SetSecondaryColor(1 + static_cast<int>(random() % 3));
                else if (draw == 7)
                    ball->SetColor(1 + static_cast<int>(random() % 3));
            }
        }
        // The release below gives up the reference that came with new, so mode_ holds the mode and
        // lets it go when the next seed replaces it.
        mode_.reset(new OpenMode(&scene(), &scene(), &scene().Level(), true));
        mode_->release();
    }

    // The queue may hold a cell many times, since each accepted cell adds all its neighbours, even
    // those already listed. It runs empty only because RemoveCalcPrivate turns down a cell that is
    // already in the match list.
    std::vector<Ball*> plainMatch(int row, int col, int colour, bool expandFirst) {
        mode_->matchList().clear();
        std::deque<puzzle::BaseRezedosMode::SRemoveCalc> queue{{row, col, true, false}};
        bool first = true;
        while (!queue.empty()) {
            const auto cell = queue.front();
            queue.pop_front();
            // This call must stay left of the ||, because it also adds the bubble to the match
            // list. With the order swapped, expandFirst would skip it for the starting cell.
            if (mode_->RemoveCalcPrivate(cell.row, cell.col, colour, cell.acceptAny, cell.parentAcceptAny,
                                         true, -1) ||
                (first && expandFirst)) {
                // Only the start has acceptAny set, so only its direct neighbours get a true
                // parentAcceptAny. The order of GetNeighbourIndices decides the order of the match
                // list.
                for (const auto& [r, c] : puzzle::BaseRezedosMode::GetNeighbourIndices(cell.row, cell.col))
                    queue.push_back({r, c, false, cell.acceptAny});
            }
            first = false;
        }
        return mode_->matchList();
    }

    std::vector<Ball*> searchedMatch(int row, int col, int colour, bool expandFirst) {
        mode_->matchList().clear();
        mode_->RemoveCalc(row, col, colour, true, expandFirst, true, false, -1);
        return mode_->matchList();
    }

    // Every coloured bubble that no coloured path joins to row 0, in row-major order.
    std::vector<Ball*> plainDrop() {
        // Marks the cells joined to row 0. A stack will do here, as the order of the walk does not
        // affect which cells end up marked.
        std::vector<std::vector<bool>> held(12, std::vector<bool>(11, false));
        std::vector<std::pair<int, int>> stack;
        for (int c = 0; c < 11; ++c) stack.emplace_back(0, c);
        while (!stack.empty()) {
            const auto [r, c] = stack.back();
            stack.pop_back();
            const Ball* ball = scene().GetRezedoAtIndex(r, c);
            if (!ball || ball->GetColor() == puzzle::COLOR_NONE || held[r][c])
                continue;
            held[r][c] = true;
            for (const auto& next : puzzle::BaseRezedosMode::GetNeighbourIndices(r, c)) {
                // Neighbour lists can name cells outside the board, and held has room for 12 rows
                // of 11 only.
                if (next.first >= 0 && next.first < 12 && next.second >= 0 && next.second < 11)
                    stack.push_back(next);
            }
        }
        std::vector<Ball*> falling;
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 11; ++c) {
                Ball* ball = scene().GetRezedoAtIndex(r, c);
                if (ball && ball->GetColor() != puzzle::COLOR_NONE && !held[r][c])
                    falling.push_back(ball);
            }
        }
        return falling;
    }

    eng::RefPtr<OpenMode> mode_;
};

TEST_F(SearchOrderTest, TheMatchListsWhatThePlainQueueListsInItsOrder) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        buildRandom(seed);
        for (int row = 0; row < 12; row += 3) {
            for (int col = 0; col < 11; col += 2) {
                // Varies the colour with the start: (3, 2) searches for 1 + 5 % 3 = 3. The bubble
                // there may have another colour, which the search must handle too.
                const int colour = 1 + (row + col) % 3;
                for (bool expandFirst : {false, true}) {
                    // The two calls may be evaluated in either order; since each clears the shared
                    // list and returns its own copy, the result is the same.
                    EXPECT_EQ(searchedMatch(row, col, colour, expandFirst),
                              plainMatch(row, col, colour, expandFirst))
                        << "seed " << seed << " from (" << row << ", " << col << ")";
                }
            }
        }
    }
}

TEST_F(SearchOrderTest, TheDropTakesEveryColouredBubbleCutOffFromTheTop) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        buildRandom(seed);
        // Empty a band so that parts of the board come loose.
        for (int c = 0; c < 11; ++c) {
            // Row 4 keeps at most one bubble, in column seed % 11: seed 13 spares column 2. What
            // lies below can then hang from that one bubble alone.
            Ball* ball = scene().GetRezedoAtIndex(4, c);
            if (ball && c != static_cast<int>(seed % 11))
                ball->setNone();
        }
        // Must be worked out before RemoveAdditional, which takes the colour from the bubbles that
        // fall.
        const std::vector<Ball*> expected = plainDrop();
        // Keeps each remaining bubble with its colour, so that the test also notices a drop that
        // takes or recolours too much.
        std::vector<std::pair<Ball*, int>> staying;
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 11; ++c) {
                Ball* ball = scene().GetRezedoAtIndex(r, c);
                if (ball && std::find(expected.begin(), expected.end(), ball) == expected.end())
                    staying.emplace_back(ball, ball->GetColor());
            }
        }
        mode_->RemoveAdditional(-1);
        EXPECT_EQ(mode_->GetFallingCount(), static_cast<int>(expected.size())) << "seed " << seed;
        for (const Ball* ball : expected) EXPECT_EQ(ball->GetColor(), puzzle::COLOR_NONE) << "seed " << seed;
        for (const auto& [ball, colour] : staying) EXPECT_EQ(ball->GetColor(), colour) << "seed " << seed;
    }
}

}  // namespace
