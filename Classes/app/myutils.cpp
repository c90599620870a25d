/*
 * Offers helpers for button trees and for hashing files inside the app package. Both calcHashxx32
 * overloads first ask packagedName whether the path lies in the package and return 0 when it does
 * not; one streams the file, the other takes bytes already read.
 */
#include "app/myutils.h"

#include <xxhash.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/files/AssetReader.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Button.h"

namespace myutils {
namespace {

constexpr const char kAssetPrefix[] = "assets/";
// sizeof counts the terminator, so 8 - 1 = 7.
constexpr size_t kAssetPrefixLength = sizeof(kAssetPrefix) - 1;
constexpr size_t kBlockSize = 8192;

struct StateDeleter {
    void operator()(XXH32_state_t* state) const { XXH32_freeState(state); }
};

// The name of `path` inside the package, "" when it resolves to nothing, to a file on disk or when
// there is no packaged access.
std::string packagedName(const std::string& path) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string resolved = files->fullPathForFilename(path);
    if (resolved.empty() || resolved.front() == '/' || !files->getAssetReader())
        return "";
    // "assets/a/b.png" becomes "a/b.png", the form passed to the asset reader.
    if (resolved.compare(0, kAssetPrefixLength, kAssetPrefix) == 0)
        resolved.erase(0, kAssetPrefixLength);
    return resolved;
}

}  // namespace

// Walks the whole subtree, but switches touch only on buttons.
void EnableAllWidgets(eng::Node* node, bool on) {
    if (!node)
        return;
    if (auto* button = dynamic_cast<eng::ui::Button*>(node))
        button->setTouchEnabled(on);
    for (eng::Node* child : node->getChildren()) EnableAllWidgets(child, on);
}

void ResetButtonPressedState(eng::Node* node) {
    // The cast of a null node is null too, so null is accepted.
    auto* button = dynamic_cast<eng::ui::Button*>(node);
    if (!button)
        return;
    button->loadTexturePressed("");
    button->resetPressedRender();
}

unsigned int calcHashxx32(const std::string& path, unsigned int seed) {
    const std::string name = packagedName(path);
    if (name.empty())
        return 0;
    const std::unique_ptr<eng::AssetStream> stream =
        eng::FileUtils::getInstance()->getAssetReader()->open(name);
    if (!stream)
        return 0;
    // Owned by a deleter, so the state is freed on every return below.
    const std::unique_ptr<XXH32_state_t, StateDeleter> state(XXH32_createState());
    if (!state || XXH32_reset(state.get(), seed) == XXH_ERROR) {
        ENG_LOGE("myutils", "cannot start a hash of %s", name.c_str());
        return 0;
    }
    unsigned char block[kBlockSize];
    while (const size_t got = stream->read(block, sizeof block)) XXH32_update(state.get(), block, got);
    // Equals the one-shot XXH32 of the same bytes and seed, whatever the block size.
    return XXH32_digest(state.get());
}

unsigned int calcHashxx32(const std::string& path, const std::vector<uint8_t>& bytes, unsigned int seed) {
    return bytes.empty() || packagedName(path).empty() ? 0 : XXH32(bytes.data(), bytes.size(), seed);
}

}  // namespace myutils
