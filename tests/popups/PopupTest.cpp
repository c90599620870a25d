/*
 * Gives the popup tests a common clean start and end, plus helpers for layouts, sound counts, log
 * search and time. SetUp starts the engine fixture first, then resets the game's singletons, hooks
 * the log and runs a scene with one layer; TearDown unhooks the log, resets again and shuts the
 * engine fixture down last. Layouts are written as JSON into the test's temporary directory, which
 * SetUp puts on the search path.
 */
#include "popups/PopupTest.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/BaseMediaPlayer.h"
#include "app/WelcomeScreen.h"
#include "board/SharedMembers.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/substitute/SubstituteHost.h"
#include "online/ZintrelClient.h"
#include "popups/GDPRPopup.h"
#include "popups/PopUpManager.h"
#include "qa/NewQaPopup.h"

namespace {

// Runs both before and after a test, so leftovers neither reach it nor outlive it. Some singletons
// are destroyed, while others keep their instance and have just their flags cleared. The
// connection flag ends up false, so a test that needs the network must turn it on itself.
void resetSingletons() {
    PopUpManager::destroyInstance();
    puzzle::SharedMembers::destroyInstance();
    BaseMediaPlayer::destroyInstance();
    Wallet::destroyInstance();
    classic::WelcomeScreen::initial_map_layer = nullptr;
    StorePopupManager::getInstance()->setRestoreInProgress(false);
    NewQaPopup::resetForTests();
    GDPRPopup::resetForTests();
    eng::Application::clearRecordedUrls();
    ZintrelClient::SetHasInternetConnection(false);
}

}  // namespace

void PopupTest::SetUp() {
    EngineTest::SetUp();
    resetSingletons();
    logLines_.clear();
    // The sink captures this fixture, so it must be removed before the fixture dies. The module
    // goes into the stored line in brackets, which lets a search match on it as well as on the
    // text.
    eng::Log::setSink([this](eng::LogLevel, const std::string& module, const std::string& text) {
        logLines_.push_back("[" + module + "] " + text);
    });
    std::filesystem::create_directories(tempDir() + "/layouts");
    eng::FileUtils::getInstance()->addSearchPath(tempDir() + "/layouts", true);
    eng::Scene* scene = eng::Scene::create();
    layer_ = eng::Layer::create();
    scene->addChild(layer_);
    runScene(scene);
}

void PopupTest::TearDown() {
    eng::Log::setSink(nullptr);
    resetSingletons();
    EngineTest::TearDown();
}

void PopupTest::writeLayout(const std::string& name, const std::string& json) {
    std::ofstream(tempDir() + "/layouts/" + name + ".json") << json;
}

// The separating comma is added only when there are extra children; a trailing comma would make
// the JSON invalid.
void PopupTest::writePanelLayout(const std::string& name, const std::string& extraChildren) {
    writeLayout(name, R"({"kind": "panel", "name": "root", "size": [600, 400], "children": [
        {"kind": "button", "name": "x_btn", "size": [60, 60], "position": [560, 360]})" +
                          (extraChildren.empty() ? std::string() : ", " + extraChildren) + "]}");
}

void PopupTest::useBuiltAssets() {
    eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
}

size_t PopupTest::plays(const char* file) {
    size_t count = 0;
    // The empty check comes first because a call without arguments has no element to read.
    for (const host::HostCall& call : host().callsTo("plinvaro/zirir/tools/NativeSound", "playSoundEffect"))
        if (!call.arguments.empty() && std::get<std::string>(call.arguments[0]) == file)
            ++count;
    return count;
}

bool PopupTest::logged(const std::string& part) const {
    for (const std::string& line : logLines_)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

void PopupTest::stepSeconds(float seconds) {
    // Taking off a thousandth of a frame absorbs float error: a quotient of 60.00001 would
    // otherwise round up to 61 frames instead of 60.
    step(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f)));
}
