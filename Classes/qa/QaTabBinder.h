#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "engine/ui/Widget.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng

// Binds the console's controls to the handlers of one tab controller. The console layout is kept
// for the run while its controllers are renewed on each opening, so a control keeps the handler of
// the controller that bound it last: once that controller (and this binder, one of its members)
// is gone, the handler is skipped instead of reaching freed memory, until a newer controller binds
// the control again.
//
// Ownership: a member of its controller; the bound functions hold only a weak token of it.
// Game thread only.
class QaTabBinder {
public:
    using TouchType = eng::ui::Widget::TouchEventType;
    using TouchHandler = std::function<void(eng::Ref* sender, TouchType type)>;
    using ClickHandler = std::function<void(eng::Ref* sender)>;

    QaTabBinder() = default;
    QaTabBinder(const QaTabBinder&) = delete;
    QaTabBinder& operator=(const QaTabBinder&) = delete;

    // `widget`'s touch callback (or click listener) runs `handler` while this binder lives;
    // nothing for a null widget. It replaces whatever the widget ran before.
    void onTouch(eng::ui::Widget* widget, TouchHandler handler);
    void onClick(eng::ui::Widget* widget, ClickHandler handler);
    // The same for a member function of `controller`.
    template <class T>
    void onTouch(eng::ui::Widget* widget, T* controller, void (T::*handler)(eng::Ref*, TouchType)) {
        onTouch(widget, member(controller, handler));
    }
    template <class T>
    void onClick(eng::ui::Widget* widget, T* controller, void (T::*handler)(eng::Ref*)) {
        onClick(widget, [controller, handler](eng::Ref* sender) { (controller->*handler)(sender); });
    }

    // A step control of a row: its name and the step it carries as its tag.
    struct Step {
        const char* name;
        int tag;
    };
    // Binds a row of step controls and its set control, all direct children of `row`: each step
    // control gets its tag and `step`, the control `set` gets `apply`. Missing nodes are skipped.
    void bindRow(const eng::Node* row, std::initializer_list<Step> steps, const TouchHandler& step,
                 const char* set, TouchHandler apply);
    template <class T>
    void bindRow(const eng::Node* row, std::initializer_list<Step> steps, T* controller,
                 void (T::*step)(eng::Ref*, TouchType), const char* set,
                 void (T::*apply)(eng::Ref*, TouchType)) {
        bindRow(row, steps, member(controller, step), set, member(controller, apply));
    }

    // The step a control carries: the sender's tag (0 for a null sender or one that is no node).
    static int stepOf(eng::Ref* sender);

private:
    template <class T>
    static TouchHandler member(T* controller, void (T::*handler)(eng::Ref*, TouchType)) {
        return
            [controller, handler](eng::Ref* sender, TouchType type) { (controller->*handler)(sender, type); };
    }

    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
