/*
 * Looks up the addresses of the legal pages and hands an address to the engine to open. Each
 * lookup reads the settings store on the call and keeps no copy, so a changed setting shows up on
 * the next call.
 */
#include "popups/WebPages.h"

#include "engine/director/Application.h"
#include "engine/store/UserDefault.h"

std::string WebPages::termsAndConditions() {
    // The second argument is what comes back when the key has no stored value.
    return eng::UserDefault::getInstance()->getStringForKey("terms_page_url",
                                                            "https://bubbles.example/terms");
}

std::string WebPages::privacyPolicy() {
    return eng::UserDefault::getInstance()->getStringForKey("privacy_page_url",
                                                            "https://bubbles.example/privacy");
}

std::string WebPages::termsOfService() {
    return eng::UserDefault::getInstance()->getStringForKey("terms_of_service_page_url",
                                                            "https://bubbles.example/terms-of-service");
}

void WebPages::open(const std::string& url) {
    eng::Application::openURL(url);
}
