/*
 * Runs the HTTP client against a real server on the loopback interface and checks what completion
 * callbacks receive. A test sends a request, the transfer proceeds in the background, and the
 * completion waits until scheduler_.update() calls it on the test's own thread. Server handlers
 * run on other threads and report back through a locked record, promises and an atomic flag. The
 * fixture connects the client singleton to its scheduler before each test and destroys the client
 * before stopping the server.
 */
#include "engine/network/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/curl/CurlTransport.h"
#include "engine/network/null/NullTransport.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {
namespace {

using Type = HttpRequest::Type;
using namespace std::chrono_literals;

// An HTTP server on 127.0.0.1 at a port of the system's choosing, serving on its own thread from
// start() to stop().
class LocalServer {
public:
    // Destroying a thread that is still joinable terminates the process, so the server is stopped
    // here even if a test ended early.
    ~LocalServer() { stop(); }

    // Routes are registered before start(), so the table is not changed while the server thread
    // reads it.
    httplib::Server& routes() { return server_; }
    void start() {
        // Binding on the calling thread makes the port known before the server thread starts, so
        // url() is usable once start() returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // A failed assertion returns only from start(). The thread has not been created then, so a
        // later stop() does nothing.
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() has no effect before the accept loop runs.
        while (!server_.is_running()) std::this_thread::yield();
    }
    // May be called repeatedly: after the join the thread is no longer joinable, so the calls from
    // a test body, TearDown and the destructor do not conflict. Once it returns, the serving
    // thread has ended.
    void stop() {
        if (!thread_.joinable())
            return;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A port on 127.0.0.1 that refuses connections: bound, so nothing else takes it, but not listening.
class RefusingPort {
public:
    RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The zeroed address asks for port 0, which lets the system pick a free one, and
        // getsockname then reads back the choice. If either call fails, port_ stays 0, which the
        // user of this class checks for.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    // Closing the socket gives the port up, so the object has to live until the connection attempt
    // is over.
    ~RefusingPort() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// What the server saw of the last request, written on a server thread.
class SeenRequest {
public:
    // Replaces the whole previous record. Old headers are cleared first so that none survives from
    // an earlier request, and if a header name is repeated only one value is kept.
    void record(const httplib::Request& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        method_ = request.method;
        body_ = request.body;
        headers_.clear();
        for (const auto& [name, value] : request.headers) headers_[name] = value;
    }
    // Returns a copy made under the lock, because a server thread may overwrite the member right
    // afterwards. An empty result means that no request was recorded.
    std::string method() {
        std::lock_guard<std::mutex> lock(mutex_);
        return method_;
    }
    std::string body() {
        std::lock_guard<std::mutex> lock(mutex_);
        return body_;
    }
    // The lookup is case-sensitive, unlike HTTP header names themselves, and an absent header
    // gives an empty string.
    std::string header(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = headers_.find(name);
        return found == headers_.end() ? "" : found->second;
    }

private:
    std::mutex mutex_;
    std::string method_;
    std::string body_;
    std::map<std::string, std::string> headers_;
};

// Flags its own destruction, to show when a request let go of its user data.
class Tracker : public Ref {
public:
    // Keeps a reference to the caller's flag, so the flag must outlive the tracker.
    explicit Tracker(bool& destroyed) : destroyed_(destroyed) {}
    ~Tracker() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

// Values copied out of the response during the callback, so a test can check them without holding
// on to the response. The delivered flag is what the tick loop waits for.
struct Outcome {
    bool delivered = false;
    HttpClient* client = nullptr;
    int code = 0;
    std::string body;
    bool succeeded = false;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

// The explicit length is needed because construction from a plain character pointer would stop at
// the leading NUL and give an empty string. The readable letters in the middle also serve as a
// marker when the log is searched for the body.
const std::string kBinary("\0bin\0\xff\x01\0", 8);

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = server_.routes();
        routes.Get("/hello", [this](const httplib::Request& request, httplib::Response& response) {
            seen_.record(request);
            response.set_content("hello there", "text/plain");
        });
        routes.Get("/binary", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kBinary, "application/octet-stream");
        });
        routes.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("oops", "text/plain");
        });
        routes.Post("/upload", [this](const httplib::Request& request, httplib::Response& response) {
            seen_.record(request);
            response.set_content("stored", "text/plain");
        });
        routes.Delete("/item", [this](const httplib::Request& request, httplib::Response& response) {
            seen_.record(request);
            response.status = 204;
        });
        routes.Get("/second", [this](const httplib::Request&, httplib::Response& response) {
            // A promise can be fulfilled only once, so a test may request this route a single
            // time; the same holds for "/stall".
            secondStarted_.set_value();
            response.set_content("second", "text/plain");
        });
        // Holds its answer back until the test releases it.
        routes.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            // Arrival is signalled before the wait, so a test can act while this transfer is known
            // to be in progress.
            stalled_.set_value();
            // True only when 20 seconds pass without a release. The bound also lets the server
            // shut down if a test never releases the answer.
            gaveUpWaiting_ = released_.wait_for(20s) != std::future_status::ready;
            response.set_content("late", "text/plain");
        });
        server_.start();
        // The singleton is destroyed after each test, so every new instance has to be given this
        // fixture's scheduler.
        HttpClient::getInstance()->setDeliveryScheduler(&scheduler_);
    }

    void TearDown() override {
        // The client goes first, while the scheduler and server it uses still exist.
        HttpClient::destroyInstance();
        server_.stop();
    }

    // A new request (count 1) whose completion is written to `outcome`.
    static HttpRequest* newRequest(Type type, const std::string& url, Outcome& outcome) {
        auto* request = new HttpRequest();
        request->setRequestType(type);
        request->setUrl(url);
        request->setResponseCallback([&outcome](HttpClient* client, HttpResponse* response) {
            outcome.delivered = true;
            outcome.client = client;
            outcome.code = response->getResponseCode();
            // Copying by range keeps NUL bytes in the body.
            outcome.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            outcome.succeeded = response->isSucceed();
            outcome.error = response->getErrorBuffer();
            outcome.tag = response->getHttpRequest()->getTag();
            outcome.thread = std::this_thread::get_id();
        });
        return request;
    }

    // Sends a request, shaped further by `configure`, and ticks the scheduler until it is delivered.
    Outcome fetch(Type type, const std::string& url,
                  const std::function<void(HttpRequest&)>& configure = {}) {
        Outcome outcome;
        HttpRequest* request = newRequest(type, url, outcome);
        if (configure)
            configure(*request);
        HttpClient::getInstance()->send(request);
        // Released before any tick, so from here on only the client's own reference keeps the
        // request alive.
        request->release();
        EXPECT_TRUE(tickUntil([&] { return outcome.delivered; })) << url;
        // Shows that the callback ran inside the scheduler tick and not on a background thread.
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
        return outcome;
    }

    // Ticks the scheduler until `done` holds; false if it still does not after a generous bound,
    // which only keeps a broken client from hanging the run.
    bool tickUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            // Passes no game time; the tick is there to hand over completions that have arrived.
            scheduler_.update(0);
            std::this_thread::yield();
        }
        return true;
    }

    Scheduler scheduler_;
    SeenRequest seen_;
    std::promise<void> secondStarted_;
    std::promise<void> stalled_;
    std::promise<void> release_;
    // Members are initialised in declaration order, so this must stay below the promise it is made
    // from.
    std::shared_future<void> released_ = release_.get_future().share();
    // Written on a server thread and read by the test, hence atomic.
    std::atomic<bool> gaveUpWaiting_{false};
    LocalServer server_;  // last, so its handlers never outlive what they use
};

TEST_F(HttpClientTest, GetDeliversStatusAndBody) {
    const Outcome outcome = fetch(Type::GET, server_.url("/hello"));
    EXPECT_EQ(seen_.method(), "GET");
    EXPECT_EQ(outcome.client, HttpClient::getInstance());
    EXPECT_EQ(outcome.code, 200);
    EXPECT_EQ(outcome.body, "hello there");
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.error, "");
}

TEST_F(HttpClientTest, PostSendsBinaryBodyAndHeadersWithoutLoggingThemOrTheQuery) {
    std::mutex linesMutex;
    std::vector<std::string> lines;
    const LogLevel previousLevel = Log::level();
    Log::setLevel(LogLevel::Debug);
    // Log lines may come from the client's background thread as well as from this one, so the list
    // is locked.
    Log::setSink([&](LogLevel level, const std::string& module, const std::string& text) {
        std::lock_guard<std::mutex> lock(linesMutex);
        lines.push_back(std::to_string(static_cast<int>(level)) + " " + module + " " + text);
    });

    const std::string url = server_.url("/upload");
    // The query and the token share the marker "s3cret", so one search per log line covers both.
    const Outcome outcome = fetch(Type::POST, url + "?access_token=s3cret-query", [](HttpRequest& request) {
        request.setRequestData(kBinary.data(), kBinary.size());
        // No Content-Encoding here: the test server would decode the body before we see it.
        request.setHeaders({"Content-Type: application/octet-stream", "Authorization: Bearer s3cret-token"});
    });
    // The sink refers to locals of this test and must be removed before they go out of scope. The
    // level is global too and is put back.
    Log::setSink({});
    Log::setLevel(previousLevel);

    EXPECT_EQ(seen_.method(), "POST");
    EXPECT_EQ(seen_.body(), kBinary);
    EXPECT_EQ(seen_.header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(seen_.header("Authorization"), "Bearer s3cret-token");
    EXPECT_EQ(outcome.body, "stored");

    std::lock_guard<std::mutex> lock(linesMutex);
    // The entry is level, module and text as the sink joined them. The request went to the URL
    // with a query, but the logged URL ends at "/upload".
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0 http Send Http: " + url), lines.end());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        EXPECT_EQ(line.find("bin"), std::string::npos) << line;
    }
}

TEST_F(HttpClientTest, DeleteUsesItsMethod) {
    const Outcome outcome = fetch(Type::DELETE, server_.url("/item"));
    EXPECT_EQ(seen_.method(), "DELETE");
    EXPECT_EQ(outcome.code, 204);
    // Success is not tied to status 200: a 204 without a body counts too.
    EXPECT_TRUE(outcome.succeeded);
}

TEST_F(HttpClientTest, ResponseBodyKeepsNuls) {
    const Outcome outcome = fetch(Type::GET, server_.url("/binary"));
    // String comparison covers the full length, so a body cut at a NUL would fail here.
    EXPECT_EQ(outcome.body, kBinary);
}

TEST_F(HttpClientTest, ErrorStatusIsDeliveredWithItsBodyAsNotSucceeded) {
    struct Case {
        const char* path;
        int code;
        const char* body;
    };
    // No route is registered for "/missing", so the server itself answers 404, while "/broken"
    // sets 500 and a body. The status alone makes succeeded false; the error text is reserved for
    // transfers that break.
    for (const Case& c : {Case{"/missing", 404, ""}, Case{"/broken", 500, "oops"}}) {
        const Outcome outcome = fetch(Type::GET, server_.url(c.path));
        EXPECT_EQ(outcome.code, c.code) << c.path;
        EXPECT_EQ(outcome.body, c.body) << c.path;
        EXPECT_FALSE(outcome.succeeded) << c.path;
        // The transfer itself went well.
        EXPECT_EQ(outcome.error, "") << c.path;
    }
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithNoBytes) {
    // Lives to the end of the test, so the port stays reserved while the client tries to connect.
    RefusingPort port;
    ASSERT_GT(port.port(), 0);
    const Outcome outcome = fetch(Type::GET, "http://127.0.0.1:" + std::to_string(port.port()) + "/hello");
    EXPECT_EQ(outcome.code, HttpResponse::NO_RESPONSE_CODE);
    EXPECT_EQ(outcome.body, "");
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_NE(outcome.error, "");
}

TEST_F(HttpClientTest, RequestAndItsUserDataLiveUntilTheCompletionIsDelivered) {
    bool userDataDestroyed = false;
    auto* userData = new Tracker(userDataDestroyed);
    const Outcome outcome = fetch(Type::GET, server_.url("/hello"), [&](HttpRequest& request) {
        request.setTag("greeting");
        request.setUserData(userData);
        // Gives up the creator's reference, which leaves the request as the sole owner of the
        // tracker.
        userData->release();
    });
    // The caller let go of the request at once; the client kept it for the callback.
    EXPECT_EQ(outcome.tag, "greeting");
    // The flag is already set when fetch returns, so the client let go of the request no later
    // than the tick that delivered it.
    EXPECT_TRUE(userDataDestroyed);
}

TEST_F(HttpClientTest, CompletionsWaitForTheGameThreadAndComeInOrder) {
    HttpClient* client = HttpClient::getInstance();
    // With no scheduler to hand them to, finished requests pile up in the client.
    client->setDeliveryScheduler(nullptr);

    std::vector<std::string> order;
    // Includes a path that ends in 404, so a failed request must keep its place in the order as
    // well.
    const std::vector<std::string> paths = {"/hello", "/second", "/missing", "/binary"};
    for (const std::string& path : paths) {
        auto* request = new HttpRequest();
        request->setUrl(server_.url(path));
        request->setResponseCallback([&order, path](HttpClient*, HttpResponse*) { order.push_back(path); });
        client->send(request);
        request->release();
    }
    // Transfers run one after another, so the first has completed once the second reaches the
    // server; with no scheduler it waits in the client.
    ASSERT_EQ(secondStarted_.get_future().wait_for(20s), std::future_status::ready);
    client->setDeliveryScheduler(&scheduler_);
    // Attaching the scheduler must not call anything by itself; delivery waits for the next tick.
    EXPECT_TRUE(order.empty());

    scheduler_.update(0);
    ASSERT_FALSE(order.empty());
    // Only the first completion is certain by now, since the later transfers may still be running.
    // The remaining ones are awaited by further ticks.
    EXPECT_EQ(order.front(), "/hello");
    EXPECT_TRUE(tickUntil([&] { return order.size() == paths.size(); }));
    EXPECT_EQ(order, paths);
}

TEST_F(HttpClientTest, DestroyAbandonsTransfersWithoutCallingBackOrLeaking) {
    HttpClient* client = HttpClient::getInstance();
    int callbacks = 0;
    bool destroyed[3] = {false, false, false};
    // The stalled request comes first, so the other two are still queued behind it when the client
    // is destroyed.
    const std::string paths[3] = {"/stall", "/hello", "/hello"};
    for (int i = 0; i < 3; ++i) {
        auto* request = new HttpRequest();
        request->setUrl(server_.url(paths[i]));
        request->setResponseCallback([&callbacks](HttpClient*, HttpResponse*) { ++callbacks; });
        auto* userData = new Tracker(destroyed[i]);
        request->setUserData(userData);
        userData->release();
        client->send(request);
        request->release();
    }
    // Waits until the server holds the first request, so that destruction meets a transfer in
    // progress and not merely a queue.
    ASSERT_EQ(stalled_.get_future().wait_for(20s), std::future_status::ready);

    HttpClient::destroyInstance();
    // A tick after destruction would run any completion left behind in the scheduler.
    scheduler_.update(0);
    EXPECT_EQ(callbacks, 0);
    // Each tracker dies only with its request, so three flags mean that the running request and
    // both queued ones were released.
    EXPECT_TRUE(destroyed[0] && destroyed[1] && destroyed[2]);

    // The stalled answer was never awaited: the server was still holding it back.
    release_.set_value();
    // Stopping joins the server thread, so the handler has written its flag before it is read. Had
    // destruction waited for the answer, the handler would have timed out after 20 seconds and set
    // the flag.
    server_.stop();
    EXPECT_FALSE(gaveUpWaiting_);
}

TEST_F(HttpClientTest, NullTransportFailsEveryRequestAtOnce) {
    HttpClient::getInstance()->setTransport(std::make_unique<NullTransport>());
    const Outcome outcome = fetch(Type::GET, server_.url("/hello"));
    // The "/hello" handler records what it receives, so an empty method shows that the request did
    // not reach it.
    EXPECT_EQ(seen_.method(), "");
    EXPECT_EQ(outcome.code, HttpResponse::NO_RESPONSE_CODE);
    EXPECT_EQ(outcome.body, "");
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_NE(outcome.error, "");
}

TEST_F(HttpClientTest, BodyPastTheTransportLimitFails) {
    // The limit is 7 bytes for a body of 8, the smallest excess that must make the transfer fail.
    HttpClient::getInstance()->setTransport(std::make_unique<CurlTransport>(kBinary.size() - 1));
    const Outcome outcome = fetch(Type::GET, server_.url("/binary"));
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_NE(outcome.error, "");
}

}  // namespace
}  // namespace eng
