/*
 * Turns file names into full paths and reads the files behind them. A name first goes through
 * fullPathForFilename, which tries it as a full path, then the search paths, then the asset root;
 * openResolved then picks the asset reader for the "assets/" form or the disk for an absolute
 * path. Since the reader is replaced whenever the asset root changes, a pointer to it must not be
 * kept across setAssetRoot.
 */
#include "engine/files/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/files/directory/DirectoryAssetReader.h"
#include "engine/files/directory/FileAssetStream.h"
#include "engine/files/null/NullAssetReader.h"

namespace eng {
namespace {

constexpr const char kAssetPrefix[] = "assets/";
// sizeof counts the terminating NUL, so this is 8 - 1 = 7.
constexpr size_t kAssetPrefixLength = sizeof(kAssetPrefix) - 1;

std::unique_ptr<FileUtils> g_instance;

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// `dir` + '/' + `name` without doubling the separator; an empty `dir` gives `name`.
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + '/' + name;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!g_instance)
        g_instance.reset(new FileUtils());
    return g_instance.get();
}

void FileUtils::destroyInstance() {
    g_instance.reset();
}

FileUtils::FileUtils() : assetReader_(std::make_unique<NullAssetReader>()) {
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    // When the working directory cannot be read, the relative "./" still names it.
    setWritablePath(error ? "./" : cwd.string());
}

void FileUtils::setAssetRoot(const std::string& dir) {
    assetRoot_ = dir;
    if (dir.empty()) {
        assetReader_ = std::make_unique<NullAssetReader>();
        return;
    }
    std::error_code error;
    // A warning is enough: the reader is installed anyway and looks at the disk on each call, so a
    // directory created later is served.
    if (!std::filesystem::is_directory(dir, error))
        ENG_LOGW("files", "asset root is not a directory: %s", dir.c_str());
    assetReader_ = std::make_unique<DirectoryAssetReader>(dir);
}

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        ENG_LOGW("files", "empty writable path ignored");
        return;
    }
    writablePath_ = dir.back() == '/' ? dir : dir + '/';
    std::error_code error;
    std::filesystem::create_directories(writablePath_, error);
    if (error)
        ENG_LOGE("files", "cannot create writable path %s: %s", writablePath_.c_str(),
                 error.message().c_str());
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // Erasing first makes this a move: adding "c" to the front of a, b, c gives c, a, b.
    std::erase(searchPaths_, path);
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), path);
}

std::string FileUtils::assetRelative(const std::string& path) {
    // "assets/ui/a.png" gives "ui/a.png". A bare "assets/" gives "" too, so callers treat it as
    // having no prefix.
    return path.compare(0, kAssetPrefixLength, kAssetPrefix) == 0 ? path.substr(kAssetPrefixLength) : "";
}

// Answers for full forms only: a plain name such as "a.png" gives false, which sends
// fullPathForFilename on to its search.
bool FileUtils::existsAt(const std::string& fullPath) const {
    if (isAbsolute(fullPath))
        return isRegularFile(fullPath);
    const std::string rel = assetRelative(fullPath);
    return !rel.empty() && assetReader_->exists(rel);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return "";
    if (isAbsolute(name))
        return name;
    // Already resolved on an earlier call.
    if (existsAt(name))
        return name;
    // The first hit wins, so earlier entries override later ones. With "hd" listed, a packaged
    // "hd/a.png" turns "a.png" into "assets/hd/a.png", which a second call returns as is.
    for (const std::string& dir : searchPaths_) {
        const std::string candidate = join(dir, name);
        if (isAbsolute(dir)) {
            if (isRegularFile(candidate))
                return candidate;
        } else if (assetReader_->exists(candidate)) {
            return kAssetPrefix + candidate;
        }
    }
    if (assetReader_->exists(name))
        return kAssetPrefix + name;
    return name;
}

bool FileUtils::isFileExist(const std::string& path) const {
    // A name found nowhere comes back relative and without the prefix, so existsAt gives false for
    // it.
    return existsAt(fullPathForFilename(path));
}

std::unique_ptr<AssetStream> FileUtils::openResolved(const std::string& fullPath) const {
    // A prefixed path is left to the reader alone, with no second try on disk. An unresolved
    // relative name matches neither branch and ends as the logged null.
    const std::string rel = assetRelative(fullPath);
    if (!rel.empty())
        return assetReader_->open(rel);  // the reader logs its failures
    std::unique_ptr<AssetStream> stream;
    if (isAbsolute(fullPath))
        stream = FileAssetStream::open(fullPath);
    if (!stream)
        ENG_LOGW("files", "file not found: %s", fullPath.c_str());
    return stream;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& path) const {
    std::vector<uint8_t> data;
    getDataFromFile(path, data);
    return data;
}

void FileUtils::getDataFromFile(const std::string& path, std::vector<uint8_t>& data) const {
    // Cleared before the open, so a failure leaves no bytes of an earlier file behind.
    data.clear();
    const std::unique_ptr<AssetStream> stream = openResolved(fullPathForFilename(path));
    if (!stream)
        return;
    // The size is a hint only: a file that shrank or grew since opening is read as it is now. The
    // bytes the hint promises go straight into `data`; what follows, if anything, block by block.
    const size_t hint = static_cast<size_t>(stream->size());
    data.resize(hint);
    size_t filled = 0;
    // A read may return less than asked, so it repeats until the hint is filled or a read gives 0.
    while (filled < hint) {
        const size_t got = stream->read(data.data() + filled, hint - filled);
        if (got == 0)
            break;
        filled += got;
    }
    // Cuts off the zero bytes that resize added but no read filled: a hint of 100 with 60 bytes
    // read leaves 60.
    data.resize(filled);
    if (filled < hint)
        return;  // it ended early
    // When the size was right, the first read here returns 0 and nothing is added.
    uint8_t block[8192];
    while (const size_t got = stream->read(block, sizeof block)) data.insert(data.end(), block, block + got);
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    const std::vector<uint8_t> data = getDataFromFile(path);
    return std::string(data.begin(), data.end());
}

}  // namespace eng
