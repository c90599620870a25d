#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

// Text in a bitmap font (".fnt", drawn as the font map says; see Label). The content size is the
// text's, updated before each setter returns. Game thread.
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);

    // Rebuilds the label with the font; the text stays.
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // The label drawing the text; null until a font is set.
    Label* getRenderer() const { return label_; }

protected:
    TextBMFont() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void fitToLabel();

    Label* label_ = nullptr;  // a renderer
    std::string fntFile_;
    std::string text_;
};

}  // namespace eng::ui
