/*
 * Checks the parsing of JNI method signatures and how typed static calls are held against them. A
 * call reaches the installed host if its signature parses, the result type suits the method used
 * and the arguments agree in number and type; the type of the host's answer is then checked as
 * well. A mismatch yields a neutral value such as 0, false or an empty string. The host is shared
 * by the whole process, so the fixture takes its own out after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/Host.h"
#include "host/JniCall.h"
#include "host/JniSignature.h"

namespace {

using host::JniCall;
using host::JniSignature;
using host::JniType;

TEST(JniSignatureTest, ParsesTheTypesTheGameUses) {
    struct Case {
        const char* text;
        std::vector<JniType> parameters;
        JniType result;
    };
    const std::vector<Case> cases = {
        {"()V", {}, JniType::Void},
        {"(Ljava/lang/String;Z)V", {JniType::String, JniType::Boolean}, JniType::Void},
        {"(IIIILjava/lang/String;Ljava/lang/String;)V",
         {JniType::Int, JniType::Int, JniType::Int, JniType::Int, JniType::String, JniType::String},
         JniType::Void},
        {"()D", {}, JniType::Double},
        {"(J[B[Ljava/lang/String;)I", {JniType::Long, JniType::Bytes, JniType::StringArray}, JniType::Int},
        {"(Z)Lcom/quorvix/crosspromotion/PromotionalAd;", {JniType::Boolean}, JniType::Object},
    };
    for (const Case& c : cases) {
        const auto parsed = JniSignature::parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->parameters, c.parameters) << c.text;
        EXPECT_EQ(parsed->result, c.result) << c.text;
        // resultOf has to agree with the full parse, both here and on the malformed texts below.
        EXPECT_EQ(JniSignature::resultOf(c.text), c.result) << c.text;
    }
    // The malformed texts cover missing parentheses, a class name without its semicolon, an
    // unknown letter, no result, void as a parameter and text after the result.
    for (const char* bad : {"", "V", "(", "(Ljava/lang/String)V", "(Q)V", "()", "(V)V", "()VV"}) {
        EXPECT_FALSE(JniSignature::parse(bad)) << bad;
        EXPECT_FALSE(JniSignature::resultOf(bad)) << bad;
    }
    // The class name is kept without the leading L and the closing semicolon.
    EXPECT_EQ(JniSignature::parse("(Z)Lcom/quorvix/crosspromotion/PromotionalAd;")->resultClass,
              "com/quorvix/crosspromotion/PromotionalAd");
}

// Answers every call with a fixed value and remembers the last call.
class FixedHost : public host::Host {
public:
    explicit FixedHost(host::HostValue value) : value_(std::move(value)) {}
    // The call is stored before the answer goes back, and the counter lets a test prove that a
    // refused call never got here.
    host::HostValue answer(const host::HostCall& call) override {
        last = call;
        ++calls;
        return value_;
    }
    host::HostCall last;
    int calls = 0;

private:
    host::HostValue value_;
};

class JniCallTest : public ::testing::Test {
protected:
    // Ownership goes to Host::install, so the pointer is for use within the test, before TearDown
    // takes the host out. It is read from the unique_ptr first because the move leaves that empty.
    FixedHost* install(host::HostValue value) {
        auto fixed = std::make_unique<FixedHost>(std::move(value));
        FixedHost* raw = fixed.get();
        host::Host::install(std::move(fixed));
        return raw;
    }
    // Without this the fixed host would go on answering in later tests, and the default host could
    // not be tested.
    void TearDown() override { host::Host::install(nullptr); }
};

TEST_F(JniCallTest, PassesTypedArgumentsAndReadsTypedResults) {
    FixedHost* fixed = install(int32_t{42});
    EXPECT_EQ(JniCall::callStaticIntMethod("a/B", "m", "(Ljava/lang/String;ZI)I", "x", true, 7), 42);
    ASSERT_EQ(fixed->last.arguments.size(), 3u);
    // std::get throws if the argument holds another type, so these lines also check that the
    // literal arrived as a std::string and the 7 as an int32_t.
    EXPECT_EQ(std::get<std::string>(fixed->last.arguments[0]), "x");
    EXPECT_EQ(std::get<bool>(fixed->last.arguments[1]), true);
    EXPECT_EQ(std::get<int32_t>(fixed->last.arguments[2]), 7);
}

TEST_F(JniCallTest, MismatchesGiveTheNeutralValueWithoutReachingTheHost) {
    // The host would answer 42, so a 0 below shows that the call was refused.
    FixedHost* fixed = install(int32_t{42});
    EXPECT_EQ(JniCall::callStaticIntMethod("a/B", "m", "(Z)I", 5), 0);      // int for a boolean
    EXPECT_EQ(JniCall::callStaticIntMethod("a/B", "m", "(ZZ)I", true), 0);  // too few
    EXPECT_EQ(JniCall::callStaticIntMethod("a/B", "m", "()Z"), 0);          // result type
    EXPECT_EQ(JniCall::callStaticStringMethod("a/B", "m", "not a signature"), "");
    EXPECT_EQ(fixed->calls, 0);
    // A host answering the wrong type is caught too.
    EXPECT_FALSE(JniCall::callStaticBooleanMethod("a/B", "m", "()Z"));
    // This mismatch can be seen only once the host has answered, so here the count does rise.
    EXPECT_EQ(fixed->calls, 1);
}

TEST_F(JniCallTest, TheDefaultHostAnswersNeutralValues) {
    EXPECT_EQ(JniCall::callStaticDoubleMethod("a/B", "m", "()D"), 0.0);
    EXPECT_EQ(JniCall::callStaticStringMethod("a/B", "m", "()Ljava/lang/String;"), "");
    EXPECT_EQ(JniCall::callStaticObjectMethod("a/B", "m", "()La/C;"), nullptr);
}

}  // namespace
