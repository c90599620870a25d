#pragma once

#include <string>

#include "popups/BasePopUp.h"

// The game's message box: a title, a message, an OK button and an X, from the layout
// "error_popup.json" (children "error_title", "error_info", "ok_btn", "x_btn"). It slides in
// vertically over a dim layer; OK, X and the back key close it and run the OK callback.
//
// Ownership: Create returns the popup holding the creator's reference (not autoreleased); the
// caller releases it (or hands it to a destroy-on-close flow that does). Game thread only.
class ErrorPopup : public BasePopUp {
public:
    // Null when the layout cannot be loaded. Not opened: callers open it or queue it. Without
    // attach-on-open it is added to `parent` at z-order 100 at once.
    static ErrorPopup* Create(eng::Node* parent, const std::string& title, const std::string& message,
                              Callback okCallback, bool attachOnOpen, bool destroyOnClose);

    // Ignores the margins: the layout always fits the whole visible area.
    void ResizeThePopupDueToLackOfZirir(float widthMargin, float heightMargin) override;
    using BasePopUp::ResizeThePopupDueToLackOfZirir;

    void okButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // Sets `title` on the title widget and fits it into 0.4 of its parent's width and 0.06 of its
    // parent's height, left-anchored and raised by half a capital letter. An empty title keeps
    // its scale.
    static void fitTitle(eng::ui::Widget* titleWidget, const std::string& title);

protected:
    ErrorPopup() = default;
};
