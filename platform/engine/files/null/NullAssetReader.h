#pragma once

#include "engine/files/AssetReader.h"

namespace eng {

// The reader used while no asset root is set: no packaged file exists. Game thread.
class NullAssetReader : public AssetReader {
public:
    bool exists(const std::string& rel) const override;
    std::unique_ptr<AssetStream> open(const std::string& rel) const override;
};

}  // namespace eng
