/*
 * Hands out draw commands and moves emptied ones between the live list and a spare stack, so their
 * buffers are used again. A returned reference points into commands_, so it must not be kept past
 * the next change to the list.
 */
#include "engine/render/DrawList.h"

#include <utility>

namespace eng {

void DrawList::clear() {
    for (DrawCommand& command : commands_) {
        command.texture = nullptr;
        command.vertices.clear();
        command.indices.clear();
        spare_.push_back(std::move(command));
    }
    commands_.clear();
}

DrawCommand& DrawList::commandFor(Texture2D* texture, const BlendFunc& blend) {
    if (mergeRuns_ && !commands_.empty() && commands_.back().texture == texture &&
        commands_.back().blend == blend) {
        return commands_.back();
    }
    return add(texture, blend);
}

DrawCommand& DrawList::add(Texture2D* texture, const BlendFunc& blend) {
    if (spare_.empty()) {
        commands_.emplace_back();
    } else {
        commands_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    DrawCommand& command = commands_.back();
    command.texture = texture;
    command.blend = blend;
    return command;
}

void DrawList::dropEmptyLast() {
    // Judged by indices alone, so vertices without triangles are cleared below before the command
    // becomes a spare.
    if (commands_.empty() || !commands_.back().indices.empty())
        return;
    DrawCommand& command = commands_.back();
    command.texture = nullptr;
    command.vertices.clear();
    spare_.push_back(std::move(command));
    commands_.pop_back();
}

}  // namespace eng
