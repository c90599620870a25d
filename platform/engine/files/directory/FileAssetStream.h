#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/files/AssetStream.h"

namespace eng {

// An AssetStream over a regular file on disk. Owns the open FILE and closes it on destruction.
// Game thread.
class FileAssetStream : public AssetStream {
public:
    // Opens the regular file at `path`; null when it is missing, a directory or unreadable (not
    // logged here: the caller knows what the path meant).
    static std::unique_ptr<FileAssetStream> open(const std::string& path);
    ~FileAssetStream() override;

    size_t read(void* buf, size_t n) override;
    uint64_t size() const override { return size_; }

private:
    FileAssetStream(std::FILE* file, uint64_t size) : file_(file), size_(size) {}

    std::FILE* file_;
    uint64_t size_;
};

}  // namespace eng
