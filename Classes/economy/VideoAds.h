#pragma once

#include <functional>
#include <string>

// The kind of rewarded video a caller asks for (5 the video buttons and the bucket offer, 20 the
// out-of-hearts popup, 26 the undo button); the service does not look at it.
using VideoType = int;

// The rewarded-video service: asks the host to play a video for a zone, keeps the one pending
// request and runs its completion when the host reports that the video ended, unless the screen
// that asked has gone meanwhile.
//
// One request at a time: a Show while a video is in progress is refused. Reports carry no request
// id, so a stale finished report that arrives after a new request started ends that new one.
//
// Ownership: a process-wide singleton created on first use, never destroyed by the game.
// Threading: game thread only; the host's reports reach it through HostCallbacks, which queue
// them for the game thread.
class VideoAds {
public:
    static VideoAds* getInstance();
    // Forgets the singleton and its state (tests; the game never calls it).
    static void destroyInstance();

    // The host's video-available flag (false until the host first reports one); the type is not
    // looked at.
    bool canShow(VideoType type) const;
    // Asks the host to play a video for `zone` ("Show" of the host's video class). While a video
    // is in progress, logs "C++ isVideoLoading" and does nothing: that completion never runs.
    // Otherwise any completion still held is dropped unrun and `onFinished` (copied) waits for the
    // end. `layer` is the requesting screen's popup-layer type (ELayersType): 3 the level scene,
    // 7 the map; with any other the completion always runs.
    void Show(const char* zone, VideoType type, const std::function<void()>& onFinished, int layer);
    bool isVideoLoadingInProgress() const { return inProgress_; }

    // The zone and the skipped flag of the current or last request, meant to be read while its
    // completion runs; "" and false once it has returned. The zone is a copy of the caller's text.
    const char* getZone() const { return zone_.c_str(); }
    bool getSkiped() const { return skipped_; }
    void setZone(const char* zone) { zone_ = zone ? zone : ""; }
    void setSkipped(bool skipped) { skipped_ = skipped; }
    void clearZonAndSkip();
    // The old host video class's "Hide"; nothing in the game calls it.
    void Hide();

    // The host's availability report, on the game thread.
    void SetVideoAvailable(bool available) { available_ = available; }
    // The host's finished report, on the game thread: the video is over (`skipped` when it was
    // closed early); runs CheckAdStatusChanged.
    void OnVideoFinished(bool skipped);
    // Runs or drops the pending completion: dropped when the level scene asked (layer 3) and has
    // gone in a mode other than arcade (1) and classic (4), or when the level scene or the map
    // (layer 7) asked and the map has gone. Zone and skipped are cleared afterwards either way.
    void CheckAdStatusChanged();

private:
    VideoAds() = default;

    std::string zone_;
    bool skipped_ = false;
    bool inProgress_ = false;
    int requestingLayer_ = 0;
    bool available_ = false;
};
