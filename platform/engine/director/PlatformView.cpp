/*
 * Creates autoreleased views and keeps two process-wide settings, the default frame size and the
 * screen density, which need no view to exist.
 */
#include "engine/director/PlatformView.h"

namespace eng {
namespace {

Size g_defaultFrameSize(720.f, 1280.f);
float g_screenDpi = 160.f;

}  // namespace

PlatformView* PlatformView::create(const std::string& name) {
    return createWithSize(name, g_defaultFrameSize);
}

PlatformView* PlatformView::createWithSize(const std::string& name, const Size& frameSize) {
    auto* view = new PlatformView();
    view->name_ = name;
    view->frameSize_ = frameSize;
    view->autorelease();
    return view;
}

void PlatformView::setDefaultFrameSize(const Size& size) {
    // Affects views made by create() from now on; existing ones keep the size they copied.
    g_defaultFrameSize = size;
}

Size PlatformView::getDefaultFrameSize() {
    return g_defaultFrameSize;
}

void PlatformView::setScreenDpi(float dpi) {
    g_screenDpi = dpi;
}

float PlatformView::getScreenDpi() {
    return g_screenDpi;
}

}  // namespace eng
