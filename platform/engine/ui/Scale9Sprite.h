#pragma once

#include "engine/base/Ref.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/Node.h"

namespace eng {

class SpriteFrame;

namespace ui {

// An image stretched over the node's content size. Sliced (the default), the frame is cut into
// nine parts by its cap insets: corners keep their size, edges stretch along their side and the
// centre both ways. Unsliced, the whole frame is stretched as one piece. The content size starts
// as the frame's size. Retains its frame. Game thread.
class Scale9Sprite : public Node, public DrawableNode {
public:
    // Autoreleased; a null frame gives a node that draws nothing.
    static Scale9Sprite* create(SpriteFrame* frame = nullptr);
    ~Scale9Sprite() override;

    // Takes the frame's size as the content size when `resize` is true.
    void setSpriteFrame(SpriteFrame* frame, bool resize = true);
    SpriteFrame* getSpriteFrame() const { return frame_; }

    // The centre part, in pixels from the frame's top-left corner. An empty rect (the default)
    // takes the middle third each way.
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setScale9Enabled(bool enabled) { sliced_ = enabled; }
    bool isScale9Enabled() const { return sliced_; }

    void appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const override;

protected:
    Scale9Sprite() = default;
    bool init() override;

private:
    SpriteFrame* frame_ = nullptr;
    Rect capInsets_;
    bool sliced_ = true;
};

}  // namespace ui
}  // namespace eng
