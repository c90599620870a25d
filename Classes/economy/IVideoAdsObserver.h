#pragma once

namespace eng {
class Ref;
}

// A screen that hears of the end of a rewarded video one of its buttons asked for. The video
// bridge keeps no list of observers: an owner calls its own VideoAdCompleted from the callback it
// hands to VideoAds::Show. `button` is the pressed widget, or null. Game thread only.
class IVideoAdsObserver {
public:
    virtual void VideoAdCompleted(eng::Ref* button) = 0;

protected:
    // Observers are never deleted through this interface.
    ~IVideoAdsObserver() = default;
};
