/*
 * Makes each board by drawing cells row by row from one generator started with the seed, so equal
 * arguments give equal boards, and writes a row as cells separated by spaces.
 */
#include "support/BenchBoards.h"

#include <random>

namespace bench {
namespace {

constexpr int kColumns = 11;
constexpr int kBandRows = 13;

}  // namespace

std::vector<std::string> randomBoard(int rows, int colours, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> colour(1, colours);
    std::vector<std::string> board;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < kColumns; ++c) line += std::to_string(colour(random)) + " ";
        board.push_back(line);
    }
    return board;
}

std::vector<std::string> bandBoard(int colours, unsigned seed, int spine, bool popped) {
    std::mt19937 random(seed);
    // Needs `colours` of at least 2: the distribution's lower bound may not exceed its upper.
    std::uniform_int_distribution<int> other(2, colours);
    std::vector<std::string> board;
    for (int r = 0; r < kBandRows; ++r) {
        std::string line;
        for (int c = 0; c < kColumns; ++c) {
            const int drawn = other(random);  // drawn for every cell, so both variants agree elsewhere
            // With spine 5, rows 4 to 12 add only column 5; -1 matches no column.
            const bool groupCell = r == 2 || r == 3 || (r > 3 && c == spine);
            line += groupCell ? (popped ? "." : "1") : std::to_string(drawn);
            line += " ";
        }
        board.push_back(line);
    }
    return board;
}

}  // namespace bench
