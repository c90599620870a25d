#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

// A text field: shows its string, or its placeholder while the string is empty (the placeholder
// in a grey tint). The content size is the shown text's. Typing goes through EditBox; this widget
// only holds and shows text. Game thread.
class TextField : public Widget {
public:
    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& font, float size);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    // A .ttf/.otf file or a system font family; a new font rebuilds the label.
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // The label showing the text or placeholder; owned by the widget, never null.
    Label* getRenderer() const { return label_; }

protected:
    TextField() = default;
    bool init() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void rebuildLabel();
    void showText();

    Label* label_ = nullptr;  // a renderer
    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 20.f;
};

}  // namespace eng::ui
