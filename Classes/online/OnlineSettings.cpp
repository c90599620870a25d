/*
 * Loads the service addresses and secrets from JSON and keeps one checked copy for the process.
 * The table kFields ties a JSON key to a member and its check, and both parse() and toJson() walk
 * it, so reading and writing agree on the keys. parse() starts from defaults() and overwrites just
 * the members whose values accept() passes. get() fills the shared g_settings on demand, useFile()
 * fills it at once and reset() empties it. References returned by get() point into that shared
 * object, so a later successful useFile() or a reset() leaves them dangling.
 */
#include "online/OnlineSettings.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {

constexpr const char* kFileName = "services.json";

std::unique_ptr<OnlineSettings> g_settings;
// Empty unless useFile() has succeeded since the last reset().
std::string g_file;

// The key, the member and, for the two secrets, the exact length they must have (0: an address).
struct Field {
    const char* key;
    std::string OnlineSettings::*member;
    size_t secretLength;
};

// A new setting needs a row here and a value in defaults(). Without the row, its key in a file is
// reported as unknown and toJson() leaves it out.
constexpr Field kFields[] = {
    {"game_server_origin", &OnlineSettings::gameServerOrigin, 0},
    {"app_id", &OnlineSettings::appId, 0},
    {"tickets_base", &OnlineSettings::ticketsBase, 0},
    {"time_base", &OnlineSettings::timeBase, 0},
    {"graph_base", &OnlineSettings::graphBase, 0},
    {"gaming_graph_base", &OnlineSettings::gamingGraphBase, 0},
    {"terms_url", &OnlineSettings::termsUrl, 0},
    {"privacy_url", &OnlineSettings::privacyUrl, 0},
    {"terms_of_service_url", &OnlineSettings::termsOfServiceUrl, 0},
    {"achievement_url_prefix", &OnlineSettings::achievementUrlPrefix, 0},
    {"token_key", &OnlineSettings::tokenKey, 16},
    {"auth_value", &OnlineSettings::authValue, 27},
};

// The range leaves out the space, control characters and all bytes above ASCII, whether char is
// signed or not. An empty text passes, so the length has to be checked separately.
bool isPrintable(const std::string& text) {
    for (const char c : text)
        if (c < 0x21 || c > 0x7e)
            return false;
    return true;
}

// The empty text needs its own test, because find_first_not_of returns npos for it as well.
bool isDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Whether `value` may go into `field`; `why` says why not (never quoting a secret).
bool accept(const Field& field, const std::string& value, std::string& why) {
    why.clear();
    if (field.secretLength) {
        if (value.size() != field.secretLength || !isPrintable(value)) {
            why = "must be " + std::to_string(field.secretLength) + " printable characters";
            return false;
        }
        return true;
    }
    // The app id also has a secretLength of 0, so it is told apart by its member pointer. This
    // must come before the address check, which would refuse plain digits.
    if (field.member == &OnlineSettings::appId) {
        if (!isDigits(value))
            why = "must be digits";
        return why.empty();
    }
    if (!OnlineSettings::isAllowedAddress(value)) {
        why = "must be https, or http on a loopback host";
        return false;
    }
    return true;
}

// Null means that the file could not be opened. An empty file gives an empty string, which is left
// for parse() to judge.
std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

OnlineSettings OnlineSettings::defaults(int port) {
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    OnlineSettings settings;
    settings.gameServerOrigin = origin;
    settings.appId = "480613250917452";
    settings.ticketsBase = origin;
    settings.timeBase = origin;
    settings.graphBase = origin + "/graph/";
    settings.gamingGraphBase = origin + "/gaming-graph/";
    settings.termsUrl = origin + "/pages/terms";
    settings.privacyUrl = origin + "/pages/privacy";
    settings.termsOfServiceUrl = origin + "/pages/terms-of-service";
    settings.achievementUrlPrefix = origin + "/pages/achievements/";
    // The two secrets have the 16 and 27 characters that kFields demands, so text written from the
    // defaults by toJson() passes accept() when it is read back.
    settings.tokenKey = "q7Lm2Vx9Rt4Kp8Zw";
    settings.authValue = "Hs3nQ8vZk1Tw6Yb9Lm4Rc7Xp2Fd";
    return settings;
}

bool OnlineSettings::isAllowedAddress(const std::string& address) {
    if (address.rfind("https://", 0) == 0)
        return address.size() > 8;
    if (address.rfind("http://", 0) != 0)
        return false;
    const std::string rest = address.substr(7);
    // None of the three names is a prefix of another, so the first one that matches gives the
    // final answer.
    for (const char* host : {"127.0.0.1", "localhost", "[::1]"}) {
        const std::string name(host);
        if (rest.compare(0, name.size(), name) != 0)
            continue;
        // The host must end the authority: after an optional port of digits only the path (or a
        // query or fragment) may follow. "http://localhost:80@other.example" names other.example,
        // with "localhost:80" as its user name.
        size_t end = name.size();
        // Example: in "localhost:8787/geo" the name ends at 9, the digits run to 14 and the '/'
        // there is accepted. In "localhost.example" the character at 9 is a '.', so the address is
        // refused.
        if (end < rest.size() && rest[end] == ':') {
            const size_t digits = rest.find_first_not_of("0123456789", end + 1);
            end = digits == std::string::npos ? rest.size() : digits;
        }
        return end == rest.size() || rest[end] == '/' || rest[end] == '?' || rest[end] == '#';
    }
    return false;
}

std::optional<OnlineSettings> OnlineSettings::parse(const std::string& text, const std::string& source) {
    std::string error;
    const eng::JsonDocument document = eng::parseJsonObject(text, error);
    if (!document) {
        ENG_LOGE("online", "%s: %s; the service defaults are kept", source.c_str(), error.c_str());
        return std::nullopt;
    }
    OnlineSettings settings = defaults();
    // An empty object has no child and yields the plain defaults. When a key occurs twice, the
    // later accepted value wins, and a refused one leaves the earlier value in place.
    for (const cJSON* item = document->child; item; item = item->next) {
        const Field* field = nullptr;
        for (const Field& candidate : kFields)
            if (std::string(candidate.key) == item->string)
                field = &candidate;
        if (!field) {
            ENG_LOGW("online", "%s: unknown key \"%s\" ignored", source.c_str(), item->string);
            continue;
        }
        // Preset for values that are not strings: accept() is then skipped and this text is
        // logged. For strings, accept() replaces it with its own reason.
        std::string why = "must be a string";
        if (cJSON_IsString(item) && accept(*field, item->valuestring, why)) {
            settings.*(field->member) = item->valuestring;
        } else {
            ENG_LOGW("online", "%s: \"%s\" %s; its default is kept", source.c_str(), field->key, why.c_str());
        }
    }
    return settings;
}

std::string OnlineSettings::toJson() const {
    const eng::JsonDocument object = eng::adoptJson(cJSON_CreateObject());
    for (const Field& field : kFields)
        cJSON_AddStringToObject(object.get(), field.key, (this->*(field.member)).c_str());
    const std::optional<std::string> text = eng::printJson(object.get(), true);
    // A failed print gives an empty string, not a lone newline.
    return text ? *text + "\n" : std::string();
}

const OnlineSettings& OnlineSettings::get() {
    if (g_settings)
        return *g_settings;
    std::optional<OnlineSettings> read;
    if (!g_file.empty()) {
        if (const std::optional<std::string> text = readWhole(g_file))
            read = parse(*text, g_file);
    } else {
        const std::string path = eng::FileUtils::getInstance()->getWritablePath() + kFileName;
        if (const std::optional<std::string> text = readWhole(path))
            read = parse(*text, path);
    }
    // Stored even when it holds only the defaults, so a missing or bad file is not read again
    // before reset().
    g_settings = std::make_unique<OnlineSettings>(read ? std::move(*read) : defaults());
    return *g_settings;
}

bool OnlineSettings::useFile(const std::string& path) {
    const std::optional<std::string> text = readWhole(path);
    if (!text) {
        std::fprintf(stderr, "bubbles: cannot read the services file \"%s\"\n", path.c_str());
        return false;
    }
    std::optional<OnlineSettings> read = parse(*text, path);
    if (!read) {
        std::fprintf(stderr, "bubbles: the services file \"%s\" is not a JSON object\n", path.c_str());
        return false;
    }
    // Assigned only once reading and parsing have both succeeded, so a false return leaves the
    // earlier settings and file in force.
    g_file = path;
    g_settings = std::make_unique<OnlineSettings>(std::move(*read));
    return true;
}

void OnlineSettings::reset() {
    g_settings.reset();
    g_file.clear();
}
