#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "engine/base/JsonDocument.h"
#include "online/OnlineSettings.h"
#include "support/EngineTest.h"
#include "tools/localserver/support/LocalServerFixture.h"

extern char** environ;

// The game's runs against the local server: the server in this process on a free port, the game
// a child process aimed at it with --services, each run on the one-shot level set where it plays.
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OnlineRunsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server_ = LocalServerFixture::make(tempDir());
        ASSERT_TRUE(LocalServerFixture::startSeeded(*server_, true));
        services_ = tempDir() + "/services.json";
        std::ofstream(services_) << OnlineSettings::defaults(server_->port()).toJson();
    }
    void TearDown() override {
        server_->stop();
        EngineTest::TearDown();
    }

    // A fresh data folder holding the one-shot level set.
    std::string dataDir(const std::string& name) {
        const std::string dir = tempDir() + "/" + name;
        std::filesystem::create_directories(dir + "/files");
        EXPECT_EQ(spawn({LEVELSET_PROGRAM, "build", std::string(DESKTOP_SCRIPTS) + "/one_shot_level.json",
                         "-o", dir + "/files/test.bin"},
                        tempDir() + "/levelset.err"),
                  0);
        return dir;
    }
    // Runs the game headless on `data` with the host file and the extra arguments; its exit
    // status. Its standard error goes to `<name>.err` in the temporary folder.
    int play(const std::string& name, const std::string& data, const std::string& hostFile,
             std::vector<std::string> extra) {
        std::vector<std::string> args{
            BUBBLES_PROGRAM, "--headless",
            "--assets",      BUBBLES_ASSET_DIR,
            "--data-dir",    data,
            "--services",    services_,
            "--host",        std::string(SOURCE_DIR) + "/desktop/hosts/" + hostFile};
        args.insert(args.end(), extra.begin(), extra.end());
        return spawn(args, errFile(name));
    }
    std::string errFile(const std::string& name) const { return tempDir() + "/" + name + ".err"; }
    std::string err(const std::string& name) const { return readFile(errFile(name)); }

    // Whether any file under `dir` holds `text`.
    static bool anyFileHolds(const std::string& dir, const std::string& text) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && readFile(entry.path()).find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string requestLog() const { return LocalServerFixture::requestLog(tempDir()); }
    int balance(const std::string& user) {
        std::lock_guard<std::mutex> lock(server_->mutex());
        return server_->store().user(user)->coins;
    }

    std::unique_ptr<localserver::LocalServer> server_;
    std::string services_;

private:
    // Runs `args` in the temporary folder (screenshots land there).
    int spawn(const std::vector<std::string>& args, const std::string& errPath) const {
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, tempDir().c_str());
        pid_t child = 0;
        const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            return -1;
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// The one-shot level played to its end popup, which reports the result.
const std::string kOneShot = std::string(DESKTOP_SCRIPTS) + "/one_shot_end.txt";

// The parameters of the analytics event `name` in a host log, parsed; null when it was not sent.
eng::JsonDocument eventParameters(const std::string& hostLog, const std::string& name) {
    std::istringstream lines(hostLog);
    for (std::string line; std::getline(lines, line);) {
        const eng::JsonDocument call = eng::parseJson(line);
        const cJSON* method = cJSON_GetObjectItemCaseSensitive(call.get(), "method");
        const cJSON* args = cJSON_GetObjectItemCaseSensitive(call.get(), "args");
        const cJSON* event = cJSON_GetArrayItem(args, 0);
        const cJSON* parameters = cJSON_GetArrayItem(args, 1);
        if (cJSON_IsString(method) && std::string(method->valuestring) == "firebaseEvent" &&
            cJSON_IsString(event) && name == event->valuestring && cJSON_IsString(parameters))
            return eng::parseJson(parameters->valuestring);
    }
    return eng::adoptJson(nullptr);
}

// Ann wins level 1: the server keeps her level 0 with its stars and score, and neither her data
// folder nor the run's log holds her token. Ben then plays it from the loading screen (whose first
// start takes its consent region from the location service): his map and both score tables get Ann
// from the server.
TEST_F(OnlineRunsTest, AnnsWinReachesTheServerAndBenSeesHer) {
    const std::string ann = dataDir("ann");
    const std::string calls = tempDir() + "/ann.jsonl";
    ASSERT_EQ(play("ann", ann, "ann.json", {"--level", "1", "--script", kOneShot, "--host-log", calls}), 0)
        << err("ann");
    EXPECT_NE(err("ann").find("level 1 ended: won"), std::string::npos);
    // The end popup's two analytics events, with the common parameters.
    for (const char* event : {"Level_Completed_1", "Level_Completed_2"}) {
        SCOPED_TRACE(event);
        const eng::JsonDocument parameters = eventParameters(readFile(calls), event);
        ASSERT_TRUE(parameters);
        const auto text = [&](const char* key) {
            const cJSON* item = cJSON_GetObjectItemCaseSensitive(parameters.get(), key);
            return cJSON_IsString(item) ? std::string(item->valuestring) : "<none>";
        };
        EXPECT_EQ(text("game_mode"), "Puzzle");
        EXPECT_EQ(text("app_info_version"), "0.1.0");
        const cJSON* level = cJSON_GetObjectItemCaseSensitive(parameters.get(), "i_level");
        EXPECT_TRUE(cJSON_IsNumber(level) && level->valueint == 1);
        EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItemCaseSensitive(parameters.get(), "i_tester")));
        EXPECT_TRUE(cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(parameters.get(), "i_max_level")));
    }
    {
        std::lock_guard<std::mutex> lock(server_->mutex());
        const std::vector<localserver::ServerStore::Result> results = server_->store().results("ann");
        ASSERT_EQ(results.size(), 1u) << requestLog();
        EXPECT_EQ(results[0].level, 0);
        EXPECT_GT(results[0].stars, 0);
        EXPECT_GT(results[0].score, 0);
    }
    EXPECT_FALSE(anyFileHolds(ann, "ann-token"));
    EXPECT_EQ(err("ann").find("ann-token"), std::string::npos);

    const std::string ben = dataDir("ben");
    ASSERT_EQ(play("ben", ben, "ben.json",
                   {"--script", std::string(SOURCE_DIR) + "/desktop/scripts/friends-on-map.txt"}),
              0)
        << err("ben");
    // The first start asks the location only when the host's network notice came before the
    // loading screen's set-up (a fast headless run can beat it); when it asked, the answer decides.
    if (requestLog().find("GET /geo user=- status=200") != std::string::npos) {
        EXPECT_NE(err("ben").find("consent country US / state CA"), std::string::npos);
    }
    EXPECT_NE(err("ben").find("Facebook l_bFriendLevelsLoaded = true"), std::string::npos);
    const std::string log = requestLog();
    EXPECT_NE(log.find("getListCurrentLevel user=ann status=200"), std::string::npos) << log;
    bool scoresNameAnn = false;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        scoresNameAnn = scoresNameAnn || (line.find("getListHighScores user=") != std::string::npos &&
                                          line.find("ann") != std::string::npos);
    EXPECT_TRUE(scoresNameAnn) << log;
    EXPECT_FALSE(anyFileHolds(ben, "ben-token"));
    EXPECT_EQ(err("ben").find("ben-token"), std::string::npos);
    EXPECT_EQ(log.find("-token"), std::string::npos);
}

// Coins earned offline reach the server once, with the new player's bonus; a support ticket is
// paid once and served.
TEST_F(OnlineRunsTest, OfflineCoinsAndTicketsArePaidOnce) {
    const std::string data = dataDir("coins");
    const std::string preset = tempDir() + "/preset.json";
    std::ofstream(preset) << R"({"offline_coins": 12})";
    const std::vector<std::string> level{"--level", "1", "--script", kOneShot};
    const std::vector<std::string> loading{"--frames", "400"};

    ASSERT_EQ(play("offline", data, "ann.json", {"--offline", "--frames", "400", "--store", preset}), 0);
    EXPECT_EQ(balance("ann"), 0) << "nothing reached the server";

    // The won level's report carries them; the new player's bonus, granted before the answer made
    // Ann the player, goes with the next report.
    ASSERT_EQ(play("online", data, "ann.json", level), 0) << err("online");
    EXPECT_EQ(balance("ann"), 12) << requestLog();
    for (const char* run : {"again", "more"}) {
        ASSERT_EQ(play(run, data, "ann.json", level), 0) << err(run);
        EXPECT_EQ(balance("ann"), 12 + 30) << run;
    }

    std::string ticket;
    {
        std::lock_guard<std::mutex> lock(server_->mutex());
        const std::vector<std::string> customers = server_->store().customers();
        ASSERT_EQ(customers.size(), 1u) << "the first start got its customer id";
        ticket = server_->store().addTicket(customers[0], "add_coins", "50");
    }
    for (const char* run : {"ticket", "after-ticket"}) {
        ASSERT_EQ(play(run, data, "ann.json", loading), 0) << err(run);
        EXPECT_EQ(balance("ann"), 92) << run;
    }
    std::lock_guard<std::mutex> lock(server_->mutex());
    EXPECT_TRUE(server_->store().allTickets().at(0).served);
}

// The mean of every pixel's red, green and blue in a screenshot; -1 when it cannot be read.
double brightness(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    SDL_Surface* image = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!image)
        return -1;
    double sum = 0;
    for (int y = 0; y < image->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w; ++x) sum += row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2];
    }
    const double mean = sum / (3.0 * image->w * image->h);
    SDL_FreeSurface(image);
    return mean;
}

// A player who is not connected connects from the map's settings: the scene dims while the host's
// login runs, and the login registers her with the game server (her first user update).
TEST_F(OnlineRunsTest, TheSettingsConnectRegistersTheLoggedOutPlayer) {
    const std::string data = tempDir() + "/connect";
    ASSERT_EQ(play("connect", data, "ann-logged-out.json",
                   {"--host-log", tempDir() + "/calls.jsonl", "--script",
                    std::string(SOURCE_DIR) + "/desktop/scripts/connect-from-settings.txt"}),
              0)
        << err("connect");
    EXPECT_NE(readFile(tempDir() + "/calls.jsonl").find("\"method\":\"Login\""), std::string::npos);
    const double before = brightness(tempDir() + "/settings.png");
    const double connecting = brightness(tempDir() + "/connecting.png");
    ASSERT_GT(before, 0);
    EXPECT_LT(connecting, 0.75 * before) << "the dimmed layer";
    EXPECT_NE(requestLog().find("updateUser user=ann status=200"), std::string::npos) << requestLog();
    std::lock_guard<std::mutex> lock(server_->mutex());
    EXPECT_TRUE(server_->store().user("ann")->created);
    EXPECT_FALSE(anyFileHolds(data, "ann-token"));
}

}  // namespace
