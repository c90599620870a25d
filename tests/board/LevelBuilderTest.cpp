/*
 * Builds levels on a test board and checks the bubbles, scores, flags and random draws that
 * result. A level is described as a header and a flat list of cells, passed through a level-set
 * file by throughFile, wrapped in a BinaryLevelInitializer and placed by build with a fixed rand()
 * seed. The easing tests skip the file and record their level directly in EaseLevel. Cells run row
 * by row, eleven to a row, so cell i sits at row i / 11 and column i % 11. rand() is shared by the
 * whole process, so the order of seeding, building and drawing matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/BallFixture.h"
#include "board/BinaryLevelInitializer.h"
#include "board/LevelCell.h"
#include "board/LevelSetReader.h"
#include "board/SharedMembers.h"
#include "levelset/LevelSetWriter.h"
#include "rules/ArmorRezedoManager.h"

namespace {

using puzzle::Ball;

// Sets the type alone; the other fields keep LevelCell's defaults, so a test turns on just the
// modifiers it names.
LevelCell cellOf(int type) {
    LevelCell cell;
    cell.type = type;
    return cell;
}

// A level with `header` and `cells`, stored as a level-set file and read back as the game reads
// it.
level_class throughFile(const schema_level& header, const std::vector<LevelCell>& cells) {
    level_class level;
    level.header = header;
    // Cells travel as packed words, so a field lost in packing or reading shows up as a wrong
    // bubble in the tests.
    for (const LevelCell& cell : cells) level.cells.push_back(cell.toWord());
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = levelset::LevelSetWriter::write("TEST", {level}, error);
    EXPECT_TRUE(bytes) << error;
    LevelSetReader::Result read = LevelSetReader::read(*bytes);
    EXPECT_TRUE(read.problems.empty());
    // at(0) throws when the reader returns no level, instead of handing an empty one to the test.
    return read.levels.at(0);
}

// Colour c sets bit c - 1, so {1, 3, 4, 6} gives 1 + 4 + 8 + 32 = 45. Colours must lie in 1 to 8:
// the mask has eight bits, and colour 0 would shift by a negative count. An empty list sets no
// bit.
schema_level headerWithColors(std::initializer_list<int> colours) {
    schema_level header;
    for (int colour : colours) header.colorMask |= static_cast<uint8_t>(1u << (colour - 1));
    return header;
}

// Keeps each board of a test alive until the test ends, so the references from build and the Ball
// pointers read through them can be compared after a later build.
class LevelBuilderTest : public BallFixture {
protected:
    // Builds `level` on a fresh board with rand() seeded by `seed`.
    TestBoard& build(RandomLevelInitializer& level, unsigned seed = 7) {
        boards_.push_back(std::make_unique<TestBoard>());
        TestBoard& board = *boards_.back();
        board.installManagers();
        // Seeding comes directly before SetLevel, so the first value goes to the level and not to
        // the setup of the board. The tests that predict draws depend on this.
        std::srand(seed);
        level.SetLevel(&board);
        return board;
    }
    // Takes the row first, while the setters used in EaseLevel take the column before the row. The
    // result is null where a fresh board got no bubble.
    static Ball* at(TestBoard& board, int row, int col) { return board.GetRezedoAtIndex(row, col); }

    // Held by pointer so that a second build can grow the vector without moving the first board,
    // to which the test may still hold a reference.
    std::vector<std::unique_ptr<TestBoard>> boards_;
};

// Two rows and three cells of a third one, with one element of each kind a level file can hold.
level_class elementsLevel() {
    schema_level header = headerWithColors({1, 2});
    header.kind = 1;
    header.moves = 20;
    header.star1 = 100;
    header.star2 = 200;
    header.star3 = 300;
    header.firstCannonColor = 2;
    // 25 cells are two full rows of 11 and 3 more. Cells not changed below stay plain colour 1; 22
    // to 24 are there to make the third row incomplete.
    std::vector<LevelCell> cells(25, cellOf(1));
    cells[0] = cellOf(7);                           // stone
    cells[1].secondColor = 2;                       // dark blue with a pink half
    cells[2] = cellOf(0);                           // empty
    cells[3] = cellOf(31), cells[3].winged = true;  // winged bubble of a level colour
    // Group n is stored as type 16 + n, and the cells of one group share one drawn colour.
    cells[4] = cellOf(17), cells[5] = cellOf(17);   // random-colour group 1
    cells[6] = cellOf(3), cells[6].ice = 2, cells[6].countdown = 3, cells[6].shield = 1;
    cells[7] = cellOf(14);                      // bomb (seismic bubble)
    cells[8] = cellOf(0), cells[8].shield = 2;  // armour on an empty cell
    cells[9] = cellOf(13);                      // cloud
    cells[10] = cellOf(28);                     // slime bomb, radius 3
    cells[11] = cellOf(2), cells[11].turret = 2, cells[11].slime = true;
    cells[12].binaryStone = 3;  // stored 3 means off
    cells[13] = cellOf(12);     // black hole
    cells[14] = cellOf(9);      // diamond
    cells[15].water = true;
    cells[16] = cellOf(2), cells[16].fire = true;
    cells[17].snow = true;
    cells[18] = cellOf(15);  // colouring bomb
    cells[19] = cellOf(16);  // colour randomiser
    cells[20] = cellOf(2);
    cells[21].countdown = 5;
    return throughFile(header, cells);
}

// Checks the numbers before anything is built. Star scores are stored in tens, so 100 reads back
// as 1000. The colour list counts from zero, so colours 1 and 2 become {0, 1}, while the cannon
// colour keeps its stored 2.
TEST_F(LevelBuilderTest, ALevelRecordBecomesItsNumbers) {
    BinaryLevelInitializer level(elementsLevel());
    EXPECT_EQ(level.limitKind, 0);
    EXPECT_EQ(level.goalKind, 4);
    EXPECT_EQ(level.moveCount, 20);
    EXPECT_EQ(level.rowCount, 2);  // 25 cells: the third row is incomplete
    EXPECT_EQ(level.GetStar1Score(), 1000);
    EXPECT_EQ(level.GetStar3Score(), 3000);
    EXPECT_EQ(level.GetScorePerPop(), 10);
    EXPECT_EQ(level.GetScorePerFall(), 100);
    EXPECT_EQ(level.firstCannonColor, 2);
    EXPECT_EQ(level.secondCannonColor, 0);
    EXPECT_EQ(level.GetColorList(), (std::vector<int>{0, 1}));
    EXPECT_EQ(level.GetActiveBoosts(), (std::vector<Name>{NAME_FIREBALL, NAME_BOMB}));

    // The setters take the file's units: ten points each.
    level.SetScorePerPop(3);
    level.SetGravityPercent(40);
    EXPECT_EQ(level.GetScorePerPop(), 30);
    EXPECT_EQ(level.GetGravityPercent(), 0);
}

// Positions follow from the indices in elementsLevel: cell 11, the turret, is row 1 column 0, and
// cell 21 is row 1 column 10. Moving or adding a cell there means changing the position here and,
// for a new kind, the list of placed elements.
TEST_F(LevelBuilderTest, EveryElementIsPlacedWithItsStateAndFlag) {
    BinaryLevelInitializer level(elementsLevel());
    TestBoard& board = build(level);

    EXPECT_EQ(at(board, 0, 2), nullptr);
    EXPECT_EQ(at(board, 0, 8), nullptr);  // armour bits on an empty cell place nothing
    EXPECT_EQ(at(board, 2, 0), nullptr);  // the incomplete third row gets no bubble
    EXPECT_EQ(at(board, 0, 0)->GetColor(), puzzle::COLOR_STONE);
    EXPECT_EQ(at(board, 0, 1)->GetColor(), 1);
    EXPECT_EQ(at(board, 0, 1)->GetSecondaryColor(), 2);
    // Type 31 leaves the colour to the draw, so either of the level's two colours is right.
    const int winged = at(board, 0, 3)->GetColor();
    EXPECT_TRUE(winged == 1 || winged == 2) << winged;
    EXPECT_TRUE(at(board, 0, 3)->GetIsGravity());
    EXPECT_EQ(at(board, 0, 4)->GetColor(), at(board, 0, 5)->GetColor());

    Ball* armoured = at(board, 0, 6);
    EXPECT_EQ(armoured->GetColor(), 3);
    EXPECT_EQ(armoured->GetIceLevel(), 2);
    EXPECT_EQ(armoured->GetArmorLevel(), 1);
    EXPECT_EQ(board.GetArmorRezedoManager()->GetArmor(armoured), 1);
    EXPECT_EQ(armoured->GetTurnRezedoCounter(), 4);  // 3 turns, one more for the armour
    // Without a shield the counter equals the stored 5, which shows that the extra turn above
    // belongs to the armour.
    EXPECT_EQ(at(board, 1, 10)->GetTurnRezedoCounter(), 5);

    EXPECT_TRUE(at(board, 0, 7)->GetIsMiniBomb());
    EXPECT_EQ(at(board, 0, 7)->GetColor(), puzzle::COLOR_DIAMOND);
    EXPECT_TRUE(at(board, 0, 9)->GetIsCloud());
    EXPECT_EQ(at(board, 0, 9)->GetColor(), puzzle::COLOR_CLOUD);
    EXPECT_TRUE(at(board, 0, 10)->GetIsSlimeBomb());
    EXPECT_EQ(at(board, 0, 10)->GetSlimeBombRadius(), 3);
    EXPECT_EQ(at(board, 0, 10)->GetColor(), puzzle::COLOR_DIAMOND);

    Ball* turret = at(board, 1, 0);
    EXPECT_EQ(turret->GetColor(), 2);
    EXPECT_EQ(turret->GetTurretRadius(), 2);
    EXPECT_FALSE(turret->GetIsSlime());  // a turret sheds its slime
    EXPECT_EQ(at(board, 1, 1)->GetBinaryStone(), 2);
    EXPECT_EQ(at(board, 1, 2)->GetColor(), puzzle::COLOR_BLACK_HOLE);
    EXPECT_EQ(at(board, 1, 3)->GetColor(), puzzle::COLOR_DIAMOND);
    EXPECT_EQ(at(board, 1, 4)->GetSpreadingType(), 1);
    EXPECT_TRUE(at(board, 1, 5)->GetIsCandy());
    EXPECT_TRUE(at(board, 1, 6)->GetIsSnow());
    EXPECT_TRUE(at(board, 1, 7)->GetIsColoringBomb());
    EXPECT_TRUE(at(board, 1, 8)->GetIsColorRandomizer());
    EXPECT_EQ(at(board, 1, 8)->GetColor(), puzzle::COLOR_DIAMOND);

    // The board's lists follow the states.
    EXPECT_EQ(board.GetTurretRezedos(), std::vector<Ball*>{turret});
    EXPECT_EQ(board.GetCloudRezedos(), std::vector<Ball*>{at(board, 0, 9)});

    // ELEMENT_SLIME is expected although the one cell that stores slime is the turret, whose
    // bubble ends up without it. The flag therefore does not follow the finished bubble.
    const std::vector<int> placed = {
        ELEMENT_STONE,       ELEMENT_CHAINS,      ELEMENT_SLIME,       ELEMENT_DIAMOND, ELEMENT_WATER,
        ELEMENT_ICE,         ELEMENT_SNOW,        ELEMENT_BLACK_HOLE,  ELEMENT_CLOUD,   ELEMENT_PAINT_REZEDO,
        ELEMENT_RANDOM_MINE, ELEMENT_BOMB_REZEDO, ELEMENT_SHIELD,      ELEMENT_WING,    ELEMENT_FIRE_REZEDO,
        ELEMENT_LASER,       ELEMENT_SLIME_BOMB,  ELEMENT_BINARY_STONE};
    // Goes through every element, so a flag that is set without its element fails too.
    for (int element = 0; element < ELEMENT_TYPES_COUNT; ++element) {
        const bool expected = std::find(placed.begin(), placed.end(), element) != placed.end();
        EXPECT_EQ(level.hasElement[static_cast<size_t>(element)], expected) << "element " << element;
    }
}

TEST_F(LevelBuilderTest, TheSameSeedBuildsTheSameBoard) {
    schema_level header = headerWithColors({1, 2, 3, 4, 5, 6});
    header.halfColorPercent = 50;
    header.slimePercent = 30;
    header.snowPercent = 30;
    std::vector<LevelCell> cells(44, cellOf(31));
    // i takes 0, 5, ... 40, and i % 9 then hits each value from 0 to 8 once, so groups 1 to 9 get
    // one cell each between the random bubbles.
    for (size_t i = 0; i < cells.size(); i += 5) cells[i] = cellOf(17 + static_cast<int>(i % 9));
    BinaryLevelInitializer first(throughFile(header, cells));
    BinaryLevelInitializer second(throughFile(header, cells));
    // Each build seeds again with 42; otherwise the second board would go on with the sequence
    // where the first one stopped.
    TestBoard& a = build(first, 42);
    TestBoard& b = build(second, 42);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 11; ++col) {
            SCOPED_TRACE(testing::Message() << "(" << row << ", " << col << ")");
            EXPECT_EQ(at(a, row, col)->GetColor(), at(b, row, col)->GetColor());
            EXPECT_EQ(at(a, row, col)->GetSecondaryColor(), at(b, row, col)->GetSecondaryColor());
            EXPECT_EQ(at(a, row, col)->GetIsSlime(), at(b, row, col)->GetIsSlime());
            EXPECT_EQ(at(a, row, col)->GetIsSnow(), at(b, row, col)->GetIsSnow());
        }
}

// The fill draws one colour per bubble in row order (a group's colour on its first cell only),
// then each random slime attempt draws a row and a column: ceil(N x percent / 100) attempts.
TEST_F(LevelBuilderTest, RandomDrawsComeInTheirOrderAndNumber) {
    struct Case {
        int slimePercent;
        int attempts;
    };
    // Of N = 20 bubbles, 10 percent is exactly 2 attempts, while 12 percent is 2.4 and rounds up
    // to 3. The last case would fail if the count were cut off or rounded to the nearest number.
    for (const Case& c : {Case{0, 0}, Case{10, 2}, Case{12, 3}}) {
        SCOPED_TRACE(testing::Message() << "slime " << c.slimePercent << "%");
        schema_level header = headerWithColors({1, 3, 4, 6});
        header.slimePercent = static_cast<uint8_t>(c.slimePercent);
        std::vector<LevelCell> cells(22, cellOf(31));
        cells[1] = cellOf(21), cells[2] = cellOf(21);  // group 5
        cells[20] = cellOf(0), cells[21] = cellOf(0);  // N = 20
        BinaryLevelInitializer level(throughFile(header, cells));

        const std::vector<int> colours = {1, 3, 4, 6};
        // Plays the expected draws through first; build then seeds with the same 3 and has to
        // repeat them.
        std::srand(3);
        std::vector<int> expected;
        // Cell 2 takes the colour of cell 1 without a draw, so 20 bubbles cost 19 draws. A draw is
        // an index into the level's colours in rising order: a remainder of 2 means colour 4.
        for (int i = 0; i < 20; ++i) expected.push_back(i == 2 ? expected[1] : colours[std::rand() % 4]);
        // A row and a column for each attempt. At 12 percent that makes 19 + 6 = 25 draws, and
        // next is the 26th value.
        for (int i = 0; i < 2 * c.attempts; ++i) std::rand();
        const int next = std::rand();

        TestBoard& board = build(level, 3);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(at(board, i / 11, i % 11)->GetColor(), expected[i]) << "cell " << i;
        EXPECT_EQ(std::rand(), next) << "rand() was drawn a different number of times";
        EXPECT_EQ(level.hasElement[ELEMENT_SLIME], c.attempts > 0);
    }
}

// With a single colour there is no different one for the other half. The fill still draws once for
// each of the 22 bubbles, so next is the 23rd value, and meeting it after the build shows that the
// half-colour step drew nothing even at 100 percent.
TEST_F(LevelBuilderTest, OneColourGetsNoHalfColoursWhateverThePercentage) {
    schema_level header = headerWithColors({5});
    header.halfColorPercent = 100;
    BinaryLevelInitializer level(throughFile(header, std::vector<LevelCell>(22, cellOf(31))));
    std::srand(5);
    for (int i = 0; i < 22; ++i) std::rand();
    const int next = std::rand();
    TestBoard& board = build(level, 5);
    EXPECT_EQ(std::rand(), next);
    for (int i = 0; i < 22; ++i) EXPECT_EQ(at(board, i / 11, i % 11)->GetSecondaryColor(), 0);
}

// Even at 100 percent a bubble may be left without a half, so those with secondary colour 0 are
// skipped. With colours 2 and 3 a half has to be the other one of the two.
TEST_F(LevelBuilderTest, HalfColoursDifferFromTheBubblesOwnColour) {
    schema_level header = headerWithColors({2, 3});
    header.halfColorPercent = 100;
    BinaryLevelInitializer level(throughFile(header, std::vector<LevelCell>(22, cellOf(31))));
    TestBoard& board = build(level, 11);
    int halves = 0;
    for (int i = 0; i < 22; ++i) {
        const Ball* ball = at(board, i / 11, i % 11);
        if (ball->GetSecondaryColor() == 0)
            continue;
        ++halves;
        EXPECT_NE(ball->GetSecondaryColor(), ball->GetColor());
        EXPECT_TRUE(ball->GetSecondaryColor() == 2 || ball->GetSecondaryColor() == 3);
    }
    // Without this check the loop would also pass on a board that has no half colours at all.
    EXPECT_GT(halves, 0);
}

TEST_F(LevelBuilderTest, ABubbleLeftEmptyOnARebuiltBoardGetsNoHalfColour) {
    schema_level header = headerWithColors({2, 3});
    BinaryLevelInitializer full(throughFile(header, std::vector<LevelCell>(22, cellOf(31))));
    TestBoard& board = build(full);

    // The next level leaves row 0 empty: its bubbles stay on the board with colour 0.
    header.halfColorPercent = 100;
    std::vector<LevelCell> cells(22, cellOf(31));
    for (int col = 0; col < 11; ++col) cells[static_cast<size_t>(col)] = cellOf(0);
    BinaryLevelInitializer halves(throughFile(header, cells));
    std::srand(4);
    // Called directly because build would make a new board. On a fresh board an empty cell has no
    // bubble, but here the old ones remain, so the half-colour step has to look at the colour and
    // not just at whether a bubble exists.
    halves.SetLevel(&board);
    for (int col = 0; col < 11; ++col) {
        EXPECT_EQ(at(board, 0, col)->GetColor(), 0);
        EXPECT_EQ(at(board, 0, col)->GetSecondaryColor(), 0) << "column " << col;
    }
}

// A level with listed colours, stones, diamonds and black holes, percentages and countdown, ice
// and seed entries, recorded through the builder's own operations.
struct EaseLevel : RandomLevelInitializer {
    // The setters take value, column, row. Row 0 gets ten cells of colour 1, row 1 five stones and
    // five diamonds, row 2 five black holes; other cells are left to the draw. With 10 and 5 cells
    // a cut of 20 percent comes out whole, as 2 and 1.
    EaseLevel(int half, int slime, int snow) {
        addColor(1);
        addColor(2);
        rowCount = 3;
        halfColorPercent = half;
        slimePercent = slime;
        spreadingIcePercent = snow;
        for (int col = 0; col < 10; ++col) setColorAt(1, col, 0);
        for (int col = 0; col < 5; ++col) {
            setColorAt(7, col, 1);
            setColorAt(9, col + 5, 1);
            setColorAt(12, col, 2);
        }
        for (int col = 0; col < 3; ++col) setTurnBaseAt(2, col, 0);
        setIceLevelAt(1, 0, 0);
        setIceLevelAt(1, 1, 0);
        setSpreadingSeed(1, 2, 0);
    }
    // A colour missing from the map counts as 0, so the checks hold whether easing empties a list
    // or removes its key.
    size_t listed(int colour) const {
        auto it = GetColorMap().find(colour);
        return it == GetColorMap().end() ? 0 : it->second.size();
    }
};

// Percentages move by the amount itself: half colours 60 + 20 = 80, slime 30 - 20 = 10. Listed
// cells lose their share: 2 of 10 and 1 of 5. The 3 countdowns, 2 ice entries and 1 seed stay, a
// fifth of each being less than one.
TEST_F(LevelBuilderTest, EasingByTwentyPercent) {
    EaseLevel level(60, 30, 5);
    level.SetEditForEase(20);
    EXPECT_EQ(level.halfColorPercent, 80);
    EXPECT_EQ(level.slimePercent, 10);
    EXPECT_EQ(level.spreadingIcePercent, 5);  // below 10: left alone
    EXPECT_EQ(level.listed(1), 8u);
    EXPECT_EQ(level.listed(7), 4u);
    EXPECT_EQ(level.listed(9), 4u);
    EXPECT_EQ(level.listed(12), 4u);
    EXPECT_EQ(level.GetTurnBases().size(), 3u);
    EXPECT_EQ(level.GetIceLevels().size(), 2u);
    EXPECT_EQ(level.GetSpreadingSeeds().size(), 1u);

    // The eased stone takes a drawn colour when the level is built.
    TestBoard& board = build(level);
    int stones = 0;
    // Adds 1 for each stone. The eased cell draws colour 1 or 2 and cannot count again, and the
    // test leaves open which of the five it was.
    for (int col = 0; col < 5; ++col) stones += at(board, 1, col)->GetColor() == puzzle::COLOR_STONE;
    EXPECT_EQ(stones, 4);
}

// 60 + 100 is capped at 100, and 30 - 100 and 40 - 100 stop at 0. The listed colours vanish
// completely, while countdowns, ice and seeds lose just one entry each: 3 to 2, 2 to 1 and 1 to 0.
TEST_F(LevelBuilderTest, EasingByAHundredPercentAndAFullHalfColourLevel) {
    EaseLevel level(60, 30, 40);
    level.SetEditForEase(100);
    EXPECT_EQ(level.halfColorPercent, 100);
    EXPECT_EQ(level.slimePercent, 0);
    EXPECT_EQ(level.spreadingIcePercent, 0);
    EXPECT_EQ(level.listed(1), 0u);
    EXPECT_EQ(level.listed(12), 0u);
    EXPECT_EQ(level.GetTurnBases().size(), 2u);
    EXPECT_EQ(level.GetIceLevels().size(), 1u);
    EXPECT_EQ(level.GetSpreadingSeeds().size(), 0u);

    // Many half colours on a board with few listed cells keep their listed colours.
    EaseLevel full(75, 0, 0);
    // 75 + 20 would be 95, so it is not the cap of 100 that keeps the percentage at 75 but a case
    // of its own.
    full.SetEditForEase(20);
    EXPECT_EQ(full.halfColorPercent, 75);
    EXPECT_EQ(full.listed(1), 10u);
    EXPECT_EQ(full.listed(7), 4u);  // stones are eased all the same
}

// The colour mask has no bit set here. The accepted range of 1 to 6 shuts out special types such
// as stone, which is 7.
TEST_F(LevelBuilderTest, AnEmptyColourListDrawsFromThePlayableColours) {
    BinaryLevelInitializer level(throughFile(headerWithColors({}), std::vector<LevelCell>(11, cellOf(31))));
    TestBoard& board = build(level);
    for (int col = 0; col < 11; ++col) {
        const int colour = at(board, 0, col)->GetColor();
        EXPECT_TRUE(colour >= 1 && colour <= 6) << colour;
    }
}

}  // namespace
