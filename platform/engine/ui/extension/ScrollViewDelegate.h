#pragma once

namespace eng::extension {

class ScrollView;

// Hears a scroll view's offset and zoom changes, from touches and from code alike. Not owned by
// the scroll view. Game thread.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

}  // namespace eng::extension
