#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

// A line (or lines) of TrueType or system-font text. The content size is the text's, updated
// before each setter returns. The widget's colour and opacity tint the text. Game thread.
class Text : public Widget {
public:
    static Text* create();
    // `font` is a .ttf/.otf file or a system font family; size in points.
    static Text* create(const std::string& text, const std::string& font, float size);

    void setString(const std::string& text);
    const std::string& getString() const;
    // A new font rebuilds the label.
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // The label drawing the text; owned by the widget, never null.
    Label* getRenderer() const { return label_; }

protected:
    Text() = default;
    bool init() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void rebuildLabel(const std::string& text);
    void fitToLabel();

    Label* label_ = nullptr;  // a renderer
    std::string fontName_;
    float fontSize_ = 20.f;
};

}  // namespace eng::ui
