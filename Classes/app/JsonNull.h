#pragma once

#include "engine/base/Ref.h"

// The marker of a JSON null in the engine's containers, which cannot hold a null pointer.
// Game thread.
class JsonNull : public eng::Ref {
public:
    // An autoreleased marker.
    static JsonNull* create();

private:
    JsonNull() = default;
};
