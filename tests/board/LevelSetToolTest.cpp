/*
 * Drives the level-set tool mostly in process, through LevelSetTool::run, and checks its exit
 * status, its two output streams and the files it leaves in the test's temporary directory. Inputs
 * are either binary files laid out by levelbytes or JSON specs written as text. Results are read
 * back through LevelSetJson and LevelSetReader, so a build is checked along two paths. One test
 * starts the real program through the shell to cover what happens outside run. Status 0 stands for
 * success, 1 for input that cannot be used and 2 for wrong arguments.
 */
#include "levelset/LevelSetTool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <xxhash.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "board/LevelCell.h"
#include "board/LevelSetLayout.h"
#include "board/LevelSetReader.h"
#include "levelset/LevelSetJson.h"
#include "support/EngineTest.h"

namespace {

// The streams are members that run clears and refills, so a test must look at out_ and err_ before
// its next run; dump returns a copy of the text for that reason.
class LevelSetToolTest : public EngineTest {
protected:
    // Runs the tool; its output and messages land in out_ and err_.
    int run(const std::vector<std::string>& args) {
        // Without clearing, a message from an earlier case in a loop would satisfy the search made
        // for a later one.
        out_.str("");
        err_.str("");
        return levelset::LevelSetTool::run(args, out_, err_);
    }
    std::string path(const std::string& name) const { return tempDir() + "/" + name; }
    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened reads as an empty vector, so callers first assert the status of
    // the run that should have written it.
    std::vector<uint8_t> readBytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The dump of `name`, which must succeed.
    std::string dump(const std::string& name) {
        EXPECT_EQ(run({"dump", path(name)}), 0) << err_.str();
        return out_.str();
    }
    // A spec that does not parse fails the test with the parser's message and yields no levels, so
    // the empty result is never dereferenced.
    static std::vector<level_class> levelsOf(const std::string& json) {
        std::string error;
        const auto set = levelset::LevelSetJson::parse(json, error);
        EXPECT_TRUE(set) << error;
        return set ? set->levels : std::vector<level_class>{};
    }

    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(LevelSetToolTest, DumpPrintsTheSetInItsJsonShape) {
    std::vector<uint8_t> head = levelbytes::header(1, 25);
    head[4] = 0b101;  // colours 1 and 3
    // Each star score is a three-byte little-endian field, at bytes 5, 8 and 11. Setting the low
    // byte alone is enough here: 50, 100 and 150 are dumped as 500, 1000 and 1500.
    head[5] = 50;     // star scores / 10
    head[8] = 100;
    head[11] = 150;
    // The leading 0 marks an inline word, and 1, 0, 0, 0 is that word in little-endian order, so
    // the single cell dumps as word 1. One cell does not fill a row, hence "rows": 0 beside a cell
    // in row 0.
    const std::vector<uint8_t> bytes = levelbytes::file("ABCD", {levelbytes::record(head, {0, 1, 0, 0, 0})});
    writeBytes("shape.bin", bytes);
    char hash[16];
    // The set id ends in the XXH32 of the whole file with seed 0, in uppercase hex without
    // padding. It is computed here from the same bytes, so the expected text follows any change to
    // the layout.
    std::snprintf(hash, sizeof hash, "%X", XXH32(bytes.data(), bytes.size(), 0));
    EXPECT_EQ(
        dump("shape.bin"),
        std::string("{\"tag\": \"ABCD\", \"set_id\": \"ABCD_") + hash +
            "\", \"levels\": [{\"index\": 1, \"goal_type\": 1, \"half_color_percent\": 0, "
            "\"slime_percent\": 0, \"snow_percent\": 0, \"royal_race\": false, \"colors\": [1, 3], "
            "\"star_scores\": [500, 1000, 1500], \"moves\": 25, \"cannon_colors\": [0, 0], \"rows\": 0, "
            "\"cells\": [{\"row\": 0, \"col\": 0, \"word\": 1, \"type\": 1, \"second_color\": 0, "
            "\"slime\": false, \"shield\": 0, \"water\": false, \"fire\": false, \"winged\": false, "
            "\"ice\": 0, \"countdown\": 0, \"snow\": false, \"turret\": 0, \"binary_stone\": 0}]}]}\n");
}

// Word 4160749573 is 0xF8000005: type 5 with the reserved bits 27-31 set. LevelCell ignores those
// bits, so the levels only match if the whole word survives the trip, not just its decoded fields.
TEST_F(LevelSetToolTest, BuildThenDumpGivesBackTheSameLevels) {
    // Cells by their fields and by word; word 5 and the empty word repeat; a partial last row.
    writeText("spec.json", R"({"tag": "RT01", "levels": [
        {"goal_type": 4, "half_color_percent": 10, "slime_percent": 20, "snow_percent": 127,
         "royal_race": true, "colors": [2, 5], "star_scores": [100, 200, 300], "moves": 30,
         "cannon_colors": [2, 5], "rows": 2, "cells": [
            {"row": 0, "col": 0, "type": 2, "ice": 2, "countdown": 5},
            {"row": 0, "col": 1, "word": 5}, {"row": 0, "col": 2, "word": 5, "type": 5},
            {"row": 1, "col": 10, "type": 31, "winged": true, "binary_stone": 1},
            {"row": 2, "col": 0, "type": 5, "second_color": 2, "turret": 3, "shield": 1, "slime": true,
             "water": true, "fire": true, "snow": true}]},
        {"cells": [{"row": 0, "col": 3, "word": 4160749573}]}]})");
    ASSERT_EQ(run({"build", path("spec.json"), "-o", path("built.bin")}), 0) << err_.str();

    const std::string first = dump("built.bin");
    std::string specText;
    {
        std::ifstream in(path("spec.json"));
        specText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::vector<level_class> wanted = levelsOf(specText);
    ASSERT_EQ(wanted.size(), 2u);
    // The last cell given is row 2, column 0, so the level runs to index 2 * 11 + 0 = 22 and has
    // 23 cells. Five are in the spec; the other 18 are filled in as empty.
    EXPECT_EQ(wanted[0].cells.size(), 23u);
    EXPECT_EQ(levelsOf(first), wanted);

    // The dump builds the same file again.
    writeText("again.json", first);
    ASSERT_EQ(run({"build", path("again.json"), "-o", path("again.bin")}), 0) << err_.str();
    EXPECT_EQ(readBytes("again.bin"), readBytes("built.bin"));

    // The repeated words (empty, then 5) went through the dictionary; the rest inline.
    const std::vector<uint8_t> bytes = readBytes("built.bin");
    // The dictionary count follows the 8-byte head, two 4-byte record offsets and one reserved
    // byte, which puts it at byte 17. A different number of levels in the spec would move it.
    const size_t countAt = 8 + 4 * 2 + 1;
    EXPECT_EQ(bytes[countAt] | bytes[countAt + 1] << 8 | bytes[countAt + 2] << 16 | bytes[countAt + 3] << 24,
              2);
    // Reading the file directly checks the build without going through the dump.
    EXPECT_EQ(LevelSetReader::read(bytes).levels, wanted);
}

// The same arguments must give identical bytes and another seed different ones. The feature set is
// started anew for each count, so even a set of one level has to contain every feature.
TEST_F(LevelSetToolTest, GenerateIsDeterministicAndUsesEveryFeature) {
    for (const int count : {1, 40, 3070}) {
        const std::string n = std::to_string(count);
        ASSERT_EQ(run({"generate", "--levels", n, "--seed", "7", "--tag", "GEN1", "-o", path("a.bin")}), 0);
        ASSERT_EQ(run({"generate", "--levels", n, "--seed", "7", "--tag", "GEN1", "-o", path("b.bin")}), 0);
        ASSERT_EQ(run({"generate", "--levels", n, "--seed", "8", "--tag", "GEN1", "-o", path("c.bin")}), 0);
        const std::vector<uint8_t> bytes = readBytes("a.bin");
        EXPECT_EQ(bytes, readBytes("b.bin")) << count;
        EXPECT_NE(bytes, readBytes("c.bin")) << count;

        const LevelSetReader::Result set = LevelSetReader::read(bytes);
        EXPECT_TRUE(set.problems.empty()) << count;
        ASSERT_EQ(set.levels.size(), static_cast<size_t>(count));
        std::set<std::string> features;
        for (const level_class& level : set.levels) {
            const std::vector<int> colors = level.header.colors();
            EXPECT_EQ(level.header.kind, 0);
            EXPECT_GE(colors.size(), 2u);
            EXPECT_GE(level.header.moves, 15);
            EXPECT_GE(level.rows(), 4);
            for (size_t i = 0; i < level.cells.size(); ++i) {
                const LevelCell cell = LevelCell::fromWord(static_cast<uint32_t>(level.cells[i]));
                // The whole cell value is compared with the colours, not just its type, so a
                // top-row cell with any state bit set fails as well.
                if (i < level_class::kColumns) {  // the top row: plain bubbles of the level's colours
                    EXPECT_NE(std::find(colors.begin(), colors.end(), static_cast<int>(level.cells[i])),
                              colors.end());
                }
                // Type 11 is entered under the name of type 10, so the ten types from 7 to 16 give
                // nine names.
                if (cell.type >= 7 && cell.type <= 16)
                    features.insert("type " + std::to_string(cell.type == 11 ? 10 : cell.type));
                if (cell.type >= 17 && cell.type <= 25)
                    features.insert("group");
                if (cell.type >= 26 && cell.type <= 30)
                    features.insert("slime bomb");
                if (cell.type == 31)
                    features.insert("random colour");
                if (cell.secondColor)
                    features.insert("second colour");
                if (cell.slime)
                    features.insert("slime");
                if (cell.shield)
                    features.insert("shield");
                if (cell.water)
                    features.insert("water");
                if (cell.fire)
                    features.insert("fire");
                if (cell.winged)
                    features.insert("winged");
                if (cell.ice)
                    features.insert("ice");
                if (cell.countdown)
                    features.insert("countdown");
                if (cell.snow)
                    features.insert("snow");
                if (cell.turret)
                    features.insert("turret");
                if (cell.binaryStone)
                    features.insert("binary stone");
            }
        }
        // Types 7-10 and 12-16 (11 counts as 10), groups, slime bombs, random colour, 11 state bits.
        EXPECT_EQ(features.size(), 9u + 3u + 11u) << count;
        // With one level both references name the same one and the comparisons hold trivially; the
        // larger counts check that the last level has no fewer colours or rows than the first.
        const level_class& first = set.levels.front();
        const level_class& last = set.levels.back();
        EXPECT_LE(first.header.colors().size(), last.header.colors().size());
        EXPECT_LE(first.rows(), last.rows());
    }
}

TEST_F(LevelSetToolTest, BadFilesAreReportedWithAnExitStatus) {
    // With one level and one word the record offset fills bytes 8-11, the word sits at byte 21 and
    // the record starts at byte 25. Its last byte is the dictionary index of the second cell.
    std::vector<uint8_t> sound =
        levelbytes::file("BAD!", {levelbytes::record(levelbytes::header(2), {0, 1, 0, 0, 0, 1})}, {3});
    // Dropping the final byte removes only the second cell, which the message calls cell 1 because
    // cells count from 0 while levels count from 1.
    std::vector<uint8_t> truncated(sound.begin(), sound.end() - 1);
    std::vector<uint8_t> farOffset = sound;
    // Top byte of the record offset, which turns 25 into 0x40000019, far past the end.
    farOffset[11] = 0x40;
    std::vector<uint8_t> manyLevels = sound;
    // High byte of the level count: 0x0001 becomes 0x1001, the 4097 in the expected message.
    manyLevels[7] = 0x10;
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {{1, 2, 3}, "fewer than its 8-byte head"},
        {truncated, "level 1: cell 1 of 2 at offset"},
        {farOffset, "level 1: record at offset"},
        {manyLevels, "offsets of 4097 levels"},
    };
    for (const auto& [bytes, message] : cases) {
        writeBytes("bad.bin", bytes);
        EXPECT_EQ(run({"dump", path("bad.bin")}), 1) << message;
        // A failed dump must leave standard output empty, so no partial JSON is printed before the
        // problem is found.
        EXPECT_EQ(out_.str(), "") << message;
        EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
    }
    EXPECT_EQ(run({"dump", path("missing.bin")}), 1);
    EXPECT_NE(err_.str().find("cannot read"), std::string::npos);
}

// A folder (or anything but a regular file) is reported, never read: reading one throws.
TEST_F(LevelSetToolTest, FoldersAreReportedNotRead) {
    // The folder stands in the input position of both commands; the output path of the build is an
    // ordinary one.
    const std::vector<std::vector<std::string>> commands = {
        {"dump", tempDir()},
        {"build", tempDir(), "-o", path("out.bin")},
    };
    for (const auto& args : commands) {
        EXPECT_EQ(run(args), 1) << args[0];
        EXPECT_NE(err_.str().find("not a regular file"), std::string::npos) << err_.str();
    }
}

// The program itself: whatever goes wrong ends in a message and status 1, never an abort.
TEST_F(LevelSetToolTest, TheProgramReportsAFolderWithStatusOne) {
    const std::string command =
        std::string(LEVELSET_PROGRAM) + " dump " + tempDir() + " 2>" + path("err.txt");
    // std::system returns a wait status, not the exit code, so it has to be tested with WIFEXITED
    // before WEXITSTATUS means anything.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream err(path("err.txt"));
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    // The comparison covers all of the program's error output, so any additional line fails the
    // test too.
    EXPECT_EQ(message, "levelset: " + tempDir() + " is not a regular file\n");
}

TEST_F(LevelSetToolTest, BadSpecsAndArgumentsAreReported) {
    // Each spec breaks one rule, and the fragment beside it shows that this rule was the one
    // reported. For example, ice has two bits, so 4 is one too many; columns run from 0 to 10; and
    // word 1 means type 1, which contradicts "type": 2. Star scores are stored divided by 10, so 5
    // has no stored form.
    const std::pair<const char*, const char*> specs[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"tag": "TOOLONG", "levels": []})", "\"tag\""},
        {R"({"tag": "T", "levels": [{"cells": [{"row": 0, "col": 0, "ice": 4}]}]})",
         "level 1, cell 0: \"ice\""},
        {R"({"tag": "T", "levels": [{"cells": [{"row": 0, "col": 11}]}]})", "\"col\""},
        {R"({"tag": "T", "levels": [{"cells": [{"row": 0, "col": 0}, {"row": 0, "col": 0}]}]})",
         "a second cell"},
        {R"({"tag": "T", "levels": [{"cells": [{"row": 0, "col": 0, "word": 1, "type": 2}]}]})", "disagree"},
        {R"({"tag": "T", "levels": [{"star_scores": [5, 10, 20]}]})", "multiples of 10"},
        {R"({"tag": "T", "levels": [{"goal_type": 2}]})", "must be 1 or 4"},
    };
    for (const auto& [spec, message] : specs) {
        writeText("bad.json", spec);
        EXPECT_EQ(run({"build", path("bad.json"), "-o", path("out.bin")}), 1) << spec;
        EXPECT_NE(err_.str().find(message), std::string::npos) << spec << " -> " << err_.str();
    }
    // These fail on the arguments themselves, hence status 2: no command, a missing input, output
    // or tag, and an unknown command. 70000 levels do not fit the file's 16-bit level count, which
    // ends at 65535.
    const std::vector<std::vector<std::string>> usage = {
        {},
        {"dump"},
        {"build", "x.json"},
        {"generate", "--levels", "3", "--seed", "1", "-o", "x"},
        {"generate", "--levels", "70000", "--seed", "1", "--tag", "T", "-o", "x"},
        {"frobnicate", "x"},
    };
    for (const auto& args : usage) EXPECT_EQ(run(args), 2) << (args.empty() ? "" : args[0]);
}

}  // namespace
