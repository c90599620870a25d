/*
 * Keeps the text as a string and redraws a label from it after each change. Setters and typing
 * both end in showText(), which chooses between text, placeholder and password stars; typed
 * changes go through changed(), which also tells the delegate. One file-level pointer names the
 * box being edited, so beginning on one box first ends the other. Delegate calls made while
 * editing hold a reference to the box, since the delegate may release it.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>

#include "engine/text/Label.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Scale9Sprite.h"

namespace eng::ui {
namespace {

constexpr Color3B kPlaceholderTint{160, 160, 160};
constexpr int kBackgroundZ = 0;
constexpr int kTextZ = 1;
// Points between the box's left edge and the text.
constexpr float kTextInset = 4.f;

// The length of `text` without its last UTF-8 character.
size_t withoutLastCharacter(const std::string& text) {
    size_t end = text.size();
    if (end == 0)
        return 0;
    // Steps back over UTF-8 continuation bytes (binary 10xxxxxx) to the lead byte. For "aé", bytes
    // 61 C3 A9, the index goes from 2 to 1 and stops at C3, so the length 1 leaves "a".
    --end;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace

EditBox* EditBox::create(const Size& size, const std::string& background) {
    auto* box = new EditBox();
    if (!box->init() || !box->initWithSizeAndBackground(size, background)) {
        // Deleted directly because the box has not been handed to the autorelease pool yet.
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool EditBox::initWithSizeAndBackground(const Size& size, const std::string& background) {
    background_ = Scale9Sprite::create(findImage(background));
    // The name is kept only if a frame was found, so a clone does not ask again for a missing
    // image.
    backgroundName_ = background_->getSpriteFrame() ? background : std::string();
    background_->setAnchorPoint(Vec2(0.f, 0.f));
    addRenderer(background_, kBackgroundZ);
    // The label is made before the size is set, so both renderers are there to be laid out.
    rebuildLabel();
    setContentSize(size);
    setTouchEnabled(true);
    return true;
}

void EditBox::rebuildLabel() {
    if (label_)
        removeRenderer(label_);
    label_ = createFontLabel("", fontName_, fontSize_);
    label_->setAnchorPoint(Vec2(0.f, 0.5f));
    addRenderer(label_, kTextZ);
    // The new label is blank and unplaced, so position and text are both applied again.
    onSizeChanged();
    showText();
}

void EditBox::onSizeChanged() {
    const Size& size = getContentSize();
    if (background_)
        background_->setContentSize(size);
    if (label_)
        label_->setPosition(Vec2(kTextInset, size.height / 2.f));
}

void EditBox::showText() {
    const bool empty = text_.empty();
    std::string shown = empty ? placeholder_ : text_;
    // The count is in bytes, so "aé" shows three stars. The placeholder is not masked.
    if (!empty && inputFlag_ == InputFlag::PASSWORD)
        shown.assign(text_.size(), '*');
    label_->setString(shown);
    label_->setColor(empty ? kPlaceholderTint : fontColor_);
    refreshRendererLook(label_);
}

// Text set from code does not reach the delegate; only insertText() and deleteBackward() report
// changes.
void EditBox::setText(const std::string& text) {
    text_ = text;
    showText();
}

void EditBox::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    showText();
}

void EditBox::setFont(const std::string& name, float size) {
    fontName_ = name;
    fontSize_ = size;
    rebuildLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    showText();
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    showText();
}

// --- Editing -------------------------------------------------------------------------------------

void EditBox::onReleased() {
    Widget::onReleased();
    beginEditing();
}

namespace {
// Holds no reference, so the destructor has to clear it when the edited box goes away.
EditBox* editingBox = nullptr;
}  // namespace

EditBox* EditBox::getEditing() {
    return editingBox;
}

EditBox::~EditBox() {
    if (editingBox == this)
        editingBox = nullptr;
}

void EditBox::beginEditing() {
    if (editing_)
        return;
    RefPtr<EditBox> keep(this);
    // The other box ends before this one is marked, so its delegate hears the end before this
    // box's delegate hears the beginning.
    if (editingBox)
        editingBox->endEditing(false);
    // State is set before the delegate call, so isEditing() and getEditing() already answer for
    // this box inside it.
    editing_ = true;
    editingBox = this;
    if (delegate_)
        delegate_->editBoxEditingDidBegin(this);
}

void EditBox::insertText(const std::string& text) {
    if (!editing_ || text.empty())
        return;
    std::string typed = text;
    if (inputMode_ == InputMode::SINGLE_LINE)
        std::erase_if(typed, [](char c) { return c == '\n' || c == '\r'; });
    // Text made only of line breaks is empty by now in single-line mode, and the delegate hears
    // nothing; "a\nb" would go in as "ab".
    if (typed.empty())
        return;
    text_ += typed;
    changed();
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty())
        return;
    text_.resize(withoutLastCharacter(text_));
    changed();
}

void EditBox::changed() {
    // The label is current before the delegate is told.
    showText();
    RefPtr<EditBox> keep(this);
    if (delegate_)
        delegate_->editBoxTextChanged(this, text_);
}

void EditBox::endEditing(bool returnKey) {
    if (!editing_)
        return;
    // Cleared before the delegate is called, so an endEditing() from inside the callback returns
    // at once.
    editing_ = false;
    if (editingBox == this)
        editingBox = nullptr;
    RefPtr<EditBox> keep(this);
    if (delegate_)
        delegate_->editBoxEditingDidEnd(this);
    // The delegate is tested again because the call above may have replaced or cleared it.
    if (returnKey && delegate_)
        delegate_->editBoxReturn(this);
}

// --- Cloning -------------------------------------------------------------------------------------

Widget* EditBox::createCloneInstance() const {
    return EditBox::create(getContentSize(), backgroundName_);
}

void EditBox::copySpecialProperties(const Widget* model) {
    const auto* box = dynamic_cast<const EditBox*>(model);
    if (!box)
        return;
    // Fields are assigned directly and setFont() comes last, so one label rebuild shows them all.
    // The clone shares the model's delegate, but the editing state is not copied.
    text_ = box->text_;
    placeholder_ = box->placeholder_;
    fontColor_ = box->fontColor_;
    inputMode_ = box->inputMode_;
    inputFlag_ = box->inputFlag_;
    returnType_ = box->returnType_;
    delegate_ = box->delegate_;
    setFont(box->fontName_, box->fontSize_);
}

}  // namespace eng::ui
