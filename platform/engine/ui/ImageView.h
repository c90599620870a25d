#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng {

class Sprite;

namespace ui {

// An image. Loading one gives the widget the image's size. Game thread.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name);

    // A sprite frame name or an image file (see findImage); "" or a missing image (logged) shows
    // nothing and keeps the size.
    void loadTexture(const std::string& name);
    const std::string& getTextureName() const { return textureName_; }

    // The sprite drawing the image; owned by the widget, never null.
    Sprite* getRenderer() const { return renderer_; }

protected:
    ImageView() = default;
    bool init() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    Sprite* renderer_ = nullptr;  // a renderer
    std::string textureName_;
};

}  // namespace ui
}  // namespace eng
