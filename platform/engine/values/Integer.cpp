/*
 * Boxes an int in a new autoreleased object per call.
 */
#include "engine/values/Integer.h"

namespace eng {

Integer* Integer::create(int value) {
    auto* object = new Integer(value);
    object->autorelease();
    return object;
}

}  // namespace eng
