/*
 * Creates cameras through the inherited factory, adding nothing to Node.
 */
#include "engine/scene/Camera.h"

namespace eng {

Camera* Camera::create() {
    return createWith(new Camera());
}

}  // namespace eng
