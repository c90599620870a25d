/*
 * Maps asset-relative paths to files under one root directory and checks or opens them there. Both
 * exists and open go through diskPath, whose empty result means refused.
 */
#include "engine/files/directory/DirectoryAssetReader.h"

#include <sys/stat.h>

#include <string_view>

#include "engine/base/Log.h"
#include "engine/files/directory/FileAssetStream.h"

namespace eng {
namespace {

// Compares whole segments between slashes, so "a/../b" matches while "a..b/c" does not.
bool hasParentSegment(std::string_view rel) {
    size_t start = 0;
    // After the last segment, start becomes size + 1, which ends the loop.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string_view::npos)
            end = rel.size();
        if (rel.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

DirectoryAssetReader::DirectoryAssetReader(std::string root) : root_(std::move(root)) {
    // diskPath simply appends the relative path, so the separator has to be in place here.
    if (root_.empty() || root_.back() != '/')
        root_ += '/';
}

std::string DirectoryAssetReader::diskPath(const std::string& rel) const {
    if (rel.empty())
        return "";
    if (rel.front() == '/') {
        ENG_LOGW("files", "asset path refused (absolute): %s", rel.c_str());
        return "";
    }
    if (hasParentSegment(rel)) {
        ENG_LOGW("files", "asset path refused (\"..\" segment): %s", rel.c_str());
        return "";
    }
    return root_ + rel;
}

bool DirectoryAssetReader::exists(const std::string& rel) const {
    const std::string path = diskPath(rel);
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::unique_ptr<AssetStream> DirectoryAssetReader::open(const std::string& rel) const {
    const std::string path = diskPath(rel);
    // diskPath has already logged a refused path, so the warning below covers failed opens.
    if (path.empty())
        return nullptr;
    auto stream = FileAssetStream::open(path);
    if (!stream)
        ENG_LOGW("files", "asset not found: %s", rel.c_str());
    return stream;
}

}  // namespace eng
