#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class HttpClient;
class HttpResponse;

// One HTTP request for HttpClient: what to send and whom to tell. Created with a count of 1 by the
// caller, who may release it right after HttpClient::send(), which keeps it until its completion
// is delivered. Built and counted on the game thread; while it is in flight the client's worker
// reads it, so it must not be changed between send() and the delivery of its completion.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, DELETE };
    // Runs on the game thread once the transfer has ended, with the client and the response (owned
    // by the client; retain it to keep it past the call).
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;
    ~HttpRequest() override;

    // An absolute http:// or https:// URL.
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }

    // The body, copied byte for byte (NULs included). Sent with POST, and with DELETE when not empty.
    void setRequestData(const char* data, size_t len);
    const char* getRequestData() const { return data_.data(); }
    size_t getRequestDataSize() const { return data_.size(); }

    // Whole header lines, "Name: value", sent as given. Their values are never logged.
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    // The caller's name for the request; not sent.
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }

    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

    // An object of the caller's that lives as long as the request: retained here, released when
    // replaced or when the request is destroyed. Null is allowed.
    void setUserData(Ref* userData);
    Ref* getUserData() const { return userData_; }

private:
    std::string url_;
    Type type_ = Type::GET;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    std::string tag_;
    Callback callback_;
    Ref* userData_ = nullptr;
};

}  // namespace eng
