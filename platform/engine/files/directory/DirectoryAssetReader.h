#pragma once

#include <string>

#include "engine/files/AssetReader.h"

namespace eng {

// Serves packaged files from a directory on disk (the desktop's asset folder). Relative paths only:
// an absolute path or one with a ".." segment is refused and logged, so nothing outside the root
// can be reached. Game thread.
class DirectoryAssetReader : public AssetReader {
public:
    // `root` is the directory holding the packaged files; it need not exist (then nothing does).
    explicit DirectoryAssetReader(std::string root);

    bool exists(const std::string& rel) const override;
    std::unique_ptr<AssetStream> open(const std::string& rel) const override;

private:
    // The path on disk for `rel`, or "" when `rel` is refused.
    std::string diskPath(const std::string& rel) const;

    std::string root_;  // ends with '/'
};

}  // namespace eng
