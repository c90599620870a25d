/*
 * Makes a new autoreleased marker per call, so compare types, not addresses.
 */
#include "app/JsonNull.h"

JsonNull* JsonNull::create() {
    auto* marker = new JsonNull();
    marker->autorelease();
    return marker;
}
