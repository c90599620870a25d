// The desktop program: parses the command line and hands over to the runner.

#include <csignal>
#include <utility>

#include "DesktopRunner.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = RunnerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options)
        return 2;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The game's application object is made here, before the runner, once it exists.
    DesktopRunner runner(std::move(*options));
    return runner.run(&g_stop);
}
