#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// The base of the game's application object. The host creates exactly one; the runner calls its
// handlers: start-up once, when the drawing surface exists, then background and foreground as
// the window goes away and comes back. Game thread.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object, or null before it is made.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() { return true; }
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Opens `url` in the device's browser. Only http and https addresses are opened; any other
    // is logged and refused (false). The runner installs the opener that reaches the browser;
    // without one the address is only recorded (headless runs and tests read it back).
    using UrlOpener = std::function<bool(const std::string& url)>;
    static bool openURL(const std::string& url);
    // Replaces the opener; an empty one goes back to recording.
    static void setUrlOpener(UrlOpener opener);
    // The addresses handed to openURL while no opener was installed, oldest first.
    static const std::vector<std::string>& recordedUrls();
    static void clearRecordedUrls();
};

}  // namespace eng
