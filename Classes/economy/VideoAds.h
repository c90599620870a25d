#pragma once

#include <functional>
#include <string>

// The kind of rewarded video a caller asks for (5 the video buttons and the bucket offer, 20 the
// out-of-hearts popup, 26 the undo button); the service does not look at it.
using VideoType = int;

// The rewarded-video service: asks the host to play a video for a zone and runs the requester's
// completion once the host reports that the video closed.
//
// This body keeps the availability flag, the one pending request and its completion; the host's
// two reports (available, finished) reach it through SetVideoAvailable and OnVideoFinished, which
// the host-callback glue calls on the game thread.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class VideoAds {
public:
    static VideoAds* getInstance();

    // The host's video-available flag (false until the host first reports one).
    bool canShow(VideoType type) const;
    // Asks the host to play a video for `zone` ("Show" of the host's video class). While a video
    // is loading or showing, logs and does nothing: that completion is never called. `layer` is
    // the requesting screen's popup-layer type.
    void Show(const char* zone, VideoType type, const std::function<void()>& onFinished, int layer);
    // While the completion runs: the video was closed before it finished.
    bool getSkiped() const { return skipped_; }
    // While the completion runs: the zone of the request; "" otherwise.
    const char* getZone() const { return zone_.c_str(); }
    bool isVideoLoadingInProgress() const { return loading_; }

    // The host's reports, on the game thread.
    void SetVideoAvailable(bool available) { available_ = available; }
    // Ends the pending request: its completion runs with getSkiped() = `skipped`. Nothing when no
    // request is pending.
    void OnVideoFinished(bool skipped);

private:
    VideoAds() = default;

    bool available_ = false;
    bool loading_ = false;
    bool skipped_ = false;
    std::string zone_;
    std::function<void()> onFinished_;
};
