/*
 * Checks the stored log switch of LogManager, its copy on the host side, and which lines pass to
 * the host. The first getInstance() after a destroyInstance() reads the switch from UserDefault
 * and sends it to the host, so the fixture destroys the instance around each test to make that
 * start repeatable. The last test covers Logger, which has a switch of its own and writes to the
 * engine log instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LogManager.h"
#include "app/Logger.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

const char* const kLogger = "com/quorvix/global_module/Logger";

class LogManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LogManager::destroyInstance();
    }
    void TearDown() override {
        LogManager::destroyInstance();
        EngineTest::TearDown();
    }

    // Returns the flags in the order they were sent. It also checks the JNI signature of each
    // call: (Z)V is one boolean argument and no result.
    std::vector<host::HostValue> flagsSent() {
        std::vector<host::HostValue> flags;
        for (const host::HostCall& call : host().callsTo(kLogger, "setJavaLogFlagEnable")) {
            EXPECT_EQ(call.signature, "(Z)V");
            flags.push_back(call.arguments.at(0));
        }
        return flags;
    }
    // Returns the argument list of each call, tag first and text second, and checks that the
    // signature names two strings.
    std::vector<std::vector<host::HostValue>> linesSent() {
        std::vector<std::vector<host::HostValue>> lines;
        for (const host::HostCall& call : host().callsTo(kLogger, "logmsgJni")) {
            EXPECT_EQ(call.signature, "(Ljava/lang/String;Ljava/lang/String;)V");
            lines.push_back(call.arguments);
        }
        return lines;
    }
};

TEST_F(LogManagerTest, TheFirstUseAppliesTheStoredSwitchAndMirrorsItToTheHost) {
    struct Case {
        bool stored;
        bool present;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " present " << c.present);
        // Each case needs a new instance, because the stored switch is read at first use, and an
        // empty call list, so that only this case's flag is compared.
        LogManager::destroyInstance();
        host().clearCalls();
        eng::UserDefault* store = eng::UserDefault::getInstance();
        if (c.present) {
            store->setBoolForKey("logs_are_active", c.stored);
        } else {
            // With no stored value the switch must come out as off, which is why this case expects
            // false.
            store->deleteValueForKey("logs_are_active");
        }
        EXPECT_EQ(LogManager::getInstance()->GetLogActive(), c.stored);
        EXPECT_EQ(flagsSent(), (std::vector<host::HostValue>{c.stored}));
    }
}

TEST_F(LogManagerTest, TheSwitchIsStoredAndToldToTheHost) {
    LogManager::getInstance()->SetLogActive(true);
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("logs_are_active", false));
    LogManager::getInstance()->SetLogActive(false);
    // The fallback is the opposite of the expected value here and two lines above, so a missing
    // entry could not pass for a stored one.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("logs_are_active", true));
    // The first false is sent when the instance is created, before either change; the other two
    // follow the calls above.
    EXPECT_EQ(flagsSent(), (std::vector<host::HostValue>{false, true, false}));
}

TEST_F(LogManagerTest, LinesReachTheHostWhileOnOrWhenForcedAndTheirTextIsNeverAFormat) {
    LogManager::LogMessage("native_rate_us", "dropped while off");
    // The third argument forces the line through while the switch is off. The text would be
    // changed, or would misbehave, if it were used as a format.
    LogManager::LogMessage("forced", "%s%n%d", true);
    LogManager::getInstance()->SetLogActive(true);
    LogManager::LogMessage("on", "sent");
    EXPECT_EQ(linesSent(),
              (std::vector<std::vector<host::HostValue>>{{std::string("forced"), std::string("%s%n%d")},
                                                         {std::string("on"), std::string("sent")}}));
}

TEST_F(LogManagerTest, TheDebugLoggerWritesPrefixedLinesOnlyWhileEnabled) {
    std::vector<std::string> lines;
    // The level is shared by the whole engine log, so it is kept here and restored at the end.
    // Debug is set so that the logger's lines can reach the sink.
    const eng::LogLevel level = eng::Log::level();
    eng::Log::setLevel(eng::LogLevel::Debug);
    eng::Log::setSink(
        [&lines](eng::LogLevel, const std::string&, const std::string& text) { lines.push_back(text); });

    Logger::logmsg("while off");
    Logger::setLoggingEnabled(true);
    Logger::logmsg("100% %s");
    Logger::setLoggingEnabled(false);
    Logger::logmsg("off again");

    // The sink refers to the local list, so it is removed before the test returns.
    eng::Log::setSink({});
    eng::Log::setLevel(level);
    EXPECT_EQ(lines, (std::vector<std::string>{"DederudUdLogs>>>> 100% %s"}));
}

}  // namespace
