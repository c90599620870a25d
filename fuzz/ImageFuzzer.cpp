// libFuzzer target: arbitrary bytes as a downloaded picture (a profile picture, an offer's picture)
// through the engine's image decoder. Decoding must never crash, and a decoded picture must hold
// exactly its width x height pixels within the size cap.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/textures/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image* image = new eng::Image();
    if (image->initWithImageData(data, size)) {
        const int width = image->getWidth();
        const int height = image->getHeight();
        if (width <= 0 || height <= 0 || width > eng::Image::MAX_SIDE || height > eng::Image::MAX_SIDE ||
            image->getData().size() != static_cast<size_t>(width) * height * 4)
            std::abort();
    } else if (image->hasData()) {
        std::abort();
    }
    image->release();
    return 0;
}
