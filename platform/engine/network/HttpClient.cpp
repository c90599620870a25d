#include "engine/network/HttpClient.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/null/NullTransport.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {
namespace {

HttpClient* g_instance = nullptr;

HttpClient::TransportFactory& defaultTransport() {
    static HttpClient::TransportFactory factory;
    return factory;
}

std::unique_ptr<HttpTransport> makeTransport() {
    std::unique_ptr<HttpTransport> transport = defaultTransport() ? defaultTransport()() : nullptr;
    if (transport)
        return transport;
    ENG_LOGE("http", "no transport installed: every request fails");
    return std::make_unique<NullTransport>();
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_instance) {
        g_instance = new HttpClient();
        // Completions run in the director's frame, after the timers.
        g_instance->setDeliveryScheduler(Director::getInstance()->getScheduler());
    }
    return g_instance;
}

void HttpClient::useDefaultTransport(TransportFactory factory) {
    defaultTransport() = std::move(factory);
}

void HttpClient::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

HttpClient::HttpClient()
    : transport_(makeTransport()), worker_([this](std::stop_token stop) { work(stop); }) {}

HttpClient::~HttpClient() {
    worker_.request_stop();
    worker_.join();
    // The worker is gone, so what is left is the game thread's alone; deliveries still queued in
    // the scheduler find the client gone.
    alive_.reset();
    for (HttpResponse* response : toSend_) response->release();
    for (HttpResponse* response : completed_) response->release();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        ENG_LOGW("http", "Ignoring a null request");
        return;
    }
    // Without the query, which may carry tokens.
    const std::string& url = request->getUrl();
    ENG_LOGD("http", "Send Http: %s", url.substr(0, url.find('?')).c_str());
    auto* response = new HttpResponse(request);
    std::lock_guard<std::mutex> lock(mutex_);
    toSend_.push_back(response);
    queued_.notify_one();
}

void HttpClient::setDeliveryScheduler(Scheduler* scheduler) {
    std::lock_guard<std::mutex> lock(mutex_);
    scheduler_ = scheduler;
    if (!completed_.empty())
        postDeliveryLocked();
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    if (!transport)
        transport = std::make_unique<NullTransport>();
    std::shared_ptr<HttpTransport> previous(std::move(transport));
    std::lock_guard<std::mutex> lock(mutex_);
    // A transfer in flight keeps the previous transport alive until it ends.
    transport_.swap(previous);
}

void HttpClient::work(std::stop_token stop) {
    while (true) {
        HttpResponse* response = nullptr;
        std::shared_ptr<HttpTransport> transport;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            queued_.wait(lock, stop, [this] { return !toSend_.empty(); });
            if (stop.stop_requested())
                return;
            response = toSend_.front();
            toSend_.pop_front();
            transport = transport_;
        }
        transport->perform(*response->getHttpRequest(), *response, stop);
        std::lock_guard<std::mutex> lock(mutex_);
        completed_.push_back(response);
        postDeliveryLocked();
    }
}

void HttpClient::postDeliveryLocked() {
    if (!scheduler_)
        return;
    // The queued function holds no reference counts: those may be touched on the game thread only.
    scheduler_->runOnGameThread([this, alive = std::weak_ptr<const bool>(alive_)] {
        if (!alive.expired())
            deliverCompleted();
    });
}

void HttpClient::deliverCompleted() {
    std::deque<HttpResponse*> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(completed_);
    }
    // A callback may destroy the client; the rest of the batch is then dropped uncalled.
    const std::weak_ptr<const bool> alive = alive_;
    for (HttpResponse* response : batch) {
        if (!alive.expired()) {
            // A copy, so the callback may replace the request's callback while it runs.
            const HttpRequest::Callback callback = response->getHttpRequest()->getResponseCallback();
            if (callback)
                callback(this, response);
        }
        response->release();
    }
}

}  // namespace eng
