/*
 * Sends the game's JNI calls to a substitute host and checks its answers, its record of calls, its
 * error list and the callbacks it makes. A test picks a profile with use() and then calls through
 * JniCall; answers set with script() or by a script file take the place of the profile's.
 * Callbacks wait until deliverCallbacks, so a test registers them, makes the call, delivers, and
 * then reads the results. Where log lines matter, the log sink is swapped for a short while and
 * put back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <limits>
#include <thread>

#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/SilentBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "host/Host.h"
#include "host/JniCall.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

using host::JniCall;
using host::SubstituteHost;

const char* const kMain = "plinvaro/zirir/main/PlinvaroOriginal";
const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";
const char* const kRateUs = "plinvaro/zirir/tools/RateUsController";

// Tests call use() before they touch substitute, which is null until then. A test may call it
// again to change the profile, and substitute then refers to the host installed last.
class SubstituteHostTest : public EngineTest {
protected:
    SubstituteHost& use(SubstituteHost::Profile profile) {
        // The profile is passed on as a flag: Desktop gives true and Neutral gives false.
        substitute = &installHost(profile == SubstituteHost::Profile::Desktop);
        return *substitute;
    }
    SubstituteHost* substitute = nullptr;
};

TEST_F(SubstituteHostTest, ProfilesAnswerNeutralOrDesktopValues) {
    // The desktop answer expected for getDataDirPath is tempDir(), so the engine's data directory
    // is pointed there before the calls.
    eng::FileUtils::getInstance()->setDataDirectory(tempDir());
    struct Case {
        const char* cls;
        const char* method;
        const char* sig;
        char kind;
        std::string neutral, desktop;
    };
    const std::vector<Case> cases = {
        {kMain, "getPriceMultiplier", "()D", 'D', "0", "1"},
        {kMain, "getDataDirPath", "()Ljava/lang/String;", 'S', "", tempDir()},
        {kMain, "getIfNewUser", "()Z", 'Z', "0", "1"},
        {kRemote, "getUndoFeatureAmount", "()I", 'I', "0", "-1"},
        {kRemote, "getQuestActiveController", "()Ljava/lang/String;", 'S', "", "1"},
        {kRemote, "isRevovoRazuvActiveInFB", "()Z", 'Z', "0", "1"},
    };
    // Turns the four result types into text so that one table can hold them. The double is cut to
    // an int first, because std::to_string would write 1.0 as "1.000000" and not match "1".
    auto ask = [](const Case& c) -> std::string {
        switch (c.kind) {
            case 'D':
                return std::to_string(
                    static_cast<int>(JniCall::callStaticDoubleMethod(c.cls, c.method, c.sig)));
            case 'I':
                return std::to_string(JniCall::callStaticIntMethod(c.cls, c.method, c.sig));
            case 'Z':
                return JniCall::callStaticBooleanMethod(c.cls, c.method, c.sig) ? "1" : "0";
            default:
                return JniCall::callStaticStringMethod(c.cls, c.method, c.sig);
        }
    };
    use(SubstituteHost::Profile::Neutral);
    for (const Case& c : cases) EXPECT_EQ(ask(c), c.neutral) << c.method;
    use(SubstituteHost::Profile::Desktop);
    for (const Case& c : cases) EXPECT_EQ(ask(c), c.desktop) << c.method;
    // substitute is the desktop host by now; an unknown method or signature in the table would
    // have left an error in it.
    EXPECT_TRUE(substitute->errors().empty());
}

TEST_F(SubstituteHostTest, ScriptedAnswersWinAndAreConvertedToTheResultType) {
    use(SubstituteHost::Profile::Desktop);
    // The scripted types differ from the result types on purpose: the double 3.0 becomes the int 3
    // and the int 1 becomes true. The number scripted for a string result is dropped, and that
    // call gives the neutral empty string.
    substitute->script(kRemote, "getUndoFeatureAmount", 3.0);
    substitute->script(kRemote, "isEaseMechanismActive", int32_t{1});
    substitute->script(kMain, "getUserCountry", int32_t{5});  // cannot become a string
    EXPECT_EQ(JniCall::callStaticIntMethod(kRemote, "getUndoFeatureAmount", "()I"), 3);
    EXPECT_TRUE(JniCall::callStaticBooleanMethod(kRemote, "isEaseMechanismActive", "()Z"));
    EXPECT_EQ(JniCall::callStaticStringMethod(kMain, "getUserCountry", "()Ljava/lang/String;"), "");
}

// A number that an int answer cannot hold whole is refused with a line naming the method, and the
// call answers the neutral value.
TEST_F(SubstituteHostTest, IntegerAnswersOutOfRangeOrWithAFractionAreRefused) {
    use(SubstituteHost::Profile::Desktop);
    // 1e10 and 2 to the power 40 are too large, -2147483649 is one below the smallest int, 2.5 has
    // a fraction, and infinity and NaN have no int value at all.
    const host::HostValue refused[] = {1e10,
                                       -2147483649.0,
                                       2.5,
                                       std::numeric_limits<double>::infinity(),
                                       std::numeric_limits<double>::quiet_NaN(),
                                       int64_t{1} << 40};
    for (const host::HostValue& value : refused) {
        // A new list for each value, so that the size check proves one line per refusal.
        std::vector<std::string> lines;
        eng::Log::setSink([&](eng::LogLevel level, const std::string& module, const std::string& line) {
            if (level >= eng::LogLevel::Warning && module == "host")
                lines.push_back(line);
        });
        substitute->script(kRemote, "getUndoFeatureAmount", value);
        EXPECT_EQ(JniCall::callStaticIntMethod(kRemote, "getUndoFeatureAmount", "()I"), 0);
        // The sink refers to lines, which ends with this pass of the loop, so it is taken off
        // before then and before an assertion can leave the test.
        eng::Log::setSink({});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("getUndoFeatureAmount"), std::string::npos) << lines[0];
    }
    // The lower bound itself is accepted, one above the value refused earlier.
    substitute->script(kRemote, "getUndoFeatureAmount", -2147483648.0);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(JniCall::callStaticIntMethod(kRemote, "getUndoFeatureAmount", "()I"), -2147483647 - 1);
    substitute->script(kRemote, "getUndoFeatureAmount", int64_t{-7});
    EXPECT_EQ(JniCall::callStaticIntMethod(kRemote, "getUndoFeatureAmount", "()I"), -7);
}

TEST_F(SubstituteHostTest, UnknownMethodsAndSignaturesAreErrors) {
    use(SubstituteHost::Profile::Desktop);
    // The first name is misspelt and the second is right but asked with an int result, where the
    // method is known with ()D. They must give different errors, so that a wrong name and a wrong
    // type can be told apart.
    EXPECT_EQ(JniCall::callStaticIntMethod(kMain, "getPriceMultiplyer", "()I"), 0);
    EXPECT_EQ(JniCall::callStaticIntMethod(kMain, "getPriceMultiplier", "()I"), 0);
    // Scripting an answer for an unknown class is an error at once, without any call to it; it is
    // the third in the list.
    substitute->script("no/such/Class", "m", true);
    // takeErrors hands over the list and empties it, which the last check confirms.
    const auto errors = substitute->takeErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("unknown host method"), std::string::npos);
    EXPECT_NE(errors[1].find("unknown signature"), std::string::npos);
    EXPECT_TRUE(substitute->errors().empty());
}

TEST_F(SubstituteHostTest, EveryCallIsLoggedWithItsArgumentsAlsoToAFile) {
    use(SubstituteHost::Profile::Neutral);
    const std::string path = tempDir() + "/calls.jsonl";
    // Set before the calls, since the first line of the file is expected to be the first call
    // below.
    ASSERT_TRUE(substitute->setCallLogFile(path));
    JniCall::callStaticVoidMethod("plinvaro/zirir/tools/NativeSound", "playSoundEffect",
                                  "(Ljava/lang/String;Z)V", "sounds_ogg/pop1.ogg", false);
    JniCall::callStaticVoidMethod("com/quorvix/global_module/Logger", "logmsgJni",
                                  "(Ljava/lang/String;Ljava/lang/String;)V", "tag", "say \"hi\"");
    const auto sounds = substitute->callsTo("plinvaro/zirir/tools/NativeSound", "playSoundEffect");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(std::get<std::string>(sounds[0].arguments[0]), "sounds_ogg/pop1.ogg");
    // The host is still installed while the file is read, so a call's line must have reached the
    // file by the time the call returns, not at shutdown.
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // The whole line is compared, so key order and spacing count as well. The text argument is a
    // JSON string and the boolean a bare false.
    EXPECT_EQ(
        first,
        "{\"class\":\"plinvaro/zirir/tools/NativeSound\",\"method\":\"playSoundEffect\",\"signature\":\"("
        "Ljava/lang/String;Z)V\",\"args\":[\"sounds_ogg/pop1.ogg\",false]}");
    // The needle is the argument in its JSON form: the quotes inside the text must come out with a
    // backslash, or the line would not parse.
    EXPECT_NE(second.find("\"say \\\"hi\\\"\""), std::string::npos);
}

// The record gives back every call as it was made, in order, whatever its kind: known or not,
// text among other arguments, and only what came after a clear.
TEST_F(SubstituteHostTest, TheRecordGivesBackEveryCallAsMade) {
    use(SubstituteHost::Profile::Neutral);
    const std::string sound = "plinvaro/zirir/tools/NativeSound";
    const std::string logger = "com/quorvix/global_module/Logger";
    // A method the host does not know is still recorded, with its arguments, as the first entry.
    JniCall::callStaticVoidMethod(kMain, "noSuchMethod", "(IZ)V", 7, true);
    JniCall::callStaticVoidMethod(sound, "playSoundEffect", "(Ljava/lang/String;Z)V", "sounds_ogg/pop1.ogg",
                                  false);
    // An empty text beside one too long for the inline buffer that common std::string
    // implementations use, so that both kinds of storage must come back unharmed.
    JniCall::callStaticVoidMethod(logger, "logmsgJni", "(Ljava/lang/String;Ljava/lang/String;)V", "",
                                  "a message longer than a short string holds");
    JniCall::callStaticVoidMethod(sound, "playSoundEffect", "(Ljava/lang/String;Z)V", "x", true);
    // The call to noSuchMethod leaves an error, which is not the subject here, so it is taken out
    // of the host.
    substitute->takeErrors();
    struct Expected {
        std::string className;
        std::string method;
        std::string signature;
        std::vector<host::HostValue> arguments;
    };
    // Comparing two HostValues compares the held type as well as the value, so each argument is
    // spelt with its exact type, such as int32_t{7} or std::string("x").
    const std::vector<Expected> expected = {
        {kMain, "noSuchMethod", "(IZ)V", {int32_t{7}, true}},
        {sound, "playSoundEffect", "(Ljava/lang/String;Z)V", {std::string("sounds_ogg/pop1.ogg"), false}},
        {logger,
         "logmsgJni",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string(), std::string("a message longer than a short string holds")}},
        {sound, "playSoundEffect", "(Ljava/lang/String;Z)V", {std::string("x"), true}},
    };
    const auto calls = substitute->calls();
    // The loop indexes both lists, so a difference in length has to end the test here.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].className, expected[i].className) << i;
        EXPECT_EQ(calls[i].method, expected[i].method) << i;
        EXPECT_EQ(calls[i].signature, expected[i].signature) << i;
        EXPECT_EQ(calls[i].arguments, expected[i].arguments) << i;
    }
    const auto sounds = substitute->callsTo(sound, "playSoundEffect");
    ASSERT_EQ(sounds.size(), 2u);
    // The second sound call is the fourth call overall: the filter leaves out the others and keeps
    // the order.
    EXPECT_EQ(sounds[1].arguments, expected[3].arguments);
    ASSERT_EQ(substitute->callsTo(kMain, "noSuchMethod").size(), 1u);

    substitute->clearCalls();
    EXPECT_TRUE(substitute->calls().empty());
    JniCall::callStaticVoidMethod(logger, "logmsgJni", "(Ljava/lang/String;Ljava/lang/String;)V", "tag",
                                  "after");
    const auto after = substitute->calls();
    // One entry after the clear shows that the record was emptied and is still being kept.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].arguments, (std::vector<host::HostValue>{std::string("tag"), std::string("after")}));
}

TEST_F(SubstituteHostTest, DesktopCallsTheGameBackFromAHostThread) {
    use(SubstituteHost::Profile::Desktop);
    // The callback runs on another thread, hence the atomic. The callback writes seen before it
    // raises finished, so once the test has read 1, the thread id can be read without a lock.
    std::atomic<int> finished{0};
    std::thread::id seen;
    // Callbacks are registered under the name of a JNI native method: Java_, the class path with
    // underscores, then the method name.
    substitute->registerCallback("Java_plinvaro_zirir_tools_RateUsController_callBackNativeRateUsFinished",
                                 [&](const std::vector<host::HostValue>&) {
                                     seen = std::this_thread::get_id();
                                     ++finished;
                                 });
    JniCall::callStaticVoidMethod(kRateUs, "nativeRateUsInit", "(Z)V", false);
    EXPECT_EQ(finished, 0);  // never inside the call
    // The return value is the number of callbacks delivered, and they have run by the time it
    // comes back, as the next check needs.
    EXPECT_EQ(substitute->deliverCallbacks(), 1u);
    EXPECT_EQ(finished, 1);
    EXPECT_NE(seen, std::this_thread::get_id());

    // The neutral profile never calls back.
    use(SubstituteHost::Profile::Neutral);
    JniCall::callStaticVoidMethod(kRateUs, "nativeRateUsInit", "(Z)V", false);
    // A count of 0 shows that nothing was waiting, which says more than a callback that merely did
    // not run.
    EXPECT_EQ(substitute->deliverCallbacks(), 0u);
}

TEST_F(SubstituteHostTest, StartSendsTheNetworkNoticeUnlessOffline) {
    for (bool offline : {false, true}) {
        use(SubstituteHost::Profile::Desktop);
        int up = 0;
        // The counter sits on the network-up notice. The video and network-down notices get empty
        // callbacks, so whatever start sends in either pass finds a receiver.
        substitute->registerCallback("Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkConnected",
                                     [&](const auto&) { ++up; });
        substitute->registerCallback("Java_com_quorvix_monetization_ads_VideoAds_callBackVideoAvailable",
                                     [](const auto&) {});
        substitute->registerCallback("Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkDisConnected",
                                     [](const auto&) {});
        // Set ahead of start, which picks its network notice by this switch.
        substitute->setOffline(offline);
        substitute->start();
        substitute->deliverCallbacks();
        EXPECT_EQ(up, offline ? 0 : 1) << offline;
    }
}

TEST_F(SubstituteHostTest, ScriptFilesSetAnswersAndTheOfflineSwitch) {
    use(SubstituteHost::Profile::Desktop);
    const std::string good = tempDir() + "/host.json";
    // The unnamed stream is closed at the end of the statement, so the file is complete when
    // loadScript opens it. An answer's key is the class path, a dot and the method name, and its
    // value may be a number or a text.
    std::ofstream(good) << R"({"offline": true, "answers": {
        "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge.getLoosesBeforeEase": 4,
        "plinvaro/zirir/main/PlinvaroOriginal.getUserCountry": "IN"}})";
    EXPECT_TRUE(substitute->loadScript(good));
    EXPECT_TRUE(substitute->isOffline());
    EXPECT_EQ(JniCall::callStaticIntMethod(kRemote, "getLoosesBeforeEase", "()I"), 4);
    EXPECT_EQ(JniCall::callStaticStringMethod(kMain, "getUserCountry", "()Ljava/lang/String;"), "IN");
}

TEST_F(SubstituteHostTest, AScriptedSocialAccountLogsInAndOut) {
    use(SubstituteHost::Profile::Desktop);
    const std::string path = tempDir() + "/social.json";
    // The account starts logged out although it has a token, so the test can watch the token
    // appear with the login.
    std::ofstream(path) << R"({"social": {"token": "ann-token", "loggedIn": false}})";
    ASSERT_TRUE(substitute->loadScript(path));
    const char* facebook = "plinvaro/zirir/outsource/Facebook";
    int successes = 0;
    substitute->registerCallback("Java_plinvaro_zirir_outsource_Facebook_callBackFBLoginSuccess",
                                 [&](const auto&) { ++successes; });
    EXPECT_FALSE(JniCall::callStaticBooleanMethod(facebook, "IsLoggedIn", "()Z"));
    EXPECT_EQ(JniCall::callStaticStringMethod(facebook, "GetAccessToken", "()Ljava/lang/String;"), "")
        << "no token while logged out";
    JniCall::callStaticVoidMethod(facebook, "Login", "(Ljava/lang/String;)V", std::string("user_friends"));
    // The login's success is reported through a callback, so the state is read after delivery.
    substitute->deliverCallbacks();
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(JniCall::callStaticBooleanMethod(facebook, "IsLoggedIn", "()Z"));
    EXPECT_EQ(JniCall::callStaticStringMethod(facebook, "GetAccessToken", "()Ljava/lang/String;"),
              "ann-token");
    // The true is Logout's own answer; the next line shows that the state has changed as well.
    EXPECT_TRUE(JniCall::callStaticBooleanMethod(facebook, "Logout", "()Z"));
    EXPECT_FALSE(JniCall::callStaticBooleanMethod(facebook, "IsLoggedIn", "()Z"));

    // The account is logged out at this point, so a true can come only from this entry.
    substitute->script(facebook, "IsLoggedIn", true);
    EXPECT_TRUE(JniCall::callStaticBooleanMethod(facebook, "IsLoggedIn", "()Z")) << "a scripted answer wins";
    // The token must be text; a number makes the load fail even though the rest of the script is
    // well formed.
    std::ofstream(path, std::ios::trunc) << R"({"social": {"token": 5, "loggedIn": true}})";
    EXPECT_FALSE(substitute->loadScript(path));
}

// The script's promotion: one offer for its units, its picture the file's bytes when they are a
// picture; a file missing, empty or not a picture leaves the offer without one, with a line.
TEST_F(SubstituteHostTest, AScriptedPromotionOffersItsPictureFile) {
    use(SubstituteHost::Profile::Desktop);
    const char* bridge = "com/quorvix/crosspromotion/CrossPromotionBridge";
    const char* resumed = "(Z)Lcom/quorvix/crosspromotion/PromotionalAd;";
    // The picture is copied next to the script because its name in the script is relative to the
    // script's directory.
    std::filesystem::copy_file(std::string(BUBBLES_SOURCE_DIR) + "/desktop/hosts/promotion-offer.png",
                               tempDir() + "/offer.png");
    // One file holds bytes that are no picture and the next holds none at all; missing.png is
    // never created. These are the three ways to end up without a picture.
    std::ofstream(tempDir() + "/junk.png") << "not a picture";
    std::ofstream(tempDir() + "/empty.png");
    const struct {
        const char* picture;
        bool hasPicture;
    } cases[] = {{"offer.png", true}, {"missing.png", false}, {"junk.png", false}, {"empty.png", false}};
    const std::string path = tempDir() + "/promotion.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // The raw strings are pieced together around the picture's name. The stream closes at the
        // end of the statement, and truncation removes the script of the case before.
        std::ofstream(path, std::ios::trunc)
            << R"({"promotion": {"name": "Other Game", "link": "store://other", )"
            << R"("picture": ")" << c.picture << R"(", "units": ["menu"]}})";
        std::vector<std::string> lines;
        eng::Log::setSink([&](eng::LogLevel level, const std::string& module, const std::string& line) {
            if (level >= eng::LogLevel::Warning && module == "host")
                lines.push_back(line);
        });
        ASSERT_TRUE(substitute->loadScript(path)) << "a relative picture is beside the script";
        eng::Log::setSink({});
        // The line comes while the script is loaded, not when the offer is asked for, which is why
        // the sink surrounds loadScript alone.
        EXPECT_EQ(lines.size(), c.hasPicture ? 0u : 1u);
        const auto offer = JniCall::callStaticObjectMethod(bridge, "gameResumed", resumed, false);
        // The offer must exist in each case, since a bad picture costs the picture and not the
        // offer. The fields are read through it next, so a null ends the test.
        ASSERT_TRUE(offer);
        EXPECT_EQ(std::get<std::string>(offer->fields.at("promoName")), "Other Game");
        EXPECT_EQ(std::get<std::string>(offer->fields.at("link")), "store://other");
        const auto picture = offer->fields.find("ad_image_arr");
        // An assertion, because the iterator is dereferenced below when a picture is expected and
        // must not be the end then.
        ASSERT_EQ(picture != offer->fields.end(), c.hasPicture);
        if (c.hasPicture) {
            // The size must equal the file's, so the picture is passed on in its file form and not
            // as decoded pixels.
            EXPECT_EQ(std::get<std::vector<uint8_t>>(picture->second).size(),
                      std::filesystem::file_size(tempDir() + "/offer.png"));
        }
        const auto hasAd = [&](const char* unit) {
            return JniCall::callStaticBooleanMethod(bridge, "hasAdForUnit", "(Ljava/lang/String;)Z",
                                                    std::string(unit));
        };
        EXPECT_TRUE(hasAd("menu"));
        EXPECT_FALSE(hasAd("button")) << "only the listed units";
    }
    // In order: no link, a unit that is not text, and a key that a promotion does not have.
    for (const char* bad :
         {R"({"promotion": {"name": "x"}})", R"({"promotion": {"name": "x", "link": "y", "units": [1]}})",
          R"({"promotion": {"name": "x", "link": "y", "price": 1}})"}) {
        std::ofstream(path, std::ios::trunc) << bad;
        EXPECT_FALSE(substitute->loadScript(path)) << bad;
    }
    std::ofstream(path, std::ios::trunc) << "{}";
    // The last good script had a promotion. After an empty one the offer is gone, so a load
    // replaces the earlier script and does not add to it.
    ASSERT_TRUE(substitute->loadScript(path));
    EXPECT_FALSE(JniCall::callStaticObjectMethod(bridge, "gameResumed", resumed, false))
        << "no offer unscripted";
}

// The ad keys of a script: each Show takes the next video (the last repeats, "times" reports
// it again), "none" answers nothing, and the interstitial and share switches.
TEST_F(SubstituteHostTest, ScriptedAdsEndAsTheScriptSays) {
    use(SubstituteHost::Profile::Desktop);
    const std::string path = tempDir() + "/ads.json";
    std::ofstream(path) << R"({"videos": ["skipped", "none", {"result": "completed", "delay": 0, "times": 2}],
        "interstitials": "none", "share": "completed"})";
    ASSERT_TRUE(substitute->loadScript(path));
    // Not cleared between the Shows, so the lists compared below hold the reports so far.
    std::vector<bool> reports;  // the skipped flag of each finished report
    int shares = 0;
    int adEnds = 0;
    substitute->registerCallback(
        "Java_com_quorvix_monetization_ads_VideoAds_callBackVideoFinished",
        [&](const auto& arguments) { reports.push_back(std::get<bool>(arguments.at(1))); });
    substitute->registerCallback("Java_plinvaro_zirir_main_PlinvaroOriginal_callBackShareCompleted",
                                 [&](const auto&) { ++shares; });
    substitute->registerCallback("Java_com_quorvix_monetization_ads_AdsCppManager_callBackAdFinished",
                                 [&](const auto&) { ++adEnds; });
    const char* videos = "com/quorvix/monetization/ads/VideoAds";
    // The first Show adds a true for skipped and the second, "none", adds nothing. The third is
    // completed with times 2 and adds two false flags; the fourth repeats that last entry and adds
    // two more, five in total.
    const std::vector<std::vector<bool>> expected = {
        {true}, {true}, {true, false, false}, {true, false, false, false, false}};
    for (const auto& after : expected) {
        JniCall::callStaticVoidMethod(videos, "Show", "(Ljava/lang/String;)V", std::string("daily_map"));
        substitute->deliverCallbacks();
        EXPECT_EQ(reports, after);
    }
    JniCall::callStaticVoidMethod("com/quorvix/monetization/ads/AdsCppManager", "showFullScreenAdPopup",
                                  "()V");
    JniCall::callStaticVoidMethod(kMain, "shareButtonClicked", "()V");
    substitute->deliverCallbacks();
    // With interstitials set to "none" the popup's end is never reported, while the share made in
    // the same delivery is.
    EXPECT_EQ(adEnds, 0);
    EXPECT_EQ(shares, 1);

    // No video available: the start notice says so and a Show is answered skipped at once.
    std::ofstream(path, std::ios::trunc) << R"({"videoAvailable": false})";
    // The new script has no videos list, so the "completed" entry that would have repeated no
    // longer applies.
    ASSERT_TRUE(substitute->loadScript(path));
    std::vector<bool> available;
    // Registered ahead of start, which sends the availability notice. The network notice from the
    // same start gets an empty callback.
    substitute->registerCallback(
        "Java_com_quorvix_monetization_ads_VideoAds_callBackVideoAvailable",
        [&](const auto& arguments) { available.push_back(std::get<bool>(arguments.at(0))); });
    substitute->registerCallback("Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkConnected",
                                 [](const auto&) {});
    substitute->start();
    // The five reports of the first script would otherwise stand before the new one.
    reports.clear();
    JniCall::callStaticVoidMethod(videos, "Show", "(Ljava/lang/String;)V", std::string("bucket_rv"));
    substitute->deliverCallbacks();
    EXPECT_EQ(available, std::vector<bool>{false});
    // The Show is still answered, once and as skipped, so the game is not left waiting for a video
    // that cannot play.
    EXPECT_EQ(reports, std::vector<bool>{true});
}

// The purchase keys of a script: each Buy takes the next answer (the last repeats), sent "times"
// times with one order id; "none" answers nothing; the restore's answer; the campaign after the
// network-up notice. Unscripted, each purchase gets an order id of its own.
TEST_F(SubstituteHostTest, ScriptedPurchasesAnswerAsTheScriptSays) {
    use(SubstituteHost::Profile::Desktop);
    std::vector<std::string> answers;  // "product status order"
    std::vector<bool> restores;
    std::vector<std::string> campaigns;
    substitute->registerCallback("Java_plinvaro_zirir_outsource_InAppPurchases_callBackOnPurchase",
                                 [&](const auto& a) {
                                     answers.push_back(std::to_string(std::get<int32_t>(a.at(0))) + " " +
                                                       std::to_string(std::get<int32_t>(a.at(1))) + " " +
                                                       std::get<std::string>(a.at(2)));
                                 });
    substitute->registerCallback("Java_plinvaro_zirir_outsource_InAppPurchases_callBackRestorePurchases",
                                 [&](const auto& a) { restores.push_back(std::get<bool>(a.at(0))); });
    substitute->registerCallback("Java_plinvaro_zirir_analytics_AppsFlyerAnalytics_callBackWithCampaignName",
                                 [&](const auto& a) { campaigns.push_back(std::get<std::string>(a.at(0))); });
    substitute->registerCallback("Java_plinvaro_zirir_main_PlinvaroOriginal_notifyNetWorkConnected",
                                 [](const auto&) {});
    const char* billing = "plinvaro/zirir/outsource/InAppPurchases";
    // Buys and delivers in one step, so the answers to one purchase are in the list before the
    // next is made.
    const auto buy = [&](int product) {
        JniCall::callStaticVoidMethod(billing, "Buy", "(I)V", product);
        substitute->deliverCallbacks();
    };

    buy(55);
    buy(56);
    ASSERT_EQ(answers.size(), 2u);
    // The first five characters are the product, 55, and the status, 3, each with its space; what
    // follows is the order id. Status 3 is also what "bought" gives below.
    EXPECT_EQ(answers[0].substr(0, 5), "55 3 ");
    EXPECT_NE(answers[0].substr(5), answers[1].substr(5));  // a new order id each time

    const std::string path = tempDir() + "/buy.json";
    std::ofstream(path)
        << R"({"purchases": [{"status": "bought", "times": 2, "order": "A"}, {"status": "none"},
        {"status": "failed", "product": 0}], "restore": false, "campaign": "ROI"})";
    ASSERT_TRUE(substitute->loadScript(path));
    answers.clear();
    // The first buy is answered twice with order A, the second not at all, and the third and
    // fourth once each by the repeated last entry: 2 + 0 + 1 + 1 = 4 answers.
    for (int product : {55, 55, 54, 54}) buy(product);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0], "55 3 A");
    EXPECT_EQ(answers[1], "55 3 A");
    // The buy was for product 54, but the script's "product" of 0 is reported in its place, with
    // status 1 for "failed". The script gives no order here, so the comparison stops before the
    // id.
    EXPECT_EQ(answers[2].substr(0, 4), "0 1 ");
    JniCall::callStaticVoidMethod(billing, "RestorePurchases", "()V");
    // The restore answer and the notices of start wait together, and the one delivery below runs
    // both. The campaign belongs to the network-up notice, so it needs the start.
    substitute->start();
    substitute->deliverCallbacks();
    EXPECT_EQ(restores, std::vector<bool>{false});
    EXPECT_EQ(campaigns, std::vector<std::string>{"ROI"});
}

// A script not of the documented form is refused whole, with one line saying what is wrong, and
// changes nothing: a tester's typo must not go unnoticed while the run plays on.
TEST_F(SubstituteHostTest, ScriptFilesNotOfTheDocumentedFormAreRefusedWhole) {
    use(SubstituteHost::Profile::Desktop);
    // The answer before any script is remembered, so that each refused script can be shown to have
    // left it alone.
    const int unscripted = JniCall::callStaticIntMethod(kRemote, "getLoosesBeforeEase", "()I");
    struct Case {
        const char* text;
        // Text the log line must contain. It can be the offending key, or a permitted word
        // instead: "watched" must bring up "completed", and the unknown "price" must bring up
        // "order".
        const char* lineMentions;
    };
    // Many cases put a valid "offline": true ahead of the mistake. A loader that applied keys as
    // it read them would leave the switch on, and the isOffline check would catch it. The case
    // with key "x" does the same for answers: its valid 9 for getLoosesBeforeEase must not take
    // hold.
    const Case cases[] = {
        {"{not json", "JSON"},
        {"[1, 2]", "object"},
        {R"({"offline": "yes"})", "\"offline\""},
        {R"({"answers": [1]})", "\"answers\""},
        {R"({"offline": true, "answer": {}})", "\"answer\""},
        {R"({"offline": true, "answers": {"bad entry": 1}})", "bad entry"},
        {R"({"offline": true, "answers": {"com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge.)"
         R"(getLoosesBeforeEase": 9, "x": 1}})",
         "\"x\""},
        {R"({"offline": true, "answers": {"a/B.m": {"x": 1}}})", "a/B.m"},
        {R"({"offline": true, "answers": {"no/such/Class.method": 1}})", "no/such/Class.method"},
        {R"({"offline": true, "videos": []})", "\"videos\""},
        {R"({"offline": true, "videos": ["watched"]})", "\"completed\""},
        {R"({"offline": true, "videos": [{"result": "completed", "times": 0}]})", "\"times\""},
        {R"({"offline": true, "videos": [{"result": "skipped", "delay": -1}]})", "\"delay\""},
        {R"({"offline": true, "videoAvailable": "no"})", "\"videoAvailable\""},
        {R"({"offline": true, "interstitials": "always"})", "\"interstitials\""},
        {R"({"offline": true, "share": true})", "\"share\""},
        {R"({"offline": true, "purchases": []})", "\"purchases\""},
        {R"({"offline": true, "purchases": [{"status": "paid"}]})", "\"status\""},
        {R"({"offline": true, "purchases": [{"status": "bought", "times": 0}]})", "\"times\""},
        {R"({"offline": true, "purchases": [{"status": "bought", "product": 60}]})", "\"product\""},
        {R"({"offline": true, "purchases": [{"status": "bought", "price": 1}]})", "\"order\""},
        {R"({"offline": true, "restore": "yes"})", "\"restore\""},
        {R"({"offline": true, "campaign": 3})", "\"campaign\""},
    };
    const std::string path = tempDir() + "/bad.json";
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::trunc) << c.text;
        std::vector<std::string> lines;
        eng::Log::setSink([&](eng::LogLevel level, const std::string& module, const std::string& line) {
            if (level >= eng::LogLevel::Warning && module == "host")
                lines.push_back(line);
        });
        EXPECT_FALSE(substitute->loadScript(path)) << c.text;
        // Taken off before the checks, because an assertion may leave the test while lines is
        // still captured.
        eng::Log::setSink({});
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_NE(lines[0].find(c.lineMentions), std::string::npos) << c.text << " -> " << lines[0];
        // The same host serves the whole loop, so a value that slipped in would show here and in
        // the later cases too.
        EXPECT_FALSE(substitute->isOffline()) << c.text;
        EXPECT_EQ(JniCall::callStaticIntMethod(kRemote, "getLoosesBeforeEase", "()I"), unscripted) << c.text;
    }
    EXPECT_FALSE(substitute->loadScript(tempDir() + "/missing.json"));
    // Refused scripts, the missing file among them, are reported by a false result and, for the
    // malformed ones, a log line; they add nothing to the host's error list.
    EXPECT_TRUE(substitute->takeErrors().empty());
}

}  // namespace

namespace {

TEST_F(SubstituteHostTest, DesktopPlaysEffectsThroughTheEngineResolvingBareNames) {
    use(SubstituteHost::Profile::Desktop);
    // The file lies in sounds_ogg and ends in .ogg, while the call below gives just
    // "disco_rezedo1". The host has to supply both parts and find the file through the search
    // path.
    std::filesystem::create_directories(tempDir() + "/sounds_ogg");
    // Placeholder bytes are enough, since SilentBackend lists a voice without needing real audio.
    std::ofstream(tempDir() + "/sounds_ogg/disco_rezedo1.ogg") << "OggS placeholder";
    eng::FileUtils::getInstance()->addSearchPath(tempDir());
    // With a null backend the engine is expected to use SilentBackend, whose list of voices the
    // test can read; the cast below checks this.
    eng::AudioEngine::getInstance()->useBackend(nullptr);
    const char* sound = "plinvaro/zirir/tools/NativeSound";
    JniCall::callStaticVoidMethod(sound, "playSoundEffect", "(Ljava/lang/String;Z)V", "disco_rezedo1", true);
    auto* silent = dynamic_cast<eng::SilentBackend*>(eng::AudioEngine::getInstance()->getBackend());
    ASSERT_NE(silent, nullptr);
    // One voice must exist before the first is read. Its loop flag comes from the true passed as
    // the last argument of playSoundEffect.
    ASSERT_EQ(silent->getVoices().size(), 1u);
    EXPECT_TRUE(silent->getVoices()[0].loop);
    // The sound is stopped by the same bare name, so the host must resolve it to the voice it
    // started.
    JniCall::callStaticVoidMethod(sound, "stopSoundEffect", "(Ljava/lang/String;)V", "disco_rezedo1");
    EXPECT_TRUE(silent->getVoices().empty());
    // The audio engine is a shared instance, so it is destroyed here to keep its backend out of
    // later tests.
    eng::AudioEngine::destroyInstance();
}

}  // namespace
