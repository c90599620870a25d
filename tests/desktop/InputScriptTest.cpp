/*
 * Checks the parser of input scripts, which turns lines of a frame number, a verb and its
 * arguments into a list of commands. A fault gives no script and fills the error string with file,
 * line and reason. The parser also follows the touch from line to line, since a move or an up
 * needs a down before it.
 */
#include "InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(InputScriptTest, ReadsEveryCommandInOrder) {
    std::string error;
    const auto script = InputScript::parse(
        "# a shot\n"
        "300 down 360 700\n"
        "302 move 360.5 650   # up a little\n"
        "\n"
        "310 screenshot a.png\n"
        "320 up 358 500\n"
        "320 back\n"
        "330 menu\n"
        "600 quit\n",
        "s.txt", error);
    ASSERT_TRUE(script) << error;
    const std::vector<InputScript::Command>& commands = script->commands();
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_EQ(commands[0].kind, InputScript::Kind::Down);
    EXPECT_EQ(commands[0].frame, 300u);
    EXPECT_FLOAT_EQ(commands[1].x, 360.5f);
    EXPECT_FLOAT_EQ(commands[1].y, 650.f);
    EXPECT_EQ(commands[1].line, 3);
    EXPECT_EQ(commands[2].kind, InputScript::Kind::Screenshot);
    EXPECT_EQ(commands[2].file, "a.png");
    EXPECT_EQ(commands[4].kind, InputScript::Kind::Back);
    EXPECT_EQ(commands[5].kind, InputScript::Kind::Menu);
    EXPECT_EQ(commands[6].kind, InputScript::Kind::Quit);
    EXPECT_TRUE(script->hasScreenshots());
    EXPECT_EQ(InputScript::describe(commands[0]), "300 down 360 700");
}

TEST(InputScriptTest, NamesTheFileAndLineOfTheFirstFault) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 jump 1 2\n", "s.txt:1: unknown command \"jump\""},
        {"10 down 1 2\n5 up 1 2\n", "s.txt:2: frame 5 goes back"},
        {"10 move 1 2\n", "s.txt:1: move without down"},
        {"10 up 1 2\n", "s.txt:1: up without down"},
        {"1 down 1 2\n2 down 3 4\n", "s.txt:2: down while a touch is down"},
        {"1 down 1 2\n2 up 1 2\n3 move 1 2\n", "s.txt:3: move without down"},
        {"-1 quit\n", "s.txt:1: bad frame number \"-1\""},
        {"x quit\n", "s.txt:1: bad frame number \"x\""},
        {"7\n", "s.txt:1: missing command"},
        {"7 down 1\n", "s.txt:1: down needs X Y"},
        {"7 down 1 -2\n", "s.txt:1: down needs X Y"},
        {"7 down 1 nan\n", "s.txt:1: down needs X Y"},
        {"7 screenshot\n", "s.txt:1: screenshot needs a file"},
        {"7 quit now\n", "s.txt:1: quit takes no arguments"},
        {"7 type   \n", "s.txt:1: type needs text"},
        {"7 enter now\n", "s.txt:1: enter takes no arguments"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScriptTest, TypeKeepsTheRestOfTheLineAndEnterEndsIt) {
    std::string error;
    // Extra blanks before the verb are skipped and the one at the end of the line is dropped, so
    // the second text stops at York.
    const auto script = InputScript::parse("5 type FR\n6  type   New  York \n7 enter\n", "s.txt", error);
    ASSERT_TRUE(script) << error;
    const std::vector<InputScript::Command>& commands = script->commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, InputScript::Kind::Type);
    EXPECT_EQ(commands[0].text, "FR");
    // One blank after the verb separates it; the rest, inner blanks included, is typed.
    EXPECT_EQ(commands[1].text, "  New  York");
    EXPECT_EQ(commands[2].kind, InputScript::Kind::Enter);
    EXPECT_EQ(InputScript::describe(commands[0]), "5 type FR");
}

TEST(InputScriptTest, AMissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", error));
    EXPECT_EQ(error, "/nonexistent/script.txt:0: cannot be read");
}

}  // namespace
