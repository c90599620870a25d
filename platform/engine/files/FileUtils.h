#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/AssetReader.h"

namespace eng {

// Finds and reads the game's files. Two kinds of location exist:
//  - packaged files under the asset root, addressed like on the device as "assets/<rel>" and always
//    read through the owned AssetReader (a DirectoryAssetReader over the root, or a NullAssetReader
//    while no root is set);
//  - absolute paths on disk (downloaded data, the writable directory).
// Names are resolved against the search paths, in order, then against the asset root itself.
// Results are not cached: files that appear later are found. Singleton, game thread.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Deletes the instance (tests, shutdown); the next getInstance() starts from defaults.
    static void destroyInstance();

    // Directory holding the packaged assets; "" means none (nothing packaged exists).
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return assetRoot_; }
    // The reader serving "assets/..." paths; owned by FileUtils and replaced by setAssetRoot().
    AssetReader* getAssetReader() const { return assetReader_.get(); }

    // Directory for files the game writes (the key-value store lives here). Stored with a trailing
    // '/' and created when missing. Defaults to the working directory at first use.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writablePath_; }

    // Directory of downloaded game data, stored as given; "" means none.
    void setDataDirectory(const std::string& dir) { dataDirectory_ = dir; }
    const std::string& getDataDirectory() const { return dataDirectory_; }

    // Relative entries are directories under the asset root, absolute ones directories on disk.
    // The asset root itself is always searched last and is not listed here.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Puts `path` at the front or the back; a path already listed moves there instead of repeating.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // An absolute `name`, or an "assets/..." path that exists, as is; else the first hit in the search
    // paths then the root: "assets/<rel>" for a packaged file, an absolute path for a file on disk.
    // A name found nowhere comes back unchanged; "" gives "".
    std::string fullPathForFilename(const std::string& name) const;

    // `path` may be a name (resolved first), an "assets/..." path or an absolute path.
    bool isFileExist(const std::string& path) const;
    // The whole file, byte for byte; empty (and a logged line) when it cannot be read.
    std::vector<uint8_t> getDataFromFile(const std::string& path) const;
    // The same into `data`, which keeps its capacity, so a caller reading file after file fills
    // one buffer; `data` is empty when the file cannot be read.
    void getDataFromFile(const std::string& path, std::vector<uint8_t>& data) const;
    // The whole file as bytes in a string (NULs kept); "" when it cannot be read.
    std::string getStringFromFile(const std::string& path) const;

private:
    FileUtils();

    // The asset-relative part of an "assets/..." path, or "" when `path` has no such prefix.
    static std::string assetRelative(const std::string& path);
    bool existsAt(const std::string& fullPath) const;
    // Opens a resolved path: "assets/..." through the reader, anything else from disk; null, logged,
    // when it cannot be opened.
    std::unique_ptr<AssetStream> openResolved(const std::string& fullPath) const;

    std::string assetRoot_;
    std::unique_ptr<AssetReader> assetReader_;
    std::string writablePath_;
    std::string dataDirectory_;
    std::vector<std::string> searchPaths_;
};

}  // namespace eng
