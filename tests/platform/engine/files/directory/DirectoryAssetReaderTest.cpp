/*
 * Reads a small directory tree through the asset reader to check block-wise streaming, the refusal
 * of paths that leave the root, and the answers for directories and missing files. A log sink
 * installed by the fixture counts warnings from the "files" module, so a test can see that a
 * refusal was also reported.
 */
#include "engine/files/directory/DirectoryAssetReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/EngineTest.h"

namespace {

// A root with "a.txt" and "..hidden", and "secret.txt" beside the root where no asset path may reach.
class DirectoryAssetReaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(tempDir() + "/root/sub");
        std::ofstream(tempDir() + "/root/a.txt", std::ios::binary) << "abcdefghij";
        std::ofstream(tempDir() + "/root/..hidden", std::ios::binary) << "dots";
        std::ofstream(tempDir() + "/secret.txt", std::ios::binary) << "secret";
        eng::Log::setSink([this](eng::LogLevel level, const std::string& module, const std::string&) {
            // Lower levels and other modules are ignored, so unrelated log lines cannot disturb
            // the count.
            if (level >= eng::LogLevel::Warning && module == "files")
                ++warnings_;
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        eng::Log::setSink({});
        EngineTest::TearDown();
    }

    int warnings_ = 0;
};

TEST_F(DirectoryAssetReaderTest, StreamsInBlocksUntilZero) {
    eng::DirectoryAssetReader reader(tempDir() + "/root");
    ASSERT_TRUE(reader.exists("a.txt"));
    auto stream = reader.open("a.txt");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->size(), 10u);
    char block[4];
    std::vector<size_t> reads;
    std::string all;
    // Ten bytes through a 4-byte block come as 4, 4 and a short 2, and then 0 ends the loop.
    while (const size_t got = stream->read(block, sizeof block)) {
        reads.push_back(got);
        all.append(block, got);
    }
    EXPECT_EQ(reads, (std::vector<size_t>{4, 4, 2}));
    EXPECT_EQ(all, "abcdefghij");
    // The end is lasting: another read gives zero again.
    EXPECT_EQ(stream->read(block, sizeof block), 0u);
}

TEST_F(DirectoryAssetReaderTest, RefusesPathsLeavingTheRoot) {
    eng::DirectoryAssetReader reader(tempDir() + "/root/");
    const std::string absolute = tempDir() + "/secret.txt";
    // "sub/../a.txt" would land back inside the root but is refused as well, because a parent
    // segment is enough to reject a path.
    for (const std::string& rel : {std::string("../secret.txt"), std::string("sub/../../secret.txt"),
                                   std::string("sub/../a.txt"), std::string(".."), absolute}) {
        warnings_ = 0;
        EXPECT_FALSE(reader.exists(rel)) << rel;
        EXPECT_EQ(reader.open(rel), nullptr) << rel;
        // One warning comes from exists() and one from open(), counted from zero for each path.
        EXPECT_EQ(warnings_, 2) << rel;
    }
    // Dots inside a name are no parent segment.
    EXPECT_TRUE(reader.exists("..hidden"));
    EXPECT_TRUE(reader.exists("./a.txt"));
}

TEST_F(DirectoryAssetReaderTest, DirectoriesAndMissingFilesDoNotExist) {
    eng::DirectoryAssetReader reader(tempDir() + "/root");
    for (const char* rel : {"sub", "missing.txt", ""}) {
        EXPECT_FALSE(reader.exists(rel)) << rel;
        EXPECT_EQ(reader.open(rel), nullptr) << rel;
    }
    // A reader can be built on a root that does not exist; it then simply finds nothing.
    eng::DirectoryAssetReader missingRoot(tempDir() + "/nowhere");
    EXPECT_FALSE(missingRoot.exists("a.txt"));
}

}  // namespace
