#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/DrawCommand.h"

namespace eng {

class Texture2D;

// The draw commands of one frame for a renderer that draws every frame: the commands and their
// vertex and index buffers are kept from frame to frame, so a steady scene's walk allocates
// nothing, and quads drawn one after another with the same texture and blend function share one
// command (drawing order unchanged).
//
// Owned by its renderer; the texture pointers in the commands are only good until clear(). Game
// thread.
class DrawList {
public:
    // The commands in drawing order. Node kinds that draw themselves append here.
    std::vector<DrawCommand>& commands() { return commands_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    // Empties the list for the next frame; the buffers stay for the commands to come.
    void clear();
    // The command a quad of `texture` and `blend` goes into: the last one when it has both, else
    // a new one (on a kept buffer when there is one).
    DrawCommand& commandFor(Texture2D* texture, const BlendFunc& blend);

private:
    std::vector<DrawCommand> commands_;
    std::vector<DrawCommand> spare_;  // emptied commands whose buffers wait for reuse
};

}  // namespace eng
