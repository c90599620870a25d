#include "render/null/NullRenderer.h"

namespace eng {

void NullRenderer::drawFrame(Scene* /*scene*/) {
    ++frames_;
}

}  // namespace eng
