/*
 * Shows either text_ or placeholder_ on a single label, with showText() making the choice. Both
 * strings live in the widget, since the label holds only the one on show and could not tell a
 * placeholder from typed text. init() builds the label before the setters need it, and a new font
 * builds another.
 */
#include "engine/ui/TextField.h"

#include "engine/text/Label.h"

namespace eng::ui {
namespace {

constexpr Color3B kPlaceholderTint{160, 160, 160};

}  // namespace

TextField* TextField::create() {
    return createWith(new TextField());
}

TextField* TextField::create(const std::string& placeholder, const std::string& font, float size) {
    TextField* field = create();
    field->placeholder_ = placeholder;
    field->fontName_ = font;
    field->fontSize_ = size;
    field->rebuildLabel();
    return field;
}

bool TextField::init() {
    if (!Widget::init())
        return false;
    rebuildLabel();
    return true;
}

void TextField::rebuildLabel() {
    if (label_)
        removeRenderer(label_);
    // Created empty because showText() below fills in the string and tint.
    label_ = createFontLabel("", fontName_, fontSize_);
    label_->setAnchorPoint(Vec2(0.f, 0.f));
    addRenderer(label_);
    showText();
}

void TextField::showText() {
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setColor(empty ? kPlaceholderTint : Color3B::WHITE);
    // setColor() changed the label's own colour, so the widget's displayed colour and opacity have
    // to be applied to it again.
    refreshRendererLook(label_);
    setContentSize(label_->getContentSize());
}

void TextField::setString(const std::string& text) {
    text_ = text;
    showText();
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    showText();
}

void TextField::setFontName(const std::string& font) {
    fontName_ = font;
    rebuildLabel();
}

void TextField::setFontSize(float size) {
    fontSize_ = size;
    // The string and tint do not depend on the size, so showText() is not needed, but the label's
    // extent changes.
    label_->setFontSize(size);
    setContentSize(label_->getContentSize());
}

Widget* TextField::createCloneInstance() const {
    return TextField::create();
}

void TextField::copySpecialProperties(const Widget* model) {
    const auto* field = dynamic_cast<const TextField*>(model);
    if (!field)
        return;
    text_ = field->text_;
    placeholder_ = field->placeholder_;
    fontName_ = field->fontName_;
    fontSize_ = field->fontSize_;
    rebuildLabel();
}

}  // namespace eng::ui
