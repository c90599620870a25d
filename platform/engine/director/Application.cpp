/*
 * Tracks the current application object and routes web addresses to an installed opener or to a
 * list. The opener and the list are shared state apart from the object, so openURL works without
 * one.
 */
#include "engine/director/Application.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

Application* g_application = nullptr;
Application::UrlOpener g_urlOpener;
std::vector<std::string> g_recordedUrls;

bool isWebAddress(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; upper and lower case differ.
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

Application::Application() {
    if (g_application)
        ENG_LOGE("app", "a second application object was created; the newest one is used");
    g_application = this;
}

Application::~Application() {
    // Destroying an older object must not unregister a newer one.
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

bool Application::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        ENG_LOGW("app", "refused to open \"%s\": not an http or https address", url.c_str());
        return false;
    }
    // The opener's own result goes back to the caller, and the address is not recorded.
    if (g_urlOpener)
        return g_urlOpener(url);
    ENG_LOGI("app", "open address (recorded, no browser): %s", url.c_str());
    g_recordedUrls.push_back(url);
    return true;
}

void Application::setUrlOpener(UrlOpener opener) {
    g_urlOpener = std::move(opener);
}

const std::vector<std::string>& Application::recordedUrls() {
    return g_recordedUrls;
}

void Application::clearRecordedUrls() {
    g_recordedUrls.clear();
}

}  // namespace eng
