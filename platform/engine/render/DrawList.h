#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/DrawCommand.h"

namespace eng {

class Texture2D;

// The draw commands of one frame, in drawing order. The commands and their vertex and index
// buffers are kept from frame to frame, so a steady scene's walk allocates nothing. With merging
// on (a renderer's list), quads drawn one after another with the same texture and blend function
// share one command (drawing order unchanged); with it off, every node's quads get a command of
// their own.
//
// Owned by whoever walks the scene into it; the texture pointers in the commands are only good
// until clear(). Game thread.
class DrawList {
public:
    explicit DrawList(bool mergeRuns = true) : mergeRuns_(mergeRuns) {}

    // The commands in drawing order.
    std::vector<DrawCommand>& commands() { return commands_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    // Empties the list for the next frame; the buffers stay for the commands to come.
    void clear();
    // The command a sprite's or a colour layer's quad of `texture` and `blend` goes into: with
    // merging on, the last one when it has both; else a new one.
    DrawCommand& commandFor(Texture2D* texture, const BlendFunc& blend);
    // A new command of its own for a node that draws its own triangles (never shared with what
    // came before it), on a kept buffer when there is one.
    DrawCommand& add(Texture2D* texture, const BlendFunc& blend);
    // Takes back the last command when it holds no triangle (a node that found nothing to draw).
    void dropEmptyLast();

private:
    bool mergeRuns_;
    std::vector<DrawCommand> commands_;
    std::vector<DrawCommand> spare_;  // emptied commands whose buffers wait for reuse
};

}  // namespace eng
