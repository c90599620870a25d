#pragma once

#include <string>

namespace eng {
class Node;
}

// Sets `text` on a layout's text or bitmap-font text; any other node, or none, is left alone (the
// layouts' optional labels). Game thread.
void SetWidgetText(eng::Node* node, const std::string& text);
