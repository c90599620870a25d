/*
 * Draws text in a bitmap font, keeping the string in text_ because no label exists until
 * setFntFile() builds one. Text set before that is only stored, and the first label then starts
 * with it.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/text/Label.h"

namespace eng::ui {

TextBMFont* TextBMFont::create() {
    return createWith(new TextBMFont());
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    widget->text_ = text;
    widget->setFntFile(fntFile);
    return widget;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    if (label_)
        removeRenderer(label_);
    label_ = Label::createWithBMFont(fntFile, text_);
    label_->setAnchorPoint(Vec2(0.f, 0.f));
    addRenderer(label_);
    fitToLabel();
}

void TextBMFont::setString(const std::string& text) {
    text_ = text;
    if (!label_)
        return;
    label_->setString(text);
    fitToLabel();
}

void TextBMFont::fitToLabel() {
    setContentSize(label_->getContentSize());
}

Widget* TextBMFont::createCloneInstance() const {
    return TextBMFont::create();
}

void TextBMFont::copySpecialProperties(const Widget* model) {
    const auto* text = dynamic_cast<const TextBMFont*>(model);
    if (!text)
        return;
    // Copied first because setFntFile() builds the label from text_. When the model has no font,
    // the clone gets the text alone and stays without a label.
    text_ = text->text_;
    if (!text->fntFile_.empty())
        setFntFile(text->fntFile_);
}

}  // namespace eng::ui
