#pragma once

#include <optional>
#include <string>

// The addresses of the outside services and the two secrets the online client sends, read once
// from a JSON object file ("services.json" beside the key-value store, or the file the runner's
// `--services FILE` names). Every key is optional; a missing or refused one keeps its default:
//
//   "game_server_origin"  scheme and host of the game server; requests go to
//                         origin + "/1.1/" + "app_id" + "/" + request name
//   "app_id"              the social-network application id (digits)
//   "tickets_base"        support tickets ("/b1.0/tickets", "/b1.0/served" below it)
//   "time_base"           time and location ("/geo", "/country" below it)
//   "graph_base", "gaming_graph_base"  the two Graph hosts, each ending in "/"
//   "terms_url", "privacy_url", "terms_of_service_url", "achievement_url_prefix"  pages shown
//   "token_key"           16 printable characters, the key that encrypts the access token
//   "auth_value"          27 printable characters, the time service's auth header value
//
// The defaults point at the local test server on 127.0.0.1, so nothing leaves the machine unless a
// file says so. An address must be https, or http on a loopback host (127.0.0.1, localhost, [::1]);
// anything else is logged under "online" and the default kept. The token key and the auth value
// are never logged: a refused one is named by its key only.
//
// Threading: game thread (the runner's main() may call useFile before the game starts).
class OnlineSettings {
public:
    // The default origin of every service: the local server's default port.
    static constexpr int kDefaultPort = 8787;

    std::string gameServerOrigin;
    std::string appId;
    std::string ticketsBase;
    std::string timeBase;
    std::string graphBase;
    std::string gamingGraphBase;
    std::string termsUrl;
    std::string privacyUrl;
    std::string termsOfServiceUrl;
    std::string achievementUrlPrefix;
    std::string tokenKey;
    std::string authValue;

    // The settings of the run: on first use the file given to useFile, else "services.json" in
    // the writable path when it exists (a bad one is logged and the defaults kept), else the
    // defaults.
    static const OnlineSettings& get();
    // Reads `path` as the run's settings file. False, with a line on stderr, when it cannot be
    // read or is not a JSON object (the runner then exits 2); refused values are only logged.
    static bool useFile(const std::string& path);
    // Forgets the settings and the file, so the next get() reads again (tests).
    static void reset();

    // The defaults in code, aimed at http://127.0.0.1:`port`.
    static OnlineSettings defaults(int port = kDefaultPort);
    // The defaults overlaid with the JSON object `text`; null (logged, naming `source`) when the
    // text is not a JSON object.
    static std::optional<OnlineSettings> parse(const std::string& text, const std::string& source);
    // The settings as a JSON object text with every key.
    std::string toJson() const;

    // origin + "/1.1/" + app id.
    std::string gameServerBase() const { return gameServerOrigin + "/1.1/" + appId; }

    // Whether `address` may be used: https, or http with a loopback host.
    static bool isAllowedAddress(const std::string& address);
};
