#pragma once

namespace eng {
class Ref;
}

// A screen that hears of the end of a rewarded video one of its buttons asked for. The video
// bridge keeps no list of observers: the monetization service's video callback hands the result to
// the running screen when it is one (else pays it itself), and an owner calling VideoAds::Show
// directly calls its own VideoAdCompleted. `button` is the pressed widget, or null. Game thread
// only.
class IVideoAdsObserver {
public:
    virtual void VideoAdCompleted(eng::Ref* button) = 0;

protected:
    // Observers are never deleted through this interface.
    ~IVideoAdsObserver() = default;
};
