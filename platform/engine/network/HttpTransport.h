#pragma once

#include <stop_token>

namespace eng {

class HttpRequest;
class HttpResponse;

// How HttpClient moves a request over the network. Owned by the client and used by its worker
// thread only, one request at a time.
class HttpTransport {
public:
    HttpTransport() = default;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;
    virtual ~HttpTransport() = default;

    // Performs `request` to the end and fills `response`: its status and body bytes, or
    // setFailed() when no whole answer arrived. Gives up, failed, soon after `stop` is requested.
    // Must not touch reference counts (it runs off the game thread).
    virtual void perform(const HttpRequest& request, HttpResponse& response, std::stop_token stop) = 0;
};

}  // namespace eng
