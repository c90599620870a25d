/*
 * Runs one HTTP transfer at a time on a reused libcurl easy handle, driven through a multi handle
 * so that a stop request can interrupt the wait. perform() sets the options, headers, body sink
 * and error buffer, then calls run(), which blocks until the transfer ends or a stop is requested.
 * Body bytes pass through onBodyBytes() into the response as they arrive, up to maxBodyBytes_.
 * Both handles are shared by successive calls, so calls must not overlap.
 */
#include "engine/network/curl/CurlTransport.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

#include "engine/base/Log.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace eng {
namespace {

// Where the body of the transfer in progress goes.
struct BodySink {
    HttpResponse* response;
    size_t limit;
    size_t received = 0;
    bool tooLong = false;
};

size_t onBodyBytes(char* bytes, size_t size, size_t count, void* sinkPointer) {
    auto* sink = static_cast<BodySink*>(sinkPointer);
    const size_t len = size * count;
    // received never exceeds limit, so the subtraction cannot wrap. With a limit of 10 and 8
    // received, 2 more bytes pass, while a chunk of 3 is refused whole.
    if (len > sink->limit - sink->received) {
        sink->tooLong = true;
        return 0;  // curl ends the transfer with a write error
    }
    sink->received += len;
    sink->response->appendResponseData(bytes, len);
    return len;
}

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// The request's header lines, plus an empty "Expect:" for bodies: curl would otherwise ask
// larger bodies to be accepted first and wait up to a second for servers that never answer that.
HeaderList headerList(const HttpRequest& request) {
    curl_slist* list = nullptr;
    for (const std::string& line : request.getHeaders()) list = curl_slist_append(list, line.c_str());
    if (request.getRequestDataSize() > 0)
        list = curl_slist_append(list, "Expect:");
    return HeaderList(list);
}

}  // namespace

CurlTransport::CurlTransport(size_t maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {
    // libcurl's global set-up is process-wide, so it runs once however many transports are made.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    if (!multi_ || !easy_)
        ENG_LOGE("http", "libcurl could not be set up; requests will fail");
}

CurlTransport::~CurlTransport() {
    if (easy_)
        curl_easy_cleanup(easy_);
    if (multi_)
        curl_multi_cleanup(multi_);
}

void CurlTransport::setOptions(const HttpRequest& request) {
    // Drops what the previous request set, such as a custom method or a body, which would
    // otherwise carry over.
    curl_easy_reset(easy_);
    curl_easy_setopt(easy_, CURLOPT_URL, request.getUrl().c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_SECONDS);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT, TOTAL_TIMEOUT_SECONDS);
    // A redirect is returned as the answer itself, so a 302 reaches the caller with isSucceed()
    // false.
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);

    const bool hasBody = request.getRequestDataSize() > 0;
    const auto bodySize = static_cast<curl_off_t>(request.getRequestDataSize());
    switch (request.getRequestType()) {
        case HttpRequest::Type::GET:
            curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Type::POST:
            // Always set the fields, even empty: a POST without them would read its body from stdin.
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
            // curl keeps this pointer without copying, so the body must stay unchanged until run()
            // returns. The explicit size lets NUL bytes through.
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, hasBody ? request.getRequestData() : "");
            break;
        case HttpRequest::Type::DELETE:
            if (hasBody) {
                curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
                curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request.getRequestData());
            }
            // Post fields alone would make curl send a POST, so the method word is replaced here;
            // without a body it replaces the default GET.
            curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }
}

int CurlTransport::run(const std::stop_token& stop) {
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK)
        return CURLE_FAILED_INIT;
    // Keeps this value when a stop request ends the loop, and perform() turns it into "abandoned".
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    {
        // A stop request wakes the wait below at once rather than at the next poll time-out.
        const std::stop_callback wake(stop, [this] { curl_multi_wakeup(multi_); });
        bool done = false;
        while (!done && !stop.stop_requested()) {
            int running = 0;
            if (curl_multi_perform(multi_, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    result = message->data.result;
                    done = true;
                }
            }
            // Sleeps until there is socket activity, a wakeup or 1000 ms have passed, then lets
            // curl work again.
            if (!done && curl_multi_poll(multi_, nullptr, 0, 1000, nullptr) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
        }
    }
    // Reached from every exit of the loop, so the next call can add the same easy handle again.
    curl_multi_remove_handle(multi_, easy_);
    return result;
}

void CurlTransport::perform(const HttpRequest& request, HttpResponse& response, std::stop_token stop) {
    if (!multi_ || !easy_) {
        response.setFailed("libcurl is not available");
        return;
    }
    setOptions(request);
    // curl does not copy the list, so it has to outlive run().
    const HeaderList headers = headerList(request);
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers.get());
    BodySink sink{&response, maxBodyBytes_};
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, onBodyBytes);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &sink);
    char errorText[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText);

    const auto result = static_cast<CURLcode>(run(stop));

    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    // Zero means no status arrived and leaves NO_RESPONSE_CODE in place. A transfer that breaks
    // off midway keeps the status it got.
    if (code > 0)
        response.setResponseCode(static_cast<int>(code));
    // errorText is a local, so the longer-lived handle must not keep pointing at it.
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, nullptr);
    // An HTTP error status is no transfer failure: a whole 404 answer returns here without
    // setFailed().
    if (result == CURLE_OK)
        return;

    std::string error;
    // Tested first because curl itself reports the refused chunk only as a write error, which
    // would hide the size limit.
    if (sink.tooLong) {
        error = "response body longer than " + std::to_string(maxBodyBytes_) + " bytes";
    } else if (result == CURLE_ABORTED_BY_CALLBACK) {
        error = "abandoned";
    } else {
        error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
    }
    ENG_LOGW("http", "Request failed: %s", error.c_str());
    response.setFailed(std::move(error));
}

}  // namespace eng
