/*
 * Parses particle descriptions written as JSON text and checks what ParticleFileReader::parse
 * hands back. Problems come out on two channels: a refused description gives an empty result and a
 * message in the error argument, while a number too large for a float gives a logged warning and a
 * config that is otherwise filled in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/particles/ParticleFileReader.h"

namespace {

using eng::ParticleConfig;
using eng::ParticleFileReader;

TEST(ParticleFileReaderTest, EveryKindOfFieldLandsInTheConfig) {
    const std::string text = R"({
        "totalParticles": 40, "emitterMode": "radius", "positionType": "grouped",
        "duration": 0.3, "emissionRate": 25, "life": 0.8, "lifeVar": 0.2,
        "angle": 90, "angleVar": 45, "sourcePosition": [1, 2], "sourcePositionVar": [3, 4],
        "startSize": 12, "endSize": -1, "startSpin": 10, "endSpinVar": 5,
        "startColor": [1, 0.5, 0.25, 1], "endColorVar": [0, 0, 0, 0.5],
        "blend": "additive", "opacityModifyRGB": true, "texture": "dot.png",
        "gravity": [0, -20], "speed": 30, "tangentialAccelVar": 7,
        "startRadius": 50, "endRadius": 0, "rotatePerSecondVar": 15,
        "comment": "unknown keys are ignored"
    })";
    std::string error;
    // The reader writes its reason into error, so a failed assertion prints it and stops before
    // the config is dereferenced.
    const auto config = ParticleFileReader::parse(text, error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->totalParticles, 40);
    EXPECT_EQ(config->emitterMode, ParticleConfig::EmitterMode::Radius);
    EXPECT_EQ(config->positionType, ParticleConfig::PositionType::Grouped);
    EXPECT_FLOAT_EQ(config->duration, 0.3f);
    EXPECT_FLOAT_EQ(config->emissionRate, 25.f);
    EXPECT_FLOAT_EQ(config->lifeVar, 0.2f);
    EXPECT_EQ(config->sourcePositionVar, eng::Vec2(3, 4));
    // The -1 must come through as the SAME_AS_START marker rather than be refused as a negative
    // size.
    EXPECT_EQ(config->endSize, ParticleConfig::SAME_AS_START);
    EXPECT_FLOAT_EQ(config->endSpinVar, 5.f);
    EXPECT_EQ(config->startColor, (eng::Color4F{1.f, 0.5f, 0.25f, 1.f}));
    EXPECT_EQ(config->endColorVar, (eng::Color4F{0.f, 0.f, 0.f, 0.5f}));
    EXPECT_EQ(config->endColor, eng::Color4F{}) << "absent fields keep their defaults";
    EXPECT_EQ(config->blend, eng::BlendFunc::ADDITIVE);
    EXPECT_TRUE(config->opacityModifyRGB);
    EXPECT_EQ(config->textureFile, "dot.png");
    EXPECT_EQ(config->gravity, eng::Vec2(0, -20));
    EXPECT_FLOAT_EQ(config->tangentialAccelVar, 7.f);
    EXPECT_FLOAT_EQ(config->endRadius, 0.f);
    EXPECT_FLOAT_EQ(config->rotatePerSecondVar, 15.f);
}

// Without an emissionRate the reader derives one: 30 particles over a life of 2 s make 15 per
// second. With life missing as well there is nothing to divide by, and the rate must be 0 rather
// than infinite.
TEST(ParticleFileReaderTest, AMissingRateEmitsTheTotalOverOneLife) {
    std::string error;
    EXPECT_FLOAT_EQ(ParticleFileReader::parse(R"({"totalParticles": 30, "life": 2})", error)->emissionRate,
                    15.f);
    EXPECT_FLOAT_EQ(ParticleFileReader::parse(R"({"totalParticles": 30})", error)->emissionRate, 0.f);
}

TEST(ParticleFileReaderTest, RejectsWhatIsNotADescription) {
    struct Case {
        const char* text;
        const char* errorMentions;
    };
    // Rows run from broken JSON, to a wrong top-level type, to a missing or unusable total (2.5 is
    // not whole, 0 is no particles), to optional fields with a wrong type, length or name. Leaving
    // such a field out is fine; giving it a bad value is not.
    const Case cases[] = {
        {"", "JSON"},
        {"{\"totalParticles\": 3", "JSON"},
        {"[1, 2]", "object"},
        {"{}", "totalParticles"},
        {R"({"totalParticles": 2.5})", "totalParticles"},
        {R"({"totalParticles": 0})", "totalParticles"},
        {R"({"totalParticles": 5, "life": "long"})", "life"},
        {R"({"totalParticles": 5, "startColor": [1, 1, 1]})", "startColor"},
        {R"({"totalParticles": 5, "gravity": [0, "down"]})", "gravity"},
        {R"({"totalParticles": 5, "emitterMode": "spiral"})", "emitterMode"},
        {R"({"totalParticles": 5, "blend": 1})", "blend"},
        {R"({"totalParticles": 5, "opacityModifyRGB": 1})", "opacityModifyRGB"},
        {R"({"totalParticles": 5, "texture": ["a.png"]})", "texture"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParticleFileReader::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.text << " gave: " << error;
    }
}

// Numbers a float cannot hold are refused one by one: logged, the field keeps its default, the
// rest of the description still reads.
TEST(ParticleFileReaderTest, NumbersBeyondAFloatKeepTheDefault) {
    struct Case {
        const char* text;
        const char* key;
    };
    // The largest float is about 3.4e38, so 3.5e38 and 1e39 fit a double but not a float, and
    // 1e999 exceeds a double too. One oversized component sends the whole gravity or startColor
    // back to its default. The life of 2 stands before the bad key in some rows and after it in
    // others, to show that reading carries on.
    const Case cases[] = {
        {R"({"totalParticles": 1, "emissionRate": 1e39, "life": 2})", "emissionRate"},
        {R"({"totalParticles": 1, "speed": -1e39, "life": 2})", "speed"},
        {R"({"totalParticles": 1, "life": 2, "duration": 1e999})", "duration"},
        {R"({"totalParticles": 1, "life": 2, "gravity": [0, 3.5e38]})", "gravity"},
        {R"({"totalParticles": 1, "life": 2, "startColor": [1e39, 1, 1, 1]})", "startColor"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        eng::Log::setSink([&](eng::LogLevel level, const std::string& module, const std::string& line) {
            if (level == eng::LogLevel::Warning && module == "particles")
                warnings.push_back(line);
        });
        std::string error;
        const auto config = ParticleFileReader::parse(c.text, error);
        // Cleared before the assertions: the sink refers to this pass's warnings vector, and a
        // failed ASSERT returns from the test at once.
        eng::Log::setSink({});
        ASSERT_TRUE(config) << c.text << ": " << error;
        const ParticleConfig defaults;
        EXPECT_FLOAT_EQ(config->life, 2.f) << c.text;
        EXPECT_EQ(config->gravity, defaults.gravity) << c.text;
        EXPECT_EQ(config->startColor, defaults.startColor) << c.text;
        EXPECT_FLOAT_EQ(config->speed, defaults.speed) << c.text;
        EXPECT_FLOAT_EQ(config->duration, defaults.duration) << c.text;
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        EXPECT_NE(warnings[0].find(c.key), std::string::npos) << warnings[0];
    }
}

}  // namespace
