// The desktop program: parses the command line and hands over to the runner.

#include <utility>

#include "ClassicScene.h"
#include "DesktopRunner.h"
#include "app/GameApplication.h"
#include "app/HostCallbacks.h"
#include "app/LibraryEntry.h"
#include "host/substitute/SubstituteHost.h"
#include "online/OnlineSettings.h"

int main(int argc, char** argv) {
    auto options = RunnerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options)
        return 2;
    // A services file named on the command line must be usable (one beside the store need not).
    if (!options->servicesFile.empty() && !OnlineSettings::useFile(options->servicesFile))
        return 2;
    const volatile std::sig_atomic_t* stop = DesktopRunner::installStopSignals();
    // In place of the device's library-load handler: the game's application object, then the
    // game's callbacks registered with the runner's host before it runs.
    GameApplication* app = LibraryEntry::onLibraryLoaded();
    if (options->level > 0)
        app->setStartLevel(options->level);
    const bool classic = options->classic;
    DesktopRunner runner(std::move(*options));
    if (classic)
        runner.setFirstScene(&ClassicScene::createScene);
    registerHostCallbacks(runner.host());
    return runner.run(stop);
}
