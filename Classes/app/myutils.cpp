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
constexpr size_t kAssetPrefixLength = sizeof(kAssetPrefix) - 1;
constexpr size_t kBlockSize = 8192;

struct StateDeleter {
    void operator()(XXH32_state_t* state) const { XXH32_freeState(state); }
};

}  // namespace

void EnableAllWidgets(eng::Node* node, bool on) {
    if (!node)
        return;
    if (auto* button = dynamic_cast<eng::ui::Button*>(node))
        button->setTouchEnabled(on);
    for (eng::Node* child : node->getChildren()) EnableAllWidgets(child, on);
}

void ResetButtonPressedState(eng::Node* node) {
    auto* button = dynamic_cast<eng::ui::Button*>(node);
    if (!button)
        return;
    button->loadTexturePressed("");
    button->resetPressedRender();
}

unsigned int calcHashxx32(const std::string& path, unsigned int seed) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string resolved = files->fullPathForFilename(path);
    if (resolved.empty() || resolved.front() == '/')
        return 0;
    if (resolved.compare(0, kAssetPrefixLength, kAssetPrefix) == 0)
        resolved.erase(0, kAssetPrefixLength);
    const eng::AssetReader* reader = files->getAssetReader();
    if (!reader)
        return 0;
    const std::unique_ptr<eng::AssetStream> stream = reader->open(resolved);
    if (!stream)
        return 0;
    const std::unique_ptr<XXH32_state_t, StateDeleter> state(XXH32_createState());
    if (!state || XXH32_reset(state.get(), seed) == XXH_ERROR) {
        ENG_LOGE("myutils", "cannot start a hash of %s", resolved.c_str());
        return 0;
    }
    unsigned char block[kBlockSize];
    while (const size_t got = stream->read(block, sizeof block)) XXH32_update(state.get(), block, got);
    return XXH32_digest(state.get());
}

}  // namespace myutils
