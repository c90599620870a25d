#pragma once

#include <string>

namespace eng::ui {

class Widget;

// Builds widget trees from the game's layout files: JSON, one widget object at the root, each
// with a "kind" and optional properties and children (the format is described in docs/ASSETS.md).
// Files are read through FileUtils. Game thread.
//
// Outside bytes are checked field by field: a field of the wrong type or out of range is logged
// and ignored (numbers out of range are clamped), a child that is no object, has no or an unknown
// kind, or lies deeper than kMaxDepth is logged and skipped with its subtree. Only a missing file,
// text that is no JSON, or a root that cannot be built gives null.
class LayoutReader {
public:
    // Widgets nested deeper than this (the root is depth 1) are skipped.
    static constexpr int kMaxDepth = 32;

    // The tree of "<name>.json" (`name` may already end in ".json"); autoreleased, or null (logged).
    static Widget* load(const std::string& name);
    // The tree described by `json`; `source` names it in log lines.
    static Widget* loadFromString(const std::string& json, const std::string& source);
};

}  // namespace eng::ui
