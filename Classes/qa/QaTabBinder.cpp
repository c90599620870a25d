/*
 * Attaches handlers to console controls so that each one checks a weak token of its binder before
 * it runs, and reads a control's step back from its tag.
 */
#include "qa/QaTabBinder.h"

#include "engine/scene/Node.h"
#include "qa/QaTab.h"

void QaTabBinder::onTouch(eng::ui::Widget* widget, TouchHandler handler) {
    if (!widget)
        return;
    widget->addTouchEventListener([alive = std::weak_ptr<char>(alive_), handler = std::move(handler)](
                                      eng::Ref* sender, TouchType type) {
        if (!alive.expired())
            handler(sender, type);
    });
}

void QaTabBinder::onClick(eng::ui::Widget* widget, ClickHandler handler) {
    if (!widget)
        return;
    widget->addClickEventListener(
        [alive = std::weak_ptr<char>(alive_), handler = std::move(handler)](eng::Ref* sender) {
            if (!alive.expired())
                handler(sender);
        });
}

int QaTabBinder::stepOf(eng::Ref* sender) {
    const auto* node = dynamic_cast<eng::Node*>(sender);
    return node ? node->getTag() : 0;
}

void QaTabBinder::bindRow(const eng::Node* row, std::initializer_list<Step> steps, const TouchHandler& step,
                          const char* set, TouchHandler apply) {
    if (!row)
        return;
    for (const Step& each : steps) {
        eng::ui::Widget* control = QaTab::child(row, each.name);
        if (!control)
            continue;
        // The tag has to be on the control before it is touched, since stepOf() reads the step
        // from there.
        control->setTag(each.tag);
        onTouch(control, step);
    }
    // An absent set control gives null here, which onTouch() ignores, so the steps stay bound.
    onTouch(QaTab::child(row, set), std::move(apply));
}
