/*
 * Sends HTTP requests and delivers their replies to callbacks. sendRequest() creates a wrapper
 * with its request, fills in both and calls send(), which either answers from the cache or passes
 * the request to the engine's client. Both ways end in onCompleteRequest(), which runs the
 * callback. sendRequestHandleJson() uses the same path, but puts a parsing step with its own error
 * rule in front of the caller's callback.
 */
#include "online/RequestWrapper.h"

#include <vector>

#include "app/JsonConverter.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpResponse.h"
#include "engine/values/Dictionary.h"
#include "online/OnlineSettings.h"

std::unordered_map<std::string, std::string> RequestWrapper::cached;

RequestWrapper* RequestWrapper::create() {
    auto* wrapper = new RequestWrapper();
    wrapper->autorelease();
    wrapper->request_ = new eng::HttpRequest();
    // The request holds the wrapper until the client lets the finished request go.
    wrapper->request_->setUserData(wrapper);
    // The lambda captures a plain pointer and keeps nothing alive itself; it relies on the
    // request's hold on the wrapper.
    wrapper->request_->setResponseCallback([wrapper](eng::HttpClient* client, eng::HttpResponse* response) {
        wrapper->onHttpRequestCompleted(client, response);
    });
    return wrapper;
}

void RequestWrapper::setUrl(const char* url) {
    request_->setUrl(url);
}

void RequestWrapper::sendRequest(const std::string& url, Callback callback, bool cache,
                                 eng::HttpRequest::Type type, const std::string& body, bool deflateHeader,
                                 bool jsonHeader, bool authHeader) {
    RequestWrapper* wrapper = create();
    wrapper->setUrl(url.c_str());
    wrapper->request_->setRequestType(type);
    wrapper->callback_ = std::move(callback);
    wrapper->cache_ = cache;
    std::vector<std::string> headers;
    if (body.empty()) {
        if (authHeader)
            headers.push_back("HTTPS-QUORVIX-AUTH: " + OnlineSettings::get().authValue);
    } else {
        wrapper->request_->setRequestData(body.data(), body.size());
        if (deflateHeader)
            headers.emplace_back("Content-Encoding: deflate");
        if (jsonHeader)
            headers.emplace_back("Content-Type: application/json");
    }
    wrapper->request_->setHeaders(std::move(headers));
    wrapper->send();
    // On a cache hit this line follows the "Received Http" line, since send() has already run the
    // callback. The URL is cut before masking, and a token cut short by the limit is still hidden
    // up to its end.
    ENG_LOGD("online", "Send Http: %s", loggableUrl(url.substr(0, kLogLimit)).c_str());
}

void RequestWrapper::sendRequestHandleJson(const std::string& url, JsonCallback callback, bool cache,
                                           eng::HttpRequest::Type type, const std::string& body,
                                           bool deflateHeader, bool jsonHeader) {
    // The flag from the plain text search is ignored here: {"note":"no error"} would set it, yet
    // the object has no "error" key, so the callback gets false.
    sendRequest(
        url,
        [callback = std::move(callback)](const std::string& reply, bool) {
            eng::Dictionary* dictionary = JsonConverter::dictionaryFrom(reply);
            if (!callback)
                return;
            if (!dictionary) {
                callback(nullptr, true);
                return;
            }
            callback(dictionary, dictionary->objectForKey("error") != nullptr);
        },
        cache, type, body, deflateHeader, jsonHeader, false);
}

void RequestWrapper::send() {
    eng::HttpRequest* request = request_;
    request_ = nullptr;
    // With caching off the result is end(), the same as a miss. The URL alone is the key, so
    // requests that differ only in method or body share an entry.
    const auto hit = cache_ ? cached.find(request->getUrl()) : cached.end();
    if (hit != cached.end()) {
        // A copy, so that the reply stays valid whatever the callback does to the shared map.
        const std::string reply = hit->second;
        onCompleteRequest(reply);
    } else {
        eng::HttpClient::getInstance()->send(request);
    }
    // Drops the reference from create(). It comes last because the request's URL is read above and
    // the request holds this wrapper.
    request->release();
}

void RequestWrapper::onHttpRequestCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    const std::vector<char>& data = *response->getResponseData();
    const std::string reply(data.begin(), data.end());
    // emplace keeps an existing entry, so when two requests for one URL overlap, the reply that
    // arrives first stays.
    if (cache_ && cached.size() < kCacheLimit)
        cached.emplace(response->getHttpRequest()->getUrl(), reply);
    onCompleteRequest(reply);
}

void RequestWrapper::onCompleteRequest(const std::string& reply) {
    ENG_LOGD("online", "Received Http: %s", reply.substr(0, kLogLimit).c_str());
    const bool error = reply.find("error") != std::string::npos;
    if (callback_)
        callback_(reply, error);
}

std::string RequestWrapper::loggableUrl(const std::string& url) {
    static const std::string kKey = "access_token=";
    std::string shown = url;
    for (size_t at = shown.find(kKey); at != std::string::npos; at = shown.find(kKey, at)) {
        // The name must start the text or follow '?' or '&', so a longer name such as
        // "my_access_token=" is stepped over unchanged.
        if (at > 0 && shown[at - 1] != '?' && shown[at - 1] != '&') {
            at += kKey.size();
            continue;
        }
        const size_t start = at + kKey.size();
        const size_t end = shown.find_first_of("&#", start);
        shown.replace(start, (end == std::string::npos ? shown.size() : end) - start, "<hidden>");
        // The search resumes at the replacement, which cannot match the key, so the loop moves on:
        // "?access_token=abc&x=1" becomes "?access_token=<hidden>&x=1".
        at = start;
    }
    return shown;
}
