#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

class Scale9Sprite;

// A panel: a widget with a size that holds other widgets, optionally filled with a background
// colour (with its own opacity) and a background image stretched over its size, the colour under
// the image. Anchored at its bottom-left corner by default. Game thread.
class Layout : public Widget {
public:
    static Layout* create();

    // Setting a colour turns the colour fill on.
    void setBackgroundColor(const Color3B& color);
    const Color3B& getBackgroundColor() const { return backgroundColor_; }
    void setBackgroundColorEnabled(bool enabled) { backgroundColorEnabled_ = enabled; }
    bool isBackgroundColorEnabled() const { return backgroundColorEnabled_; }
    // 0..255, multiplied with the panel's displayed opacity.
    void setBackgroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    uint8_t getBackgroundColorOpacity() const { return backgroundOpacity_; }

    // A frame or image name (see findImage); "" removes the image. A missing image is logged and
    // leaves none.
    void setBackgroundImage(const std::string& name);
    const std::string& getBackgroundImage() const { return backgroundImageName_; }
    // The renderer of the background image; null while there is none.
    Scale9Sprite* getBackgroundImageRenderer() const { return backgroundImage_; }

    void appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const override;

protected:
    Layout() = default;
    bool init() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    Color3B backgroundColor_;
    bool backgroundColorEnabled_ = false;
    uint8_t backgroundOpacity_ = 255;
    std::string backgroundImageName_;
    Scale9Sprite* backgroundImage_ = nullptr;  // a renderer
};

}  // namespace eng::ui
