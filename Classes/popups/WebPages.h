#pragma once

#include <string>

// The addresses of the maker's web pages that the consent and settings popups open. Each is a
// setting (string key) so a build or a tester can point it elsewhere; the defaults are the
// game's own pages.
//
// Settings keys: "terms_page_url", "privacy_page_url", "terms_of_service_page_url".
// Threading: game thread only.
class WebPages {
public:
    WebPages() = delete;

    static std::string termsAndConditions();
    static std::string privacyPolicy();
    static std::string termsOfService();

    // Opens `url` in the browser (only web addresses are opened).
    static void open(const std::string& url);
};
