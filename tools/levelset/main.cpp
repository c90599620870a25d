// levelset: dumps, builds and generates level-set files; see LevelSetTool.
#include <iostream>
#include <string>
#include <vector>

#include "levelset/LevelSetTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return levelset::LevelSetTool::run(args, std::cout, std::cerr);
}
