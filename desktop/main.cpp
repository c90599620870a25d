// The desktop program: parses the command line and hands over to the runner.

#include <csignal>
#include <utility>

#include "DesktopRunner.h"
#include "app/HostCallbacks.h"
#include "app/LibraryEntry.h"
#include "host/substitute/SubstituteHost.h"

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
    // In place of the device's library-load handler: the game's application object, then the
    // game's callbacks registered with the runner's host before it runs.
    LibraryEntry::onLibraryLoaded();
    DesktopRunner runner(std::move(*options));
    registerHostCallbacks(runner.host());
    return runner.run(&g_stop);
}
