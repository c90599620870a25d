#pragma once

#include "engine/base/Ref.h"

// A Ref owned by the test (not autoreleased) that records its destruction, so tests can see
// exactly when a container lets go of it.
class ValueProbe : public eng::Ref {
public:
    explicit ValueProbe(bool* destroyed) : destroyed_(destroyed) {}
    ~ValueProbe() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};
