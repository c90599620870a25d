/*
 * Checks how file names become paths and bytes, using a real directory tree built anew under the
 * temp directory before each test. The same name exists in several places with different contents,
 * so the path or text that comes back tells which copy was chosen. The tests set search paths, the
 * asset root or the writable path on the FileUtils singleton and then query it.
 */
#include "engine/files/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& bytes) {
    // An output stream does not create directories, so the parents must exist before the file is
    // opened. The stream is a temporary, which flushes and closes the file by the end of its
    // statement.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A packaged tree under <temp>/assets and a disk directory under <temp>/disk, both holding
// "a.txt" so the search order decides which one a name means.
class FileUtilsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = tempDir() + "/assets";
        disk_ = tempDir() + "/disk";
        writeFile(root_ + "/a.txt", "root a");
        writeFile(root_ + "/levels/a.txt", "levels a");
        writeFile(root_ + "/levels/only.txt", "only");
        writeFile(disk_ + "/a.txt", "disk a");
        writeFile(disk_ + "/disk-only.txt", "disk only");
        files_ = eng::FileUtils::getInstance();
        files_->setAssetRoot(root_);
    }
    void TearDown() override {
        // Search paths and the asset root live in the singleton, so it is dropped here to keep one
        // test's settings from reaching the next.
        eng::FileUtils::destroyInstance();
        EngineTest::TearDown();
    }

    std::string root_;
    std::string disk_;
    eng::FileUtils* files_ = nullptr;
};

TEST_F(FileUtilsTest, ResolvesThroughSearchPathsThenRoot) {
    struct Case {
        std::vector<std::string> searchPaths;
        std::string name;
        std::string expected;  // "<disk>" stands for the disk directory
    };
    // For "a.txt" the first search path that holds it wins: {"levels", "<disk>"} gives the levels
    // copy and the reverse order gives the disk copy. The root itself is tried last. Packaged
    // files come back as "assets/..." and not as their place under root_, a name that already
    // starts with "assets/" bypasses the search paths, and a name found nowhere, such as
    // "test.bin", is returned unchanged.
    const std::vector<Case> cases = {
        {{}, "a.txt", "assets/a.txt"},
        {{"levels"}, "a.txt", "assets/levels/a.txt"},
        {{"levels/"}, "a.txt", "assets/levels/a.txt"},
        {{"levels", "<disk>"}, "a.txt", "assets/levels/a.txt"},
        {{"<disk>", "levels"}, "a.txt", "<disk>/a.txt"},
        {{"<disk>"}, "a.txt", "<disk>/a.txt"},
        {{"levels", "<disk>"}, "only.txt", "assets/levels/only.txt"},
        {{"levels", "<disk>"}, "disk-only.txt", "<disk>/disk-only.txt"},
        {{}, "levels/only.txt", "assets/levels/only.txt"},
        {{"levels"}, "assets/a.txt", "assets/a.txt"},
        {{"levels", "<disk>"}, "test.bin", "test.bin"},
        {{"<disk>"}, "<disk>/a.txt", "<disk>/a.txt"},
        {{}, "", ""},
    };
    const auto expand = [&](std::string text) {
        // Only a leading marker is replaced, and 6 is its length. The text is taken by value, so
        // the table keeps its markers.
        if (text.starts_with("<disk>"))
            text.replace(0, 6, disk_);
        return text;
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        for (const std::string& path : c.searchPaths) paths.push_back(expand(path));
        // Replaces the list left by the previous row, so rows do not affect one another.
        files_->setSearchPaths(paths);
        EXPECT_EQ(files_->fullPathForFilename(expand(c.name)), expand(c.expected))
            << c.name << " with " << c.searchPaths.size() << " search paths";
    }
}

// Starting from {x, y}, adding z gives {x, y, z} and adding the disk path in front gives {disk, x,
// y, z}. Adding x again moves it to the back instead of duplicating it, which leaves {disk, y, z,
// x}.
TEST_F(FileUtilsTest, AddSearchPathPlacesOnceAtFrontOrBack) {
    files_->setSearchPaths({"x", "y"});
    files_->addSearchPath("z");
    files_->addSearchPath(disk_, true);
    files_->addSearchPath("x");
    EXPECT_EQ(files_->getSearchPaths(), (std::vector<std::string>{disk_, "y", "z", "x"}));
    files_->addSearchPath(disk_, true);
    EXPECT_EQ(files_->getSearchPaths().size(), 4u);
}

TEST_F(FileUtilsTest, ReadsWholeFilesByNameAssetPathAndAbsolutePath) {
    // Larger than one read block and full of NUL bytes.
    std::string binary(20000, '\0');
    // The pattern repeats only every 7 * 251 = 1757 bytes, so a block that is dropped, repeated or
    // out of place would not compare equal.
    for (size_t i = 0; i < binary.size(); i += 7) binary[i] = static_cast<char>(i % 251);
    writeFile(root_ + "/levels/data.bin", binary);
    // The suffix tells this copy from the packaged one when it is read by absolute path.
    writeFile(disk_ + "/data.bin", binary + "disk");
    files_->setSearchPaths({"levels"});

    const std::vector<uint8_t> expected(binary.begin(), binary.end());
    EXPECT_EQ(files_->getDataFromFile("data.bin"), expected);
    EXPECT_EQ(files_->getDataFromFile("assets/levels/data.bin"), expected);
    EXPECT_EQ(files_->getStringFromFile("data.bin"), binary);
    EXPECT_EQ(files_->getStringFromFile(disk_ + "/data.bin"), binary + "disk");
    EXPECT_TRUE(files_->isFileExist("data.bin"));
    EXPECT_TRUE(files_->isFileExist("assets/levels/data.bin"));
    EXPECT_TRUE(files_->isFileExist(disk_ + "/data.bin"));
}

TEST_F(FileUtilsTest, ReadingIntoAKeptBufferHoldsOnlyTheLastFile) {
    const std::string big(20000, 'b');
    writeFile(root_ + "/big.bin", big);
    std::vector<uint8_t> buffer;
    files_->getDataFromFile("big.bin", buffer);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), big);
    // Taken after the 20000-byte read. The 6-byte read that follows must replace the contents yet
    // keep this storage.
    const size_t capacity = buffer.capacity();

    files_->getDataFromFile("a.txt", buffer);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "root a");
    EXPECT_EQ(buffer.capacity(), capacity) << "the next file reuses the buffer";
    // A failed read must empty the buffer, not leave the previous file's bytes in it.
    files_->getDataFromFile("nothing.bin", buffer);
    EXPECT_TRUE(buffer.empty());
}

TEST_F(FileUtilsTest, MissingFilesReadEmpty) {
    writeFile(root_ + "/empty.txt", "");
    // Besides missing files, the list holds two directories, which do not count as files, and a
    // path with a parent segment. That last one would lead from the root to the existing disk copy
    // of "a.txt", yet must read as missing.
    for (const std::string& path :
         {std::string("nothing.bin"), std::string("assets/nothing.bin"), disk_ + "/nothing.bin", disk_,
          std::string("assets/levels"), std::string("assets/../disk/a.txt")}) {
        EXPECT_FALSE(files_->isFileExist(path)) << path;
        EXPECT_TRUE(files_->getDataFromFile(path).empty()) << path;
        EXPECT_EQ(files_->getStringFromFile(path), "") << path;
    }
    // An empty file reads just like a missing one; only isFileExist tells them apart.
    EXPECT_TRUE(files_->isFileExist("empty.txt"));
    EXPECT_EQ(files_->getStringFromFile("empty.txt"), "");
}

TEST_F(FileUtilsTest, WithoutAssetRootOnlyDiskFilesExist) {
    files_->setAssetRoot("");
    files_->setSearchPaths({"levels", disk_});
    EXPECT_FALSE(files_->getAssetReader()->exists("a.txt"));
    EXPECT_EQ(files_->getAssetReader()->open("a.txt"), nullptr);
    // The relative "levels" path has no root to refer to, so the name comes back unresolved, while
    // the absolute disk path still works.
    EXPECT_EQ(files_->fullPathForFilename("only.txt"), "only.txt");
    EXPECT_EQ(files_->fullPathForFilename("a.txt"), disk_ + "/a.txt");
    EXPECT_TRUE(files_->getDataFromFile("assets/a.txt").empty());
}

// A missing trailing slash is added and an existing one is not doubled. Setting the path also
// creates the whole directory chain.
TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    files_->setWritablePath(tempDir() + "/save/deep");
    EXPECT_EQ(files_->getWritablePath(), tempDir() + "/save/deep/");
    EXPECT_TRUE(fs::is_directory(tempDir() + "/save/deep"));
    files_->setWritablePath(tempDir() + "/other/");
    EXPECT_EQ(files_->getWritablePath(), tempDir() + "/other/");
}

}  // namespace
