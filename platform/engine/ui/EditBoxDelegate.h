#pragma once

#include <string>

namespace eng::ui {

class EditBox;

// Hears an edit box's editing: began, then text changed for each change, then ended, then
// return when editing ended through the return key. Not owned by the box. Game thread.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    virtual void editBoxReturn(EditBox* box) = 0;
};

}  // namespace eng::ui
