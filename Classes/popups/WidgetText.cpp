/*
 * Writes text to a widget whose concrete kind the caller need not know, by trying each supported
 * class in turn.
 */
#include "popups/WidgetText.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

bool setWidgetText(eng::ui::Widget* widget, const std::string& text) {
    // dynamic_cast of a null pointer gives null, so a null widget falls through both tests to
    // false.
    if (auto* bitmap = dynamic_cast<eng::ui::TextBMFont*>(widget)) {
        bitmap->setString(text);
        return true;
    }
    if (auto* plain = dynamic_cast<eng::ui::Text*>(widget)) {
        plain->setString(text);
        return true;
    }
    return false;
}
