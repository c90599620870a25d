#pragma once

#include <memory>
#include <string>

#include "engine/files/AssetStream.h"

namespace eng {

// Source of the packaged (read-only) files, addressed by paths relative to the package root such as
// "levels/pack1.json" (no "assets/" prefix, no leading '/'). FileUtils owns the active reader.
// Game thread.
class AssetReader {
public:
    AssetReader() = default;
    AssetReader(const AssetReader&) = delete;
    AssetReader& operator=(const AssetReader&) = delete;
    virtual ~AssetReader() = default;

    // True when `rel` names a regular packaged file.
    virtual bool exists(const std::string& rel) const = 0;
    // Opens `rel` for reading; null (and a logged line) when it is missing or not allowed.
    virtual std::unique_ptr<AssetStream> open(const std::string& rel) const = 0;
};

}  // namespace eng
