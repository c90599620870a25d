#pragma once

#include <string>

namespace eng::ui {
class Widget;
}

// Sets the text of a text or bitmap-font text widget; false (nothing changed) for a null widget
// or any other kind. Game thread only.
bool setWidgetText(eng::ui::Widget* widget, const std::string& text);
