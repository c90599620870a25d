/*
 * Puts the online singletons into a known state around each test and connects them to a local
 * server on demand. Tests begin without network; startServer() writes settings that match the
 * server, loads them and only then switches to curl. Callbacks arrive while frames are stepped, so
 * stepUntil() and settle() drive the waiting.
 */
#include "online/support/OnlineTest.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/LogManager.h"
#include "board/FBUserDefault.h"
#include "board/SharedMembers.h"
#include "economy/Wallet.h"
#include "engine/network/HttpClient.h"
#include "engine/network/curl/CurlTransport.h"
#include "engine/network/null/NullTransport.h"
#include "host/substitute/SubstituteHost.h"
#include "online/OnlineSettings.h"
#include "online/RequestWrapper.h"
#include "online/WebSpriteCache.h"
#include "online/ZintrelClient.h"
#include "tools/localserver/support/LocalServerFixture.h"

namespace {

void resetOnline() {
    ZintrelClient::destroyInstance();
    // This flag and the request cache are static, so destroying instances does not reset them.
    ZintrelClient::SetHasInternetConnection(false);
    OnlineSettings::reset();
    RequestWrapper::cached.clear();
    WebSpriteCache::getInstance()->clear();
    Wallet::destroyInstance();
    FBUserDefault::destroyInstance();
    puzzle::SharedMembers::destroyInstance();
    LogManager::destroyInstance();
}

}  // namespace

void OnlineTest::SetUp() {
    LevelDataFixture::SetUp();
    resetOnline();
    host().script("plinvaro/zirir/main/PlinvaroOriginal", "getPriceMultiplier", 1.0);
    eng::HttpClient::getInstance()->setTransport(std::make_unique<eng::NullTransport>());
}

void OnlineTest::TearDown() {
    // The HTTP client goes before the server it talks to, and the server before the base fixture,
    // whose temporary directory it was made on.
    eng::HttpClient::destroyInstance();
    if (server_)
        server_->stop();
    server_.reset();
    resetOnline();
    LevelDataFixture::TearDown();
}

localserver::LocalServer& OnlineTest::prepareServer(localserver::LocalServer::Options options) {
    // Copied before the options are moved away; startServer() needs these values later.
    serverSettings_ = options.settings;
    server_ = LocalServerFixture::make(tempDir(), std::move(options));
    return *server_;
}

localserver::LocalServer& OnlineTest::startServer() {
    if (!server_)
        prepareServer();
    LocalServerFixture::startSeeded(*server_, true);
    const std::string path = tempDir() + "/services.json";
    // The port is asked for after the start. The id, key and auth value must equal the server's,
    // or it would not accept the client's requests.
    OnlineSettings settings = OnlineSettings::defaults(server_->port());
    settings.appId = serverSettings_.appId;
    settings.tokenKey = serverSettings_.tokenKey;
    settings.authValue = serverSettings_.authValue;
    std::ofstream(path, std::ios::trunc) << settings.toJson();
    EXPECT_TRUE(OnlineSettings::useFile(path));
    eng::HttpClient::getInstance()->setTransport(std::make_unique<eng::CurlTransport>());
    return *server_;
}

// Checks the condition before the deadline, so one that already holds returns true without
// stepping a frame. The steady clock is independent of the game clock that tests may set.
bool OnlineTest::stepUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void OnlineTest::settle() {
    bool answered = false;
    RequestWrapper::sendRequest(
        OnlineSettings::get().timeBase + "/geo", [&](const std::string&, bool) { answered = true; }, false,
        eng::HttpRequest::Type::GET, "", false, false, true);
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(stepUntil([&] { return answered; }));
}

void OnlineTest::logIn(const std::string& id, const std::string& token) {
    FBUserDefault::getInstance()->setUser(id);
    host().script("plinvaro/zirir/outsource/Facebook", "GetAccessToken", token);
    ZintrelClient::SetHasInternetConnection(true);
}

std::vector<std::string> OnlineTest::requestPaths() const {
    std::istringstream in(LocalServerFixture::requestLog(tempDir()));
    std::vector<std::string> paths;
    // Takes the first two words of each log line. Reading the rest moves on to the next line.
    for (std::string method, path, rest; in >> method >> path && std::getline(in, rest);)
        paths.push_back(path);
    return paths;
}
