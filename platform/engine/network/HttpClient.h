#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "engine/network/HttpTransport.h"

namespace eng {

class HttpRequest;
class HttpResponse;
class Scheduler;

// Sends HttpRequests one at a time, first in first out, on a worker thread of its own, and
// delivers each completion to the request's callback on the game thread, in the order the
// transfers ended, through Scheduler::runOnGameThread() of the delivery scheduler: the director's
// unless another is set (tests). With none, completions wait in the client. Transfers go through
// the transport the program installed with useDefaultTransport() (the desktop's is libcurl); with
// none installed every request fails at once (NullTransport, logged when the client starts).
// Singleton; every member is for the game thread.
class HttpClient {
public:
    using TransportFactory = std::function<std::unique_ptr<HttpTransport>()>;

    // The transport every client made from now on starts with; chosen once at program start by
    // whoever links the back ends (the desktop runner, the test main). Null uninstalls it.
    static void useDefaultTransport(TransportFactory factory);

    static HttpClient* getInstance();
    // Stops the worker, abandoning the transfer in flight and those queued, and releases their
    // requests without calling back; completions not yet delivered are dropped too. Nothing of the
    // client runs afterwards. No effect when there is no client.
    static void destroyInstance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues `request` (retained until its completion is delivered or dropped) and logs its URL,
    // without the query, at debug level under "http". Null is logged and ignored.
    void send(HttpRequest* request);

    // Where completions are delivered; not owned, and it must outlive the client or be replaced
    // first. Null holds completions back. Completions already waiting are delivered at its next tick.
    void setDeliveryScheduler(Scheduler* scheduler);

    // Replaces the transport for the transfers that start from now on; null means NullTransport.
    void setTransport(std::unique_ptr<HttpTransport> transport);

private:
    HttpClient();
    ~HttpClient();

    void work(std::stop_token stop);
    // Posts a delivery of the waiting completions to the scheduler, if there is one. Needs mutex_.
    void postDeliveryLocked();
    // Calls back for the completions waiting now.
    void deliverCompleted();

    std::mutex mutex_;
    std::condition_variable_any queued_;
    // Each response holds its request; the client holds one reference to each response.
    std::deque<HttpResponse*> toSend_;
    std::deque<HttpResponse*> completed_;
    std::shared_ptr<HttpTransport> transport_;
    Scheduler* scheduler_ = nullptr;
    // Lets deliveries queued in the scheduler tell whether the client is still there.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::jthread worker_;  // last, so it starts once everything above exists
};

}  // namespace eng
