#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"

namespace eng {

// The outcome of one HttpRequest. HttpClient creates it on the game thread when the request is
// sent and owns it; the client's transport fills it on the worker thread, and it is handed to the
// request's callback on the game thread. Ref counting is game-thread only.
class HttpResponse : public Ref {
public:
    // The status of a response that has no HTTP answer (refused, timed out, abandoned...).
    static constexpr int NO_RESPONSE_CODE = -1;

    // Retains `request` for the response's lifetime.
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }

    // The body bytes received, as sent by the server (NULs included; not decompressed). A failed
    // transfer holds what arrived before it failed, normally nothing.
    std::vector<char>* getResponseData() { return &data_; }
    // The HTTP status of the answer, or NO_RESPONSE_CODE when none arrived.
    int getResponseCode() const { return code_; }
    // Whether a whole answer with a 2xx status arrived.
    bool isSucceed() const { return !failed_ && code_ >= 200 && code_ < 300; }
    // Why the transfer failed; empty when a whole answer arrived, whatever its status.
    const std::string& getErrorBuffer() const { return error_; }

    // Filled by the transport.
    void setResponseCode(int code) { code_ = code; }
    void appendResponseData(const char* data, size_t len);
    // Marks the transfer failed; the status and bytes already set stay.
    void setFailed(std::string error);

private:
    RefPtr<HttpRequest> request_;
    std::vector<char> data_;
    int code_ = NO_RESPONSE_CODE;
    bool failed_ = false;
    std::string error_;
};

}  // namespace eng
