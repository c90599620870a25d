#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/WeakRef.h"
#include "engine/ui/Widget.h"

namespace eng {
class Node;
}

// Helpers shared by the game's widgets and data readers. Game thread.
namespace myutils {

// Turns touch on or off on every UI button in `node`'s tree, `node` included. Null does nothing.
void EnableAllWidgets(eng::Node* node, bool on);
// For a UI button: clears its pressed image and puts the pressed renderer back at rest. Nothing
// for a null node or any other node.
void ResetButtonPressedState(eng::Node* node);

// A touch callback that calls `method` on `target`; the caller keeps `target` alive.
template <class T>
eng::ui::Widget::TouchCallback MakeTouchCallback(T* target,
                                                 void (T::*method)(eng::Ref* sender,
                                                                   eng::ui::Widget::TouchEventType)) {
    return [target, method](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        (target->*method)(sender, type);
    };
}
// The same through a WeakRef to `target` (an engine object): once the weak-reference pass has
// let `target` go, a touch does nothing.
template <class T>
eng::ui::Widget::TouchCallback MakeSafeTouchCallback(T* target,
                                                     void (T::*method)(eng::Ref* sender,
                                                                       eng::ui::Widget::TouchEventType)) {
    return [weak = WeakRef(target), method](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        if (T* alive = weak.template get<T>())
            (alive->*method)(sender, type);
    };
}

// The 32-bit xxHash (XXH32) with `seed` of a packaged file. `path` is resolved through the file
// search paths; a packaged result ("assets/<rel>") is streamed through the asset reader in blocks
// of 8192 bytes. 0 when there is no packaged access, when the resolved path is empty or absolute
// (a file on disk, not in the package), or when the file cannot be opened. Game thread.
unsigned int calcHashxx32(const std::string& path, unsigned int seed);
// The same hash of `bytes`, the whole file `path` already read, without reading it again: 0 in the
// same cases, and for empty `bytes` (what reading a file that cannot be opened gives). Game thread.
unsigned int calcHashxx32(const std::string& path, const std::vector<uint8_t>& bytes, unsigned int seed);

}  // namespace myutils
