/*
 * Creates particle systems from description files on disk and checks their parameters, their
 * texture and what is logged on failure. The fixture adds a temporary search folder and collects
 * log lines of the particles module in warnings_, so a test can tell a quiet load from a reported
 * one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "platform/engine/textures/TexturesTest.h"

namespace {

using eng::ParticleSystem;

// Descriptions in a search-path folder of the temp dir; images under the packaged assets.
class ParticleSystemFileTest : public TexturesTest {
protected:
    void SetUp() override {
        TexturesTest::SetUp();
        searchDir_ = tempDir() + "/search/";
        std::filesystem::create_directories(searchDir_);
        eng::FileUtils::getInstance()->addSearchPath(searchDir_);
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        eng::Log::setSink([this](eng::LogLevel, const std::string& module, const std::string& text) {
            if (module == "particles")
                warnings_.push_back(text);
        });
    }
    void TearDown() override {
        eng::Log::setSink({});
        TexturesTest::TearDown();
    }
    void writeDescription(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a test loads it.
        std::ofstream(searchDir_ + name, std::ios::binary) << text;
    }

    std::string searchDir_;
    std::vector<std::string> warnings_;
};

TEST_F(ParticleSystemFileTest, ReadsTheFileAtEveryCreation) {
    writeDescription("blue_particle.plist",
                     R"({"totalParticles": 12, "life": 0.5, "startSize": 9, "duration": 1})");
    ParticleSystem* first = ParticleSystem::create("blue_particle.plist");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTotalParticles(), 12);
    EXPECT_FLOAT_EQ(first->getLife(), 0.5f);
    EXPECT_FLOAT_EQ(first->getStartSize(), 9.f);
    // No rate is given, so it is derived from the total and the life: 12 / 0.5 = 24 per second.
    EXPECT_FLOAT_EQ(first->getEmissionRate(), 24.f);
    EXPECT_FLOAT_EQ(first->getDuration(), 1.f);
    EXPECT_EQ(first->getTexture(), nullptr);

    // Overwriting the same name shows that a later creation reads the file again instead of
    // reusing the earlier parameters.
    writeDescription("blue_particle.plist", R"({"totalParticles": 3, "life": 2})");
    ParticleSystem* second = ParticleSystem::create("blue_particle.plist");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTotalParticles(), 3);
    EXPECT_EQ(first->getTotalParticles(), 12) << "systems made earlier keep their parameters";
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(ParticleSystemFileTest, TheImageIsLoadedFromBesideTheDescription) {
    writePng("fx/dot.png", 4, 4, solid(4, 4, {255, 255, 255, 255}));
    // The texture is named without a folder, yet the image lies in fx, so the name has to be
    // resolved against the description's own folder. The space in the file name must not disturb
    // that.
    writeAsset("fx/spark file.plist", R"({"totalParticles": 5, "texture": "dot.png"})");
    ParticleSystem* system = ParticleSystem::create("fx/spark file.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);

    writeAsset("fx/lost.plist", R"({"totalParticles": 5, "texture": "nowhere.png"})");
    ParticleSystem* untextured = ParticleSystem::create("fx/lost.plist");
    ASSERT_NE(untextured, nullptr) << "a missing image leaves untextured quads";
    EXPECT_EQ(untextured->getTexture(), nullptr);
}

TEST_F(ParticleSystemFileTest, MissingOrInvalidFilesGiveNullAndALogLine) {
    writeDescription("broken.plist", "<plist>not ours</plist>");
    writeDescription("wrong.plist", R"({"totalParticles": 5, "life": "long"})");
    for (const char* name : {"absent.plist", "broken.plist", "wrong.plist"}) {
        // Emptied for each name so the count of one below belongs to this file alone.
        warnings_.clear();
        EXPECT_EQ(ParticleSystem::create(name), nullptr) << name;
        ASSERT_EQ(warnings_.size(), 1u) << name;
        EXPECT_NE(warnings_[0].find(name), std::string::npos) << warnings_[0];
    }
}

}  // namespace
