// levelset: dumps, builds and generates level-set files; see LevelSetTool.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "levelset/LevelSetTool.h"

int main(int argc, char** argv) {
    // Whatever goes wrong (a stream error, memory) ends in a message and status 1, never an abort.
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return levelset::LevelSetTool::run(args, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "levelset: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "levelset: unexpected failure\n";
    }
    return 1;
}
