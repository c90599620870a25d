/*
 * Carries a run of the game from its options to an exit status, with or without a window. run()
 * checks and applies the options, chooses a window, offscreen or null renderer, launches the
 * application and loops over frames until a limit, a signal, a quit or the director ends it. In a
 * frame, window events and script input reach the engine before the main loop, and script
 * screenshots are written after it. The script's position is shared by these steps and moves on
 * only in the last one.
 */
#include "DesktopRunner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "DesktopBackends.h"
#include "StoreDump.h"
#include "StorePreset.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "host/Host.h"
#include "host/substitute/SubstituteHost.h"
#include "render/null/NullRenderer.h"
#include "render/sdl/SdlRenderer.h"

namespace {

constexpr const char* kTitle = "Bubbles";

// Looks at the environment before SDL is started; one variable that is set and not empty is
// enough. SDL_VIDEODRIVER counts too, so a driver chosen by hand is tried even without a display
// server.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// The exit status of a run refused for an option whose value cannot be used.
constexpr int kUnusableOption = 2;

// The signal handler stores into this flag and the frame loop polls it: sig_atomic_t keeps the
// store whole, volatile makes the loop read it afresh each time.
volatile std::sig_atomic_t g_stop = 0;

// The first signal asks the game to end; the default action comes back for the next, so a second
// signal ends a run that does not end by itself. (signal() is async-signal-safe.)
void onStopSignal(int) {
    g_stop = 1;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

// Whether `path` is there as a `wanted` file (a folder, a regular file); logs the one line that
// says what is wrong with `option` otherwise.
bool hasPathOfType(const char* option, const std::string& path, std::filesystem::file_type wanted) {
    std::error_code error;
    // status() follows symbolic links, so a link to a folder passes as a folder. With the error
    // code, a failed lookup comes back as a type that matches neither wanted one instead of
    // throwing.
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    if (type == wanted)
        return true;
    const char* what = wanted == std::filesystem::file_type::directory ? "folder" : "regular file";
    if (type == std::filesystem::file_type::not_found) {
        ENG_LOGE("runner", "%s %s: no such %s", option, path.c_str(), what);
    } else {
        ENG_LOGE("runner", "%s %s is not a %s", option, path.c_str(), what);
    }
    return false;
}

// Whether the data folder can be made and written, tried with a file made and removed there; one
// logged line otherwise, so a session is never played only to lose its settings at exit.
bool isWritableFolder(const std::string& dir) {
    std::error_code error;
    // Missing parents are made as well, and a folder that is already there is no error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        ENG_LOGE("runner", "cannot create the data folder %s (--data-dir): %s", dir.c_str(),
                 error.message().c_str());
        return false;
    }
    if (!hasPathOfType("--data-dir", dir, std::filesystem::file_type::directory))
        return false;
    const std::string probe = dir + "/.bubbles-write-check";
    // Opening a file for writing also finds out a read-only file system, which permission bits do
    // not show. Without O_EXCL, a probe left by an interrupted run is simply opened again.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        ENG_LOGE("runner", "cannot write in the data folder %s (--data-dir): %s", dir.c_str(),
                 std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

// The flag has static storage, so the pointer stays valid for the whole program and can be handed
// to run().
const volatile std::sig_atomic_t* DesktopRunner::installStopSignals() {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    return &g_stop;
}

// The raw `host_` is taken before ownership moves to Host::install, because setUpHost() and run()
// still need the substitute's own calls. The host that was installed before is kept for the
// destructor to put back.
DesktopRunner::DesktopRunner(RunnerOptions options) : options_(std::move(options)) {
    installDesktopBackends();
    auto substitute = std::make_unique<host::SubstituteHost>(host::SubstituteHost::Profile::Desktop);
    host_ = substitute.get();
    previousHost_ = host::Host::install(std::move(substitute));
}

// Takes things down from the users to what they use: the director lets go of the renderer before
// it is freed, and the renderer goes before the window it may draw to. A renderer that someone
// else has set on the director in the meantime is left in place.
DesktopRunner::~DesktopRunner() {
    eng::Director* director = eng::Director::getInstance();
    if (director->getRenderer() == renderer_.get())
        director->setRenderer(nullptr);
    renderer_.reset();
    eng::AudioEngine::destroyInstance();
    if (window_) {
        eng::Application::setUrlOpener(nullptr);
        SDL_DestroyWindow(window_);
    }
    // Tracked apart from `window_`, since SDL video can have started and the window still have
    // failed to open.
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    host::Host::install(std::move(previousHost_));
}

// Both sides share one scale, capped at 1, so a frame is never enlarged and keeps its shape up to
// rounding down. A 640x960 frame with 1920x720 available gives min(1, 3, 0.75) = 0.75, so 480x720.
// The lower limit of 1 keeps the size usable even when the borders leave no space at all.
SDL_Point DesktopRunner::fitWindow(const eng::Size& frame, const SDL_Point& available) {
    const float scale = std::min(
        {1.f, static_cast<float>(available.x) / frame.width, static_cast<float>(available.y) / frame.height});
    return SDL_Point{std::max(1, static_cast<int>(std::floor(frame.width * scale))),
                     std::max(1, static_cast<int>(std::floor(frame.height * scale)))};
}

// Returns 0 after a good run, kUnusableOption when a script or another option is refused before
// the engine is launched, and 1 when the launch, a screenshot or the store dump fails. `stop` may
// be null; then no signal flag is polled.
int DesktopRunner::run(const volatile std::sig_atomic_t* stop) {
    if (!options_.script.empty()) {
        std::string error;
        script_ = InputScript::load(options_.script, error);
        if (!script_) {
            ENG_LOGE("runner", "%s", error.c_str());
            std::fprintf(stderr, "bubbles: %s\n", error.c_str());
            return kUnusableOption;
        }
    }
    // The order counts: the data folder is set before a preset is applied to the store. The first
    // refusal ends the chain, so later steps do not run.
    if (!setUpFiles() || !setUpHost() || !setUpStartState())
        return kUnusableOption;
    // A window that does not open is no failure. Changing the option itself makes all later
    // choices follow: no sound back end, no waiting between frames and no window events.
    if (!options_.headless && !openWindow()) {
        ENG_LOGI("runner", "no display could be opened: running headless instead");
        options_.headless = true;
    }

    const eng::Size frame = options_.windowSize;
    eng::PlatformView::setDefaultFrameSize(frame);
    eng::Director* director = eng::Director::getInstance();
    director->setView(eng::PlatformView::create(kTitle));
    // Screenshots need drawn frames even without a window.
    const bool takesScreenshots = !options_.screenshot.empty() || (script_ && script_->hasScreenshots());
    std::unique_ptr<eng::SdlRenderer> drawing;
    if (window_) {
        drawing = eng::SdlRenderer::createForWindow(window_, frame);
    } else if (takesScreenshots) {
        // When a final screenshot is asked for, every frame is drawn, because the loop can end at
        // any frame and the last one has to be there to write.
        drawing = eng::SdlRenderer::createOffscreen(frame);
        // Nothing shows the frames in between, so only the screenshots' own are drawn.
        drawsShotFramesOnly_ = options_.screenshot.empty();
    }
    // A renderer that could not be made also ends in the null one, so the game still runs.
    // `sdlRenderer_` then stays null, and any screenshot asked for counts as failed.
    if (drawing) {
        drawing->setKeepLastFrame(takesScreenshots);
        // Keeps the concrete type for writePng() and setSkipFrames() once ownership has moved into
        // `renderer_`.
        sdlRenderer_ = drawing.get();
        renderer_ = std::move(drawing);
    } else {
        renderer_ = std::make_unique<eng::NullRenderer>();
    }
    director->setRenderer(renderer_.get());
    // Headless runs stay silent; a window plays through the mixer when a sound device opens.
    if (!options_.headless)
        eng::AudioEngine::getInstance()->useBackend(eng::SdlMixerBackend::open());

    if (!launch()) {
        director->reset();
        return 1;
    }
    host_->start();
    ENG_LOGI("runner", "running %s, frame %.0fx%.0f", options_.headless ? "headless" : "in a window",
             frame.width, frame.height);
    runFrames(stop);

    // From here the status can only go from 0 to 1: a failed screenshot does not stop the store
    // from being written.
    int status = scriptFailed_ ? 1 : 0;
    if (!options_.screenshot.empty()) {
        if (sdlRenderer_ && sdlRenderer_->writePng(options_.screenshot)) {
            ENG_LOGI("runner", "screenshot written to %s", options_.screenshot.c_str());
        } else {
            status = 1;
        }
    }
    if (!options_.storeOutFile.empty()) {
        std::string error;
        if (!StoreDump::write(options_.storeOutFile, error)) {
            std::fprintf(stderr, "bubbles: %s\n", error.c_str());
            status = 1;
        }
    }
    // Comes after the screenshot and the store dump, so both show what the last frame left.
    director->reset();
    return status;
}

// Both folders are checked before FileUtils is touched, so a refused option leaves its paths as
// they were. Without `--assets` the asset root it already has stays in force. The environment is
// asked for a data folder only when the option gives none; getenv may return null for either
// variable.
bool DesktopRunner::setUpFiles() const {
    if (!options_.assetsDir.empty() &&
        !hasPathOfType("--assets", options_.assetsDir, std::filesystem::file_type::directory))
        return false;
    const std::string dataDir =
        options_.dataDir.empty()
            ? RunnerOptions::defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
            : options_.dataDir;
    if (!isWritableFolder(dataDir))
        return false;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setWritablePath(dataDir);
    files->setDataDirectory(dataDir);
    if (!options_.assetsDir.empty())
        files->setAssetRoot(options_.assetsDir);
    return true;
}

// The clock is set first, so a preset is applied under the time asked for. The output file is
// tried before the game starts, so that a whole session is not played for a dump that cannot be
// written.
bool DesktopRunner::setUpStartState() const {
    if (options_.clockMillis)
        eng::Clock::set(*options_.clockMillis);
    if (!options_.storeOutFile.empty() && !StoreDump::writable(options_.storeOutFile)) {
        ENG_LOGE("runner", "--store-out: cannot write %s", options_.storeOutFile.c_str());
        std::fprintf(stderr, "bubbles: --store-out: cannot write %s\n", options_.storeOutFile.c_str());
        return false;
    }
    if (options_.storeFile.empty())
        return true;
    std::string error;
    if (StorePreset::apply(options_.storeFile, error))
        return true;
    ENG_LOGE("runner", "%s", error.c_str());
    std::fprintf(stderr, "bubbles: %s\n", error.c_str());
    return false;
}

bool DesktopRunner::setUpHost() {
    // Only a regular file is opened: a FIFO or a device could block the run before its first frame.
    // A relative path is the shell's, not one of the files' search paths.
    if (!options_.hostScript.empty() &&
        (!hasPathOfType("--host", options_.hostScript, std::filesystem::file_type::regular) ||
         !host_->loadScript(std::filesystem::absolute(options_.hostScript).string())))
        return false;
    if (!options_.hostLog.empty() && !host_->setCallLogFile(options_.hostLog))
        return false;
    // Set after the script is loaded, so loading it cannot undo the option.
    if (options_.offline)
        host_->setOffline(true);
    return true;
}

// Each failure returns false with `window_` still null, which is what run() relies on when it
// chooses a renderer.
bool DesktopRunner::openWindow() {
    if (!hasDisplay()) {
        ENG_LOGI("runner", "DISPLAY and WAYLAND_DISPLAY are unset");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENG_LOGW("runner", "cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    // Set at once, so the destructor closes SDL video even if the window below cannot be made.
    videoStarted_ = true;
    const eng::Size frame = options_.windowSize;
    // Created hidden, so it is sized and centred before the user first sees it.
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(frame.width), static_cast<int>(frame.height),
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        ENG_LOGW("runner", "cannot open a window: %s", SDL_GetError());
        return false;
    }
    // A frame taller than the screen shows scaled down; the view keeps the frame size.
    SDL_Rect usable{};
    // SDL answers with a negative number when it cannot tell the display; the first one is used
    // then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        // The title bar and borders count against the space. With 1920x1080 usable and a top
        // border of 30, a 960x1400 frame has 1050 in height, a scale of 0.75, and becomes
        // 720x1050.
        const SDL_Point size = fitWindow(frame, SDL_Point{usable.w - left - right, usable.h - top - bottom});
        SDL_SetWindowSize(window_, size.x, size.y);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    float dpi = 0.f;
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.f)
        eng::PlatformView::setScreenDpi(dpi);
    SDL_ShowWindow(window_);
    // With a desktop to show it on, web addresses go to the user's browser.
    eng::Application::setUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0)
            return true;
        ENG_LOGW("runner", "cannot open %s: %s", url.c_str(), SDL_GetError());
        return false;
    });
    return true;
}

// The application launches first, so a scene asked for from the runner takes the place of the one
// the game has started. Having no application at all is allowed; only an application that fails to
// launch makes this return false.
bool DesktopRunner::launch() {
    eng::Director* director = eng::Director::getInstance();
    if (eng::Application* app = eng::Application::getInstance()) {
        if (!app->applicationDidFinishLaunching()) {
            ENG_LOGE("runner", "the application failed to launch");
            return false;
        }
    }
    if (firstScene_) {
        if (eng::Scene* scene = firstScene_()) {
            // runWithScene() starts a director that has no scene yet; one that already has a scene
            // gets a replacement instead.
            if (director->getSceneCount() == 0)
                director->runWithScene(scene);
            else
                director->replaceScene(scene);
        } else {
            ENG_LOGW("runner", "the scene asked for could not be made; the game's own runs");
        }
    }
    // Until the game runs scenes of its own, the platform's empty scene runs.
    if (director->getSceneCount() == 0)
        director->runWithScene(eng::Scene::create());
    return true;
}

// A frame limit of 0 means no limit. Headless runs neither wait nor measure: each frame advances
// by the director's interval, so their steps do not depend on the machine's speed. In a window the
// step is the time that really passed.
void DesktopRunner::runFrames(const volatile std::sig_atomic_t* stop) {
    using Clock = std::chrono::steady_clock;
    eng::Director* director = eng::Director::getInstance();
    auto last = Clock::now();
    auto next = last;
    for (unsigned long long frame = 0; !(options_.frames && frame >= options_.frames); ++frame) {
        const float interval = director->getAnimationInterval();
        float dt = interval;
        if (!options_.headless) {
            // Frames are spaced along the schedule, not from the moment the last one woke, so
            // small delays do not add up. At 1/60 s a frame waking 10 ms late leaves `next` alone
            // and the following one is due about 6.7 ms later; one waking 20 ms late moves `next`
            // to the present.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            std::this_thread::sleep_until(next);
            const auto now = Clock::now();
            // After a stall, start the schedule afresh rather than racing to catch up.
            if (now - next > std::chrono::duration<double>(interval))
                next = now;
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (!pumpEvents())
                break;
        }
        // Tested before the frame's input is applied, so a stop that arrives during a frame lets
        // that frame finish, its script screenshots included.
        if ((stop && *stop) || director->isEnded())
            break;
        // Input has to be queued before the main loop runs. The choice to skip drawing must also
        // come before finishScriptFrame(), which moves past the commands it reads.
        applyScriptInput(frame);
        if (drawsShotFramesOnly_ && sdlRenderer_)
            sdlRenderer_->setSkipFrames(!scriptShootsFrame(frame));
        // A set clock moves with the frames, so timers shown on screen count down.
        if (options_.clockMillis)
            eng::Clock::advance(dt);
        director->mainLoop(dt);
        if (finishScriptFrame(frame))
            break;
    }
}

// Walks this frame's commands without moving `scriptNext_`, because finishScriptFrame() goes over
// the same ones after the main loop. The test for an equal frame relies on commands sorted by
// frame and on a loop that leaves out no frame number; a command whose frame had passed would hold
// up all those behind it.
void DesktopRunner::applyScriptInput(unsigned long long frame) {
    if (!script_)
        return;
    const std::vector<InputScript::Command>& commands = script_->commands();
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    for (size_t i = scriptNext_; i < commands.size() && commands[i].frame == frame; ++i) {
        const InputScript::Command& command = commands[i];
        // These two wait for the frame to be drawn, and finishScriptFrame() logs them itself.
        if (command.kind == InputScript::Kind::Screenshot || command.kind == InputScript::Kind::Quit)
            continue;
        ENG_LOGI("runner", "script: %s", InputScript::describe(command).c_str());
        // Any fraction is cut off: queueTouch() takes whole pixels with y counted from the top,
        // for scripts and the mouse alike.
        const int x = static_cast<int>(command.x);
        const int y = static_cast<int>(command.y);
        switch (command.kind) {
            case InputScript::Kind::Down:
                queueTouch(eng::TouchPhase::Began, x, y);
                break;
            case InputScript::Kind::Move:
                queueTouch(eng::TouchPhase::Moved, x, y);
                break;
            case InputScript::Kind::Up:
                queueTouch(eng::TouchPhase::Ended, x, y);
                break;
            case InputScript::Kind::Back:
            case InputScript::Kind::Menu: {
                // Press and release are queued in the same frame, so one command makes a whole key
                // stroke.
                const int key =
                    command.kind == InputScript::Kind::Back ? eng::KeyCode::BACK : eng::KeyCode::MENU;
                input->queueKey(eng::KeyPhase::Pressed, key);
                input->queueKey(eng::KeyPhase::Released, key);
                break;
            }
            case InputScript::Kind::Type:
            case InputScript::Kind::Enter:
                // Text goes straight to the box being edited, not through the dispatcher. Without
                // such a box the command is dropped with a warning, and the run and its exit
                // status are not affected.
                if (eng::ui::EditBox* box = eng::ui::EditBox::getEditing()) {
                    if (command.kind == InputScript::Kind::Type)
                        box->insertText(command.text);
                    else
                        box->endEditing(true);
                } else {
                    ENG_LOGW("runner", "script line %d: no edit box is being edited", command.line);
                }
                break;
            default:
                break;
        }
    }
}

// Reads `script_` without a test: the caller asks only when `drawsShotFramesOnly_` is set, and
// run() sets that without a final screenshot only because a loaded script has screenshots.
bool DesktopRunner::scriptShootsFrame(unsigned long long frame) const {
    const std::vector<InputScript::Command>& commands = script_->commands();
    for (size_t i = scriptNext_; i < commands.size() && commands[i].frame == frame; ++i)
        if (commands[i].kind == InputScript::Kind::Screenshot)
            return true;
    return false;
}

// Runs after the main loop and moves `scriptNext_` past this frame's commands. With commands at
// frames 5, 5 and 9 it stays 0 until frame 5, is then 2, and becomes 3 at frame 9. A quit does not
// end the walk, so a screenshot listed after it for the same frame is still taken.
bool DesktopRunner::finishScriptFrame(unsigned long long frame) {
    if (!script_)
        return false;
    const std::vector<InputScript::Command>& commands = script_->commands();
    bool quit = false;
    for (; scriptNext_ < commands.size() && commands[scriptNext_].frame == frame; ++scriptNext_) {
        const InputScript::Command& command = commands[scriptNext_];
        if (command.kind == InputScript::Kind::Screenshot) {
            ENG_LOGI("runner", "script: %s", InputScript::describe(command).c_str());
            if (!sdlRenderer_ || !sdlRenderer_->writePng(command.file)) {
                ENG_LOGE("runner", "the screenshot %s could not be written", command.file.c_str());
                // Only remembered here: the run goes on, and run() turns it into exit status 1.
                scriptFailed_ = true;
            }
        } else if (command.kind == InputScript::Kind::Quit) {
            ENG_LOGI("runner", "script: %s", InputScript::describe(command).c_str());
            quit = true;
        }
    }
    return quit;
}

// Empties SDL's queue once per frame and returns false as soon as the window is to close, leaving
// the events behind that one unread.
bool DesktopRunner::pumpEvents() {
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
                // The left button plays the single finger. `touching_` lets motion through only
                // while it is down, and keeps a release from ending a touch that setBackground()
                // has already cancelled.
                if (event.button.button == SDL_BUTTON_LEFT) {
                    touching_ = true;
                    queueTouch(eng::TouchPhase::Began, event.button.x, event.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (touching_)
                    queueTouch(eng::TouchPhase::Moved, event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && touching_) {
                    touching_ = false;
                    queueTouch(eng::TouchPhase::Ended, event.button.x, event.button.y);
                }
                break;
            case SDL_TEXTINPUT:
                if (eng::ui::EditBox* box = eng::ui::EditBox::getEditing())
                    box->insertText(event.text.text);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // While a box is being edited, Backspace deletes and Return ends the editing.
                if (eng::ui::EditBox* box = eng::ui::EditBox::getEditing();
                    box && event.type == SDL_KEYDOWN) {
                    // Comes before the repeat test below, so holding Backspace goes on deleting.
                    // The breaks leave the outer switch, so a key used by the box does not reach
                    // the game as well.
                    if (event.key.keysym.sym == SDLK_BACKSPACE) {
                        box->deleteBackward();
                        break;
                    }
                    if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                        box->endEditing(true);
                        break;
                    }
                }
                // A key held down counts as one press.
                if (event.key.repeat)
                    break;
                // 0 means the key has no counterpart: apart from Escape and F1, keys are dropped
                // here.
                int key = 0;
                if (event.key.keysym.sym == SDLK_ESCAPE)
                    key = eng::KeyCode::BACK;
                if (event.key.keysym.sym == SDLK_F1)
                    key = eng::KeyCode::MENU;
                if (key) {
                    input->queueKey(
                        event.type == SDL_KEYDOWN ? eng::KeyPhase::Pressed : eng::KeyPhase::Released, key);
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        return false;
                    // Minimizing can bring both events for one change; setBackground() ignores the
                    // second.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        setBackground(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        setBackground(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

// SDL counts y down from the top, the engine up from the bottom: in a frame 960 high, y = 100
// becomes 860. The point is kept so that setBackground() can cancel the touch where it was last
// seen.
void DesktopRunner::queueTouch(eng::TouchPhase phase, int x, int y) {
    lastTouch_ = eng::Vec2(static_cast<float>(x), options_.windowSize.height - static_cast<float>(y));
    eng::Director::getInstance()->getEventDispatcher()->queueTouch(phase, lastTouch_);
}

// Acts only on a change, so the application gets its background and foreground calls in turn. An
// open touch is cancelled before the application is told, and also when there is no application.
void DesktopRunner::setBackground(bool background) {
    if (background == background_)
        return;
    background_ = background;
    if (background && touching_) {
        // The button may come up outside the window; the game must not wait for that.
        touching_ = false;
        eng::Director::getInstance()->getEventDispatcher()->queueTouch(eng::TouchPhase::Cancelled,
                                                                       lastTouch_);
    }
    eng::Application* app = eng::Application::getInstance();
    if (!app)
        return;
    if (background) {
        app->applicationDidEnterBackground();
    } else {
        app->applicationWillEnterForeground();
    }
}
