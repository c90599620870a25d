#pragma once

class GameApplication;

// The library's entry: what the host's library-load handler calls (on the desktop, the runner's
// main() before it starts the runner). It makes the game's single application object, which the
// engine then starts.
//
// Ownership: the entry owns the application object until the process ends or the next load.
// Threading: game thread.
class LibraryEntry {
public:
    LibraryEntry() = delete;

    // Makes a new GameApplication and keeps it; an application object made by an earlier call is
    // destroyed first, so there is exactly one at a time. Returns the new object.
    static GameApplication* onLibraryLoaded();
    // The application object, or null before the first load.
    static GameApplication* getApplication();
    // Destroys the application object (tests, shutdown).
    static void unload();
};
