/*
 * Picks the setter by runtime cast, bitmap font first, because a node pointer alone offers no text
 * call.
 */
#include "boosts/WidgetText.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

void SetWidgetText(eng::Node* node, const std::string& text) {
    if (auto* font = dynamic_cast<eng::ui::TextBMFont*>(node))
        font->setString(text);
    else if (auto* plain = dynamic_cast<eng::ui::Text*>(node))
        plain->setString(text);
}
