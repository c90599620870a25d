/*
 * Wraps a C file handle as a stream: open checks it and hands it over, and the destructor closes
 * it.
 */
#include "engine/files/directory/FileAssetStream.h"

#include <sys/stat.h>

#include "engine/base/Log.h"

namespace eng {

std::unique_ptr<FileAssetStream> FileAssetStream::open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    // fopen succeeds on a directory on Linux; only regular files are streams.
    struct stat info {};
    // Asks the open handle rather than the path, so type and size belong to the file that will be
    // read.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<FileAssetStream>(new FileAssetStream(file, static_cast<uint64_t>(info.st_size)));
}

FileAssetStream::~FileAssetStream() {
    std::fclose(file_);
}

size_t FileAssetStream::read(void* buf, size_t n) {
    const size_t got = std::fread(buf, 1, n, file_);
    // A short count is also normal at the end of the file; ferror tells the two apart.
    if (got < n && std::ferror(file_))
        ENG_LOGE("files", "read error after %zu bytes", got);
    return got;
}

}  // namespace eng
