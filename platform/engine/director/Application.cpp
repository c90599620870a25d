#include "engine/director/Application.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

Application* g_application = nullptr;

}  // namespace

Application::Application() {
    if (g_application) ENG_LOGE("app", "a second application object was created; the newest one is used");
    g_application = this;
}

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

}  // namespace eng
