#include "app/LibraryEntry.h"

#include <memory>

#include "app/GameApplication.h"
#include "engine/base/Log.h"

namespace {

std::unique_ptr<GameApplication>& application() {
    static std::unique_ptr<GameApplication> held;
    return held;
}

}  // namespace

GameApplication* LibraryEntry::onLibraryLoaded() {
    ENG_LOGD("main", "library loaded: making the application object");
    // The old object goes before the new one is made: the engine knows one application at a time.
    application().reset();
    application() = std::make_unique<GameApplication>();
    return application().get();
}

GameApplication* LibraryEntry::getApplication() {
    return application().get();
}

void LibraryEntry::unload() {
    application().reset();
}
