/*
 * Carries out the localserver program's command line. runCommand() takes the first word as the
 * command, split() sorts the rest into plain words and options, and the command then serves,
 * writes a settings file, or opens the store and edits or prints it. The status is 0 for success,
 * 1 for work that failed and 2 for a badly formed command, which also prints usage(). The store
 * commands and serve share one default database name, so without --db they use the same file when
 * run from one directory.
 */
#include "ServerCommand.h"

#include <cjson/cJSON.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "LocalServer.h"
#include "engine/base/JsonDocument.h"
#include "online/ZintrelClient.h"

namespace localserver {
namespace {

constexpr const char* kDefaultDb = "localserver.db";

// The server of the serve() call in progress, or null. It lives on serve()'s stack; a signal
// handler can reach it just through a global.
LocalServer* g_serving = nullptr;

void onSignal(int) {
    if (g_serving)
        g_serving->stop();
}

// The words of a command and its "--name value" options.
struct Words {
    std::vector<std::string> plain;
    // Keyed with the dashes, such as "--db"; a repeated option keeps its last value.
    std::map<std::string, std::string> options;
};

// Gives nothing for an option outside `allowed` or one without a value. {"add", "--db", "x.db",
// "7"} gives the plain words "add" and "7", and --db as "x.db".
std::optional<Words> split(const std::vector<std::string>& args, std::initializer_list<const char*> allowed) {
    Words words;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) != 0) {
            words.plain.push_back(args[i]);
            continue;
        }
        bool known = false;
        for (const char* name : allowed) known = known || args[i] == name;
        if (!known || i + 1 >= args.size())
            return std::nullopt;
        // The next word is the value whatever it looks like, even with dashes of its own, and the
        // extra step below keeps it from being read again as a word.
        words.options[args[i]] = args[i + 1];
        ++i;
    }
    return words;
}

std::string option(const Words& words, const char* name, const std::string& fallback) {
    const auto found = words.options.find(name);
    return found == words.options.end() ? fallback : found->second;
}

std::optional<int> port(const std::string& text) {
    // Five digits at most keep std::stoi in range; 65536 to 99999 are then refused by value. 0 is
    // refused too, though LocalServer takes it to mean a free port.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(text);
    return value > 0 && value < 65536 ? std::optional<int>(value) : std::nullopt;
}

std::unique_ptr<ServerStore> openStore(const Words& words, std::ostream& err) {
    auto store = std::make_unique<ServerStore>();
    std::string error;
    if (!store->open(option(words, "--db", kDefaultDb), error)) {
        err << "localserver: " << error << "\n";
        return nullptr;
    }
    return store;
}

std::string printed(cJSON* json) {
    const eng::JsonDocument owned = eng::adoptJson(json);
    return eng::printJson(owned.get(), true).value_or("[]") + "\n";
}

// Builds the whole list before writing, so an unknown `what` prints nothing to `out` and returns
// 2, which makes runCommand() print the usage.
int show(ServerStore& store, const std::string& what, std::ostream& out) {
    cJSON* list = cJSON_CreateArray();
    if (what == "users") {
        for (const ServerStore::User& user : store.users()) {
            cJSON* entry = cJSON_CreateObject();
            cJSON_AddStringToObject(entry, "id", user.id.c_str());
            cJSON_AddStringToObject(entry, "name", user.name.c_str());
            cJSON_AddNumberToObject(entry, "coins", user.coins);
            cJSON_AddItemToArray(list, entry);
        }
    } else if (what == "results") {
        for (const ServerStore::Result& result : store.allResults()) {
            cJSON* entry = cJSON_CreateObject();
            cJSON_AddStringToObject(entry, "user", result.user.c_str());
            cJSON_AddNumberToObject(entry, "level", result.level);
            cJSON_AddNumberToObject(entry, "stars", result.stars);
            cJSON_AddNumberToObject(entry, "score", result.score);
            cJSON_AddItemToArray(list, entry);
        }
    } else if (what == "tickets") {
        for (const ServerStore::Ticket& ticket : store.allTickets()) {
            cJSON* entry = cJSON_CreateObject();
            cJSON_AddStringToObject(entry, "_id", ticket.id.c_str());
            cJSON_AddStringToObject(entry, "customer", ticket.customer.c_str());
            cJSON_AddStringToObject(entry, "key", ticket.key.c_str());
            cJSON_AddStringToObject(entry, "value", ticket.value.c_str());
            cJSON_AddBoolToObject(entry, "served", ticket.served);
            cJSON_AddItemToArray(list, entry);
        }
    } else {
        // printed() is not reached on this path, so the empty list is freed here.
        cJSON_Delete(list);
        return 2;
    }
    out << printed(list);
    return 0;
}

bool addUser(ServerStore& store, const std::string& id, const std::string& name, const std::string& token,
             std::ostream& err) {
    // The id ends up as a path segment of the Graph, whose routes take 1 to 64 of the characters
    // named in the message. The token test also catches a "user add" with nothing on standard
    // input.
    if (!ZintrelClient::isValidUserId(id) || name.empty() || token.empty()) {
        err << "localserver: a user needs an id of 1 to 64 of [0-9A-Za-z_-], a name and a token\n";
        return false;
    }
    return store.addUser(id, name, token);
}

// Works through "users", "friends" and "requests" in that order, so that friendships and requests
// can name users from the same file. A refused entry ends the run with 1 and does not undo the
// ones before it.
int seed(ServerStore& store, const std::string& path, std::ostream& err) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const eng::JsonDocument document = eng::parseJsonObject(text.str(), error);
    if (!in || !document) {
        err << "localserver: cannot read \"" << path << "\": " << error << "\n";
        return 1;
    }
    const cJSON* item = nullptr;
    // A missing list is null to cJSON's loop, which then runs zero times, so each of the three
    // lists is optional.
    cJSON_ArrayForEach(item, cJSON_GetObjectItemCaseSensitive(document.get(), "users")) {
        const cJSON* id = cJSON_GetObjectItemCaseSensitive(item, "id");
        const cJSON* name = cJSON_GetObjectItemCaseSensitive(item, "name");
        const cJSON* token = cJSON_GetObjectItemCaseSensitive(item, "token");
        const cJSON* gender = cJSON_GetObjectItemCaseSensitive(item, "gender");
        // The order counts: the type tests guard the valuestring reads, and the user is added
        // before the gender is set. A missing gender is accepted.
        if (!cJSON_IsString(id) || !cJSON_IsString(name) || !cJSON_IsString(token) ||
            !addUser(store, id->valuestring, name->valuestring, token->valuestring, err) ||
            (cJSON_IsString(gender) && !store.setGender(id->valuestring, gender->valuestring)))
            return 1;
    }
    cJSON_ArrayForEach(item, cJSON_GetObjectItemCaseSensitive(document.get(), "friends")) {
        const cJSON* a = cJSON_GetArrayItem(item, 0);
        const cJSON* b = cJSON_GetArrayItem(item, 1);
        if (!cJSON_IsString(a) || !cJSON_IsString(b))
            return 1;
        store.addFriends(a->valuestring, b->valuestring);
    }
    cJSON_ArrayForEach(item, cJSON_GetObjectItemCaseSensitive(document.get(), "requests")) {
        const cJSON* from = cJSON_GetObjectItemCaseSensitive(item, "from");
        const cJSON* to = cJSON_GetObjectItemCaseSensitive(item, "to");
        const cJSON* data = cJSON_GetObjectItemCaseSensitive(item, "data");
        const cJSON* action = cJSON_GetObjectItemCaseSensitive(item, "action_type");
        // Sender and receiver are required; "data" and "action_type" become empty texts when
        // missing or not strings. An empty id back from the store counts as a failure.
        if (!cJSON_IsString(from) || !cJSON_IsString(to) ||
            store
                .addAppRequest(from->valuestring, to->valuestring,
                               cJSON_IsString(data) ? data->valuestring : "",
                               cJSON_IsString(action) ? action->valuestring : "")
                .empty())
            return 1;
    }
    return 0;
}

int writeSettings(int port, const std::string& path, std::ostream& err) {
    // With this mask a new file is 0600 from its creation (0666 without the bits of 077), so there
    // is no moment at which others can read it. The mask belongs to the whole process, so the old
    // one is put back once the file is open.
    const mode_t previous = umask(077);
    std::ofstream out(path, std::ios::trunc);
    umask(previous);
    out << OnlineSettings::defaults(port).toJson();
    // Closed before the check, so that a failed last write shows in `out`.
    out.close();
    // An existing file keeps its mode through a truncation.
    if (!out || chmod(path.c_str(), 0600) != 0) {
        err << "localserver: cannot write \"" << path << "\"\n";
        return 1;
    }
    return 0;
}

// Goes through the options first and returns 2 for a bad one before the database or the port is
// touched; 1 means that run() failed.
int serve(const Words& words, std::ostream& err) {
    LocalServer::Options options;
    options.db = option(words, "--db", kDefaultDb);
    options.logFile = option(words, "--log", "");
    options.geo = option(words, "--geo", options.geo);
    const std::optional<int> chosen =
        port(option(words, "--port", std::to_string(OnlineSettings::kDefaultPort)));
    if (!chosen) {
        err << "localserver: --port takes 1 to 65535\n";
        return 2;
    }
    options.port = *chosen;
    // Asked by count(), so that an absent --clock leaves the system clock while a malformed one is
    // an error.
    if (words.options.count("--clock")) {
        options.clockSeconds = ServerClock::parseSeconds(words.options.at("--clock"));
        if (!options.clockSeconds) {
            err << "localserver: --clock takes YYYY-MM-DDTHH:MM:SSZ or epoch seconds\n";
            return 2;
        }
    }
    if (words.options.count("--services")) {
        std::ifstream in(words.options.at("--services"));
        std::stringstream text;
        text << in.rdbuf();
        // An unreadable file and one that does not parse end the same way. Without --services the
        // settings stay the defaults; the listening port comes from --port in both cases.
        std::optional<OnlineSettings> settings =
            in ? OnlineSettings::parse(text.str(), words.options.at("--services")) : std::nullopt;
        if (!settings) {
            err << "localserver: bad services file \"" << words.options.at("--services") << "\"\n";
            return 2;
        }
        options.settings = *settings;
    }
    LocalServer server(options);
    // Set before the handlers are installed and reset while `server` still exists, because
    // onSignal() follows this pointer.
    g_serving = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::string error;
    const bool ok = server.run(error);
    g_serving = nullptr;
    if (!ok)
        err << "localserver: " << error << "\n";
    return ok ? 0 : 1;
}

}  // namespace

const char* usage() {
    return "usage: localserver serve [--port N] [--db F] [--services F] [--log F] [--geo T] [--clock T]\n"
           "       localserver user add ID NAME [--db F]     (the token is read from standard input)\n"
           "       localserver friend ID ID [--db F]\n"
           "       localserver ticket add CUSTOMER KEY VALUE [--db F]\n"
           "       localserver seed FILE [--db F]\n"
           "       localserver expire TOKEN 463|458|467 [--db F]   (its Graph answers get that subcode)\n"
           "       localserver show users|results|tickets [--db F]   (JSON, no tokens)\n"
           "       localserver settings --port N [--out F]   (a services.json, mode 0600)\n"
           "Serves on 127.0.0.1 only. T of --clock: UTC YYYY-MM-DDTHH:MM:SSZ or epoch seconds; the clock\n"
           "then moves on. --geo: the location answer, default \"[US],[CA],[]\".\n"
           "Rules: game-server bodies are base64 of zlib JSON; the user update's token is decrypted and\n"
           "matched against the SHA-256 hashes kept of the users' tokens; each level keeps its best\n"
           "stars and score; \"c_diff\" adds to the balance (new users at 0, never below 0 nor above\n"
           "2147483647); \"is_new\" only on the answer that creates the user's record; \"legal\" is true;\n"
           "a friend's level is their greatest \"l\" + 1; high scores best first, [from, to);\n"
           "getListHighScores' \"level\" is an \"l\" (level - 1); numbers must be whole and fit 32 bits.\n"
           "Bad bodies, tokens or ids get {\"error\":\"...\"} and a log line.\n"
           "The time and location answers need the auth header (else \"auth header missing\").\n"
           "The Graph, under the paths of both Graph bases: profiles of \"me\" and of an id, the friends\n"
           "(\"/v2.2/me/friends\", \"/v10.0/me/friends\" after the base's \"/\"), invitable friends (none),\n"
           "ID/picture?type= (a PNG disc in the user's colour: square and small 50, normal 100, large\n"
           "200), me/apprequests, DELETE of a request (\"true\"), me/feed and a batch at the base. An\n"
           "unknown token gets {\"error\":{\"type\":\"OAuthException\",\"code\":190}}; an expired one\n"
           "adds its \"error_subcode\". A friend's picture needs no token.\n"
           "The request log (method, path without query, the user or the friends answered for, status)\n"
           "holds no token.\n";
}

int runCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? "" : args[0];
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    std::optional<Words> words;
    // Starts as the usage error, so a command that matches no shape below needs no branch of its
    // own.
    int status = 2;
    if (command == "serve") {
        words = split(rest, {"--port", "--db", "--services", "--log", "--geo", "--clock"});
        if (words && words->plain.empty())
            status = serve(*words, err);
    } else if (command == "settings") {
        words = split(rest, {"--port", "--out"});
        // --port has no default here: an absent one becomes "", which port() refuses.
        const std::optional<int> chosen = words ? port(option(*words, "--port", "")) : std::nullopt;
        if (chosen && words->plain.empty())
            status = writeSettings(*chosen, option(*words, "--out", "services.json"), err);
    } else if (command == "user" || command == "friend" || command == "ticket" || command == "seed" ||
               command == "show" || command == "expire") {
        words = split(rest, {"--db"});
        // The conditional makes a temporary copy, which the const reference keeps alive to the end
        // of the block. Bad options leave it empty, so no shape fits.
        const std::vector<std::string>& plain = words ? words->plain : std::vector<std::string>{};
        // Checked before the store is opened, so a mistyped command does not touch the database.
        const bool shaped = (command == "user" && plain.size() == 3 && plain[0] == "add") ||
                            (command == "friend" && plain.size() == 2) ||
                            (command == "ticket" && plain.size() == 4 && plain[0] == "add") ||
                            ((command == "seed" || command == "show") && plain.size() == 1) ||
                            (command == "expire" && plain.size() == 2 &&
                             (plain[1] == "463" || plain[1] == "458" || plain[1] == "467"));
        std::unique_ptr<ServerStore> store = shaped ? openStore(*words, err) : nullptr;
        // openStore() has already written the reason; returning here avoids adding the usage text.
        if (shaped && !store)
            return 1;
        if (store && command == "user") {
            std::string token;
            // Reads one line without its newline; at the end of input the token stays empty and
            // addUser() refuses it.
            std::getline(in, token);
            status = addUser(*store, plain[1], plain[2], token, err) ? 0 : 1;
        } else if (store && command == "friend") {
            status = store->addFriends(plain[0], plain[1]) ? 0 : 1;
        } else if (store && command == "ticket") {
            const std::string id = store->addTicket(plain[1], plain[2], plain[3]);
            if (id.empty())
                err << "localserver: unknown customer \"" << plain[1] << "\"\n";
            else
                out << id << "\n";
            status = id.empty() ? 1 : 0;
        } else if (store && command == "expire") {
            // The shape check let through just three subcodes, so std::stoi cannot fail. The store
            // is asked by the token's hash, not the token.
            status = store->expire(ServerStore::hashToken(plain[0]), std::stoi(plain[1])) ? 0 : 1;
            if (status != 0)
                err << "localserver: no user has that token\n";
        } else if (store && command == "seed") {
            status = seed(*store, plain[0], err);
        } else if (store) {
            status = show(*store, plain[0], out);
        }
    }
    if (status == 2)
        err << usage();
    return status;
}

}  // namespace localserver
