#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

class EditBoxDelegate;
class Scale9Sprite;

// A one-box text input: a nine-slice background image over its size, and the text (or the
// placeholder while the text is empty) in its font and colour at its left, vertically centred.
// A touch that ends on it begins editing. There is no on-screen keyboard: typing comes through
// insertText() / deleteBackward() (tests, or a desktop key handler), and editing ends through
// endEditing(). Touch is on from creation. Game thread.
class EditBox : public Widget {
public:
    enum class InputMode {
        ANY = 0,
        EMAIL_ADDRESS = 1,
        NUMERIC = 2,
        PHONE_NUMBER = 3,
        URL = 4,
        DECIMAL = 5,
        SINGLE_LINE = 6
    };
    enum class InputFlag {
        PASSWORD = 0,
        SENSITIVE = 1,
        INITIAL_CAPS_WORD = 2,
        INITIAL_CAPS_SENTENCE = 3,
        INITIAL_CAPS_ALL_CHARACTERS = 4,
        LOWERCASE_ALL_CHARACTERS = 5,
    };
    enum class KeyboardReturnType { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4, NEXT = 5 };

    // Autoreleased; `background` is a frame or image name (see findImage), "" or missing for none.
    static EditBox* create(const Size& size, const std::string& background);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    // A .ttf/.otf file or a system font family; size in points.
    void setFont(const std::string& name, float size);
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return fontColor_; }

    // SINGLE_LINE drops line breaks from typed text; PASSWORD shows '*' for each byte. The other
    // values are kept for the host keyboard.
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }

    // Not owned.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // --- Editing ---------------------------------------------------------------------------
    // Each does nothing outside the state it needs: begin while not editing, the others while
    // editing.
    void beginEditing();
    // Appends typed text (UTF-8); the delegate hears the new text.
    void insertText(const std::string& text);
    // Removes the last character (a whole UTF-8 sequence).
    void deleteBackward();
    // Ends editing; `returnKey` when it ended through the return key (the delegate then hears
    // return after ended).
    void endEditing(bool returnKey);
    bool isEditing() const { return editing_; }
    // The box being edited, null when none: one box edits at a time (beginning one ends the
    // other's editing, as the one keyboard moves). The runner types into it.
    static EditBox* getEditing();

    ~EditBox() override;

    Scale9Sprite* getBackgroundRenderer() const { return background_; }
    Label* getTextRenderer() const { return label_; }

protected:
    EditBox() = default;
    bool initWithSizeAndBackground(const Size& size, const std::string& background);
    void onReleased() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void rebuildLabel();
    void showText();
    void changed();

    Scale9Sprite* background_ = nullptr;  // a renderer
    Label* label_ = nullptr;              // a renderer
    std::string backgroundName_;
    std::string text_;
    std::string placeholder_;
    std::string fontName_ = "Arial";
    float fontSize_ = 20.f;
    Color3B fontColor_;
    InputMode inputMode_ = InputMode::ANY;
    InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_SENTENCE;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

}  // namespace eng::ui
