#pragma once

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
};

}  // namespace eng
