#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"

namespace eng {
class Dictionary;
class HttpClient;
class HttpResponse;
}  // namespace eng

// Every HTTP request of the game goes through here: it sets the URL, method, body and headers,
// sends the request with the engine's HTTP client, keeps an optional in-memory cache of replies by
// URL, tells whether a reply counts as an error and hands the reply to a callable on the game
// thread. HTTP status codes and transport errors are not looked at: a failed transfer is an empty
// (or partial) reply.
//
// Ownership: a wrapper lives while its request is in flight (the request holds it); callers never
// see one. Threading: game thread only; callbacks run on the game thread, a cache hit before
// sendRequest returns.
class RequestWrapper : public eng::Ref {
public:
    // The reply's bytes (NULs included) and whether it counts as an error.
    using Callback = std::function<void(const std::string& reply, bool error)>;
    // The reply as a dictionary (null when it is not a JSON object) and whether it is an error.
    using JsonCallback = std::function<void(eng::Dictionary* dictionary, bool error)>;

    static constexpr size_t kCacheLimit = 512;
    static constexpr size_t kLogLimit = 1024;

    // Replies by URL, shared by every wrapper; at most kCacheLimit entries, never replaced or
    // trimmed, for the whole process.
    static std::unordered_map<std::string, std::string> cached;

    // Sends a request; `callback` runs exactly once. With a body: the body bytes, then
    // "Content-Encoding: deflate" when `deflateHeader` and "Content-Type: application/json" when
    // `jsonHeader` (never the auth header). Without: only the auth header, when `authHeader`.
    // A reply counts as an error when it contains "error" anywhere.
    static void sendRequest(const std::string& url, Callback callback, bool cache,
                            eng::HttpRequest::Type type, const std::string& body, bool deflateHeader,
                            bool jsonHeader, bool authHeader);
    // The same without the auth header; the reply is parsed first. An error is a reply that is not
    // a JSON object or has the key "error"; a word "error" in a value is not.
    static void sendRequestHandleJson(const std::string& url, JsonCallback callback, bool cache,
                                      eng::HttpRequest::Type type, const std::string& body,
                                      bool deflateHeader, bool jsonHeader);

    // `url` for a log line: every "access_token" value shows as "<hidden>".
    static std::string loggableUrl(const std::string& url);

    ~RequestWrapper() override = default;

private:
    RequestWrapper() = default;

    static RequestWrapper* create();
    void setUrl(const char* url);
    void send();
    void onHttpRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void onCompleteRequest(const std::string& reply);

    Callback callback_;
    bool cache_ = false;
    // Created here, handed to the HTTP client by send(); not held afterwards.
    eng::HttpRequest* request_ = nullptr;
};
