#pragma once

#include <SDL.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#include "InputScript.h"
#include "RunnerOptions.h"
#include "engine/base/Geometry.h"
#include "engine/input/EventDispatcher.h"

namespace eng {
class Renderer;
class Scene;
class SdlRenderer;
}  // namespace eng
namespace host {
class Host;
class SubstituteHost;
}  // namespace host

// The desktop host: stands in for the device's library-load handler and owns the frame loop.
// Sets up the files, the view of the frame size and a renderer, starts the application (or the
// platform's empty scene when the game has none), then runs frames:
//  - in a window, in real time at the director's animation interval, mapping the left mouse button
//    to touches, Escape to the back key, F1 to the menu key and focus or minimising to the
//    application's background and foreground handlers;
//  - headless (asked for, or when no display can be opened), in fixed steps of exactly the
//    animation interval as fast as possible, drawing off-screen only for a screenshot.
// Game thread; one runner at a time.
class DesktopRunner {
public:
    // Installs the substitute host in its desktop profile (the previous host returns when the
    // runner goes).
    explicit DesktopRunner(RunnerOptions options);
    ~DesktopRunner();

    // The host the game talks to; the game registers its callbacks with it before run().
    host::SubstituteHost& host() { return *host_; }
    // A scene the game hands over to run in place of its first one (testing aids such as
    // `--classic`); made once the application has launched. A null scene is logged and the
    // game's own runs.
    void setFirstScene(std::function<eng::Scene*()> make) { firstScene_ = std::move(make); }
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Runs until the frame count is reached, the window closes, the director ends or `*stop`
    // turns non-zero (set from a signal handler). Returns the process exit code: 0; 1 when the
    // application fails to launch or the screenshot cannot be written; 2, before any frame and
    // with one logged line saying what is wrong, when an option's value cannot be used (--assets
    // no folder, --host no regular file or no script of the documented form, --host-log not
    // writable, the data folder not creatable or writable, --store no readable JSON object of
    // bool, number and string members).
    int run(const volatile std::sig_atomic_t* stop);

    // Handles SIGINT and SIGTERM for the process: the flag returned turns non-zero at the first
    // (pass it to run()); a second ends the process at once. Call once, from main().
    static const volatile std::sig_atomic_t* installStopSignals();

    // The window size that shows all of `frame` within `available` (pixels), scaled down keeping
    // the aspect, never up; at least 1x1.
    static SDL_Point fitWindow(const eng::Size& frame, const SDL_Point& available);

private:
    // The asset root and the data folder; false (logged) when either cannot be used.
    bool setUpFiles() const;
    // Scripted answers, the call log and the offline switch from the command line; false (logged)
    // when the script or the log cannot be used.
    // --clock and --store; false (logged) for a store file that cannot be used.
    bool setUpStartState() const;
    bool setUpHost();
    // False (logged) when no display is there or the window cannot be made.
    bool openWindow();
    bool launch();
    void runFrames(const volatile std::sig_atomic_t* stop);
    // Handles the window's queued events; false once the window was closed.
    bool pumpEvents();
    // A mouse position (frame pixels from the top left, as SDL reports them once the frame is
    // scaled to the window) as a touch in world points.
    void queueTouch(eng::TouchPhase phase, int x, int y);
    void setBackground(bool background);
    // Feeds frame `frame`'s scripted input (before the frame runs).
    void applyScriptInput(unsigned long long frame);
    // True when the script writes a screenshot of frame `frame`.
    bool scriptShootsFrame(unsigned long long frame) const;
    // Writes frame `frame`'s scripted screenshots; true when the script ends the run there.
    bool finishScriptFrame(unsigned long long frame);

    RunnerOptions options_;
    host::SubstituteHost* host_;                // owned by the installed host
    std::unique_ptr<host::Host> previousHost_;  // put back when the runner goes
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<eng::Renderer> renderer_;
    eng::SdlRenderer* sdlRenderer_ = nullptr;  // renderer_ when it draws with SDL
    bool drawsShotFramesOnly_ = false;         // off-screen, for the script's screenshots alone
    bool touching_ = false;
    eng::Vec2 lastTouch_;
    bool background_ = false;
    std::function<eng::Scene*()> firstScene_;
    std::optional<InputScript> script_;
    size_t scriptNext_ = 0;      // the first command not yet fed
    bool scriptFailed_ = false;  // a scripted screenshot could not be written
};
