/*
 * Puts ServerApi, GraphApi and a clock behind HTTP routes on 127.0.0.1. start() and run() both go
 * through bind(), which opens the store and the log, sets the clock, registers the routes and
 * takes the port; start() then serves on its own thread and run() on the caller's. A handler that
 * touches the store holds mutex_ while it builds a short-lived API object and passes its Answer to
 * reply(). reply() leaves the user and error in thread-local strings, which the logger prints and
 * clears after the response.
 */
#include "LocalServer.h"

#include <httplib.h>

#include <utility>

#include "GraphApi.h"
#include "ServerApi.h"

namespace localserver {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kText = "text/plain";
constexpr const char* kAuthHeader = "HTTPS-QUORVIX-AUTH";

// Who the request in hand was for and the error it got: set by a handler, read by the logger on
// the same thread.
thread_local std::string t_user;
thread_local std::string t_error;

// The path part of an address ("http://host:port/graph/" gives "/graph/"), as a regular
// expression that matches it literally.
std::string pathPattern(const std::string& address) {
    const size_t scheme = address.find("://");
    const size_t path = scheme == std::string::npos ? std::string::npos : address.find('/', scheme + 3);
    const std::string literal = path == std::string::npos ? "/" : address.substr(path);
    std::string pattern;
    for (const char c : literal) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// The request's access token, when it has one.
std::optional<std::string> tokenOf(const httplib::Request& request) {
    if (!request.has_param("access_token"))
        return std::nullopt;
    return request.get_param_value("access_token");
}

// Fills the response and notes for log() who it was for. The body is kept as the error for a
// status other than 200, so a 400 shows its reason in the log line.
void reply(httplib::Response& response, const ServerApi::Answer& answer) {
    response.status = answer.status;
    response.set_content(answer.body, answer.type.c_str());
    t_user = answer.user;
    if (answer.status != 200)
        t_error = answer.body;
}

}  // namespace

LocalServer::LocalServer(Options options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {}

// stop() comes first because the logger writes to log_ until the serving thread has been joined.
// stderr is not this object's to close.
LocalServer::~LocalServer() {
    stop();
    if (log_ && log_ != stderr)
        std::fclose(log_);
}

std::string LocalServer::origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// What a handler needs is set up before the port is taken, so the first request finds the store,
// log, clock and routes ready.
bool LocalServer::bind(std::string& error) {
    if (!store_.open(options_.db, error)) {
        error = "cannot open the database \"" + options_.db + "\": " + error;
        return false;
    }
    log_ = stderr;
    // The assignment sits inside the condition: with no file name log_ stays stderr, and on a
    // failed open it is null, which the destructor skips.
    if (!options_.logFile.empty() && !(log_ = std::fopen(options_.logFile.c_str(), "a"))) {
        log_ = nullptr;
        error = "cannot open the log \"" + options_.logFile + "\"";
        return false;
    }
    if (options_.clockSeconds)
        clock_.startAt(*options_.clockSeconds);
    routes();
    // Port 0 keeps the number the system gave; a fixed port keeps its own number or becomes -1, so
    // one check below covers both ways of failing.
    port_ = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                               : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(options_.port);
        return false;
    }
    return true;
}

bool LocalServer::start(std::string& error) {
    if (!bind(error))
        return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() has no effect before the accept loop runs.
    while (!server_->is_running()) std::this_thread::yield();
    return true;
}

bool LocalServer::run(std::string& error) {
    if (!bind(error))
        return false;
    std::fprintf(log_, "localserver: serving on %s\n", origin().c_str());
    std::fflush(log_);
    return server_->listen_after_bind();
}

// May be called again, as the destructor does after an explicit stop(): a joined thread is no
// longer joinable. It must not run on thread_ itself, which cannot join itself.
void LocalServer::stop() {
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

// Writes one line per request, such as "GET /geo user=- status=200"; a failed API call adds a
// blank and its JSON error. Flushed at once, so the log can be followed while the server runs.
void LocalServer::log(const httplib::Request& request, const httplib::Response& response) {
    std::fprintf(log_, "%s %s user=%s status=%d%s%s\n", request.method.c_str(), request.path.c_str(),
                 t_user.empty() ? "-" : t_user.c_str(), response.status, t_error.empty() ? "" : " ",
                 t_error.c_str());
    std::fflush(log_);
    // Cleared for the next request on this thread: /geo and getTime do not go through reply() and
    // would otherwise show the previous user.
    t_user.clear();
    t_error.clear();
}

void LocalServer::routes() {
    httplib::Server& server = *server_;
    server.set_payload_max_length(kMaxBody);
    // The game labels its base64 text "Content-Encoding: deflate"; left in place, the library
    // would try to inflate the body itself and answer 400 before any handler. This step runs
    // before the body is read and gets the request as const (cpp-httplib 0.11.4), though the
    // object is the server's own non-const request, so the header is erased through a const_cast;
    // the handlers decode the body themselves. The label is kept as "X-Original-Content-Encoding".
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        auto& headers = const_cast<httplib::Request&>(request).headers;
        const auto label = headers.find("Content-Encoding");
        if (label != headers.end()) {
            // The value is copied under the new name before the erase, which ends the life of what
            // `label` points to.
            headers.emplace("X-Original-Content-Encoding", label->second);
            headers.erase(label);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        // The handler's own lock is released before the logger runs, so taking the non-recursive
        // mutex here does not deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        log(request, response);
    });

    const std::string base = "/1.1/" + options_.settings.appId + "/";
    for (const char* name : {"getListLevelStars", "updateUser", "getListCurrentLevel", "getListHighScores"}) {
        const std::string request = name;
        server.Post(base + request, [this, request](const httplib::Request& in, httplib::Response& out) {
            std::lock_guard<std::mutex> lock(mutex_);
            reply(out, ServerApi(store_, options_.settings).gameServer(request, in.body));
        });
    }
    // Takes no lock: the clock is set in bind() and only read afterwards. The milliseconds go out
    // as a JSON string, not a number.
    server.Get(base + "getTime", [this](const httplib::Request&, httplib::Response& out) {
        out.set_content("{\"time\":\"" + std::to_string(clock_.nowMillis()) + "\"}", kJson);
    });
    server.Post("/b1.0/tickets", [this](const httplib::Request& in, httplib::Response& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply(out, ServerApi(store_, options_.settings).tickets(in.body));
    });
    server.Post("/b1.0/served", [this](const httplib::Request& in, httplib::Response& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply(out, ServerApi(store_, options_.settings).served(in.body));
    });

    graphRoutes(pathPattern(options_.settings.graphBase));
    graphRoutes(pathPattern(options_.settings.gamingGraphBase));

    // The time and location service answers plain text, and only with the auth header's value.
    const auto authorised = [this](const httplib::Request& in, httplib::Response& out) {
        if (in.get_header_value(kAuthHeader) == options_.settings.authValue)
            return true;
        out.status = 401;
        out.set_content("auth header missing", kText);
        return false;
    };
    server.Get("/", [this, authorised](const httplib::Request& in, httplib::Response& out) {
        if (authorised(in, out))
            out.set_content(std::to_string(clock_.nowMillis()), kText);
    });
    server.Get("/geo", [this, authorised](const httplib::Request& in, httplib::Response& out) {
        if (authorised(in, out))
            out.set_content(options_.geo, kText);
    });
    server.Get("/country", [this, authorised](const httplib::Request& in, httplib::Response& out) {
        if (!authorised(in, out))
            return;
        // Takes the first bracketed item: "[US],[CA],[]" has '[' at 0 and ']' at 3, so substr(1,
        // 2) gives "US". Without a pair of brackets the body is empty.
        const size_t open = options_.geo.find('[');
        const size_t close = options_.geo.find(']', open);
        out.set_content(open == std::string::npos || close == std::string::npos
                            ? std::string()
                            : options_.geo.substr(open + 1, close - open - 1),
                        kText);
    });
}

// A pattern has to match the whole path, and the id class has no '/', so the profile route cannot
// take "me/feed" or an id's picture, whatever the order of registration.
void LocalServer::graphRoutes(const std::string& base) {
    httplib::Server& server = *server_;
    // The client puts a friends path after a base ending in "/", so the seam holds "//".
    server.Get(base + "/v(2\\.2|10\\.0)/me/friends",
               [this](const httplib::Request& in, httplib::Response& out) {
                   std::lock_guard<std::mutex> lock(mutex_);
                   reply(out, GraphApi(store_).friends(tokenOf(in).value_or("")));
               });
    server.Get(base + "/v(2\\.0|10\\.0)/me/invitable_friends",
               [this](const httplib::Request& in, httplib::Response& out) {
                   std::lock_guard<std::mutex> lock(mutex_);
                   reply(out, GraphApi(store_).invitableFriends(tokenOf(in).value_or("")));
               });
    server.Get(base + "me/apprequests", [this](const httplib::Request& in, httplib::Response& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply(out, GraphApi(store_).appRequests(tokenOf(in).value_or("")));
    });
    // The token may come in the query or in a form body, since the library adds form fields to the
    // parameters; feed() also gets the raw body for the post's own fields.
    server.Post(base + "me/feed", [this](const httplib::Request& in, httplib::Response& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply(out, GraphApi(store_).feed(tokenOf(in).value_or(""), in.body));
    });
    server.Get(
        base + "([0-9A-Za-z_-]{1,64})/picture", [this](const httplib::Request& in, httplib::Response& out) {
            std::lock_guard<std::mutex> lock(mutex_);
            reply(out, GraphApi(store_).picture(in.matches[1], in.get_param_value("type"), tokenOf(in)));
        });
    server.Get(base + "([0-9A-Za-z_-]{1,64})", [this](const httplib::Request& in, httplib::Response& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply(out, GraphApi(store_).profile(in.matches[1], tokenOf(in).value_or("")));
    });
    // Request ids are digits and '_' here, narrower than the ids above, so a DELETE on "me" finds
    // no route.
    server.Delete(base + "([0-9_]{1,64})", [this](const httplib::Request& in, httplib::Response& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply(out, GraphApi(store_).deleteRequest(in.matches[1], tokenOf(in).value_or("")));
    });
    server.Post(base, [this](const httplib::Request& in, httplib::Response& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply(out, GraphApi(store_).batch(in.body));
    });
}

}  // namespace localserver
