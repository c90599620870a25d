/*
 * Answers every lookup as if nothing were there: exists() is silently false, while open() logs a
 * warning and returns null.
 */
#include "engine/files/null/NullAssetReader.h"

#include "engine/base/Log.h"

namespace eng {

bool NullAssetReader::exists(const std::string&) const {
    return false;
}

std::unique_ptr<AssetStream> NullAssetReader::open(const std::string& rel) const {
    ENG_LOGW("files", "no asset root set, cannot open: %s", rel.c_str());
    return nullptr;
}

}  // namespace eng
