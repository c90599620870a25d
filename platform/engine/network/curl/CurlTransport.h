#pragma once

#include <cstddef>

#include "engine/network/HttpTransport.h"

// libcurl's handle types as its headers declare them, so that users of this class need not see
// libcurl.
typedef void CURL;
typedef void CURLM;

namespace eng {

// Requests through libcurl. TLS certificates and host names are verified; redirects are not
// followed (the answer to a redirect is delivered as it is); only http and https URLs are allowed.
// A connection must be made within 15 s and the whole transfer must end within 60 s, so a hung
// server still gives a (failed) completion. Proxies from the environment apply. Connections are
// kept between requests. Owns its curl handles; created on any thread, then used by one thread.
class CurlTransport : public HttpTransport {
public:
    static constexpr long CONNECT_TIMEOUT_SECONDS = 15;
    static constexpr long TOTAL_TIMEOUT_SECONDS = 60;
    // The default limit on a response body, in bytes; a longer body fails the transfer.
    static constexpr size_t DEFAULT_MAX_BODY = size_t{32} << 20;

    explicit CurlTransport(size_t maxBodyBytes = DEFAULT_MAX_BODY);
    ~CurlTransport() override;

    void perform(const HttpRequest& request, HttpResponse& response, std::stop_token stop) override;

private:
    void setOptions(const HttpRequest& request);
    // Runs the prepared transfer to its end: its CURLcode, CURLE_ABORTED_BY_CALLBACK when stopped
    // first.
    int run(const std::stop_token& stop);

    size_t maxBodyBytes_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
};

}  // namespace eng
