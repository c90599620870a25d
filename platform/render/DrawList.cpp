#include "render/DrawList.h"

#include <iterator>
#include <utility>

namespace eng {

void DrawList::clear() {
    for (DrawCommand& command : commands_) {
        command.texture = nullptr;
        command.vertices.clear();
        command.indices.clear();
        spare_.push_back(std::move(command));
    }
    // Commands that nodes made themselves come fresh every frame: keep no more buffers than the
    // frame used, the latest ones.
    if (spare_.size() > commands_.size()) {
        spare_.erase(spare_.begin(), spare_.end() - static_cast<std::ptrdiff_t>(commands_.size()));
    }
    commands_.clear();
}

DrawCommand& DrawList::commandFor(Texture2D* texture, const BlendFunc& blend) {
    if (!commands_.empty() && commands_.back().texture == texture && commands_.back().blend == blend)
        return commands_.back();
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

}  // namespace eng
