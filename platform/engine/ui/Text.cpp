/*
 * Draws a string through one font label kept as a renderer and gives the widget that label's
 * content size. init() builds the first label, so the setters use label_ without a null check. A
 * new font swaps in another label, while new text or a new size edits the current one; these paths
 * all end in fitToLabel().
 */
#include "engine/ui/Text.h"

#include "engine/text/Label.h"

namespace eng::ui {

Text* Text::create() {
    return createWith(new Text());
}

Text* Text::create(const std::string& text, const std::string& font, float size) {
    Text* widget = create();
    widget->fontName_ = font;
    widget->fontSize_ = size;
    widget->rebuildLabel(text);
    return widget;
}

bool Text::init() {
    if (!Widget::init())
        return false;
    rebuildLabel("");
    return true;
}

void Text::rebuildLabel(const std::string& text) {
    if (label_)
        removeRenderer(label_);
    label_ = createFontLabel(text, fontName_, fontSize_);
    // Anchored at its lower left corner, the label lines up with the content rect, which starts at
    // (0, 0).
    label_->setAnchorPoint(Vec2(0.f, 0.f));
    addRenderer(label_);
    fitToLabel();
}

void Text::fitToLabel() {
    setContentSize(label_->getContentSize());
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    fitToLabel();
}

const std::string& Text::getString() const {
    return label_->getString();
}

void Text::setFontName(const std::string& font) {
    fontName_ = font;
    rebuildLabel(label_->getString());
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    label_->setFontSize(size);
    fitToLabel();
}

Widget* Text::createCloneInstance() const {
    return Text::create();
}

void Text::copySpecialProperties(const Widget* model) {
    const auto* text = dynamic_cast<const Text*>(model);
    if (!text)
        return;
    fontName_ = text->fontName_;
    fontSize_ = text->fontSize_;
    rebuildLabel(text->getString());
}

}  // namespace eng::ui
