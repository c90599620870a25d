#include "economy/VideoAds.h"

#include "engine/base/Log.h"
#include "host/JniCall.h"

VideoAds* VideoAds::getInstance() {
    static VideoAds* instance = new VideoAds();
    return instance;
}

bool VideoAds::canShow(VideoType /*type*/) const {
    return available_;
}

void VideoAds::Show(const char* zone, VideoType /*type*/, const std::function<void()>& onFinished,
                    int /*layer*/) {
    if (loading_) {
        ENG_LOGD("videos", "C++ isVideoLoading");
        return;
    }
    skipped_ = false;
    zone_ = zone ? zone : "";
    onFinished_ = onFinished;
    loading_ = true;
    host::JniCall::callStaticVoidMethod("com/quorvix/monetization/ads/VideoAds", "Show",
                                        "(Ljava/lang/String;)V", zone_);
}

void VideoAds::OnVideoFinished(bool skipped) {
    if (!loading_)
        return;
    loading_ = false;
    skipped_ = skipped;
    // Taken out first: the completion may ask for the next video.
    std::function<void()> onFinished = std::move(onFinished_);
    onFinished_ = nullptr;
    if (onFinished)
        onFinished();
    if (!loading_) {
        skipped_ = false;
        zone_.clear();
    }
}
