// The local server program: a stand-in for the game's outside services on 127.0.0.1.

#include <iostream>
#include <string>
#include <vector>

#include "ServerCommand.h"

int main(int argc, char** argv) {
    return localserver::runCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout,
                                   std::cerr);
}
