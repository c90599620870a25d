/*
 * Passes one rewarded-video request at a time to the host and settles it when the host reports the
 * end. Show stores the zone, layer and completion and raises the progress flag before it calls the
 * host. OnVideoFinished lowers the flag and hands over to CheckAdStatusChanged, which runs the
 * completion or drops it because the asking screen has gone. The completion sits in a file-level
 * variable, not in the object, so destroyInstance has to clear it as well.
 */
#include "economy/VideoAds.h"

#include <mutex>
#include <utility>

#include "app/LogManager.h"
#include "board/SharedMembers.h"
#include "economy/Monetizing.h"
#include "host/JniCall.h"

namespace {

VideoAds* sShared = nullptr;
std::mutex sSharedMutex;

// The completion of the one pending request of the whole process.
std::function<void()> m_callbackVid;

constexpr int kLevelLayer = 3;  // ELayersType::EArcadeLevel
constexpr int kMapLayer = 7;    // ELayersType::EArcadeMap

void log(const std::string& message) {
    LogManager::LogMessage(Monetizing::VIDEOADS, message);
}

}  // namespace

// The lock covers creation and deletion only; calls on the returned object are not locked.
VideoAds* VideoAds::getInstance() {
    std::lock_guard<std::mutex> lock(sSharedMutex);
    if (!sShared)
        sShared = new VideoAds();
    return sShared;
}

void VideoAds::destroyInstance() {
    std::lock_guard<std::mutex> lock(sSharedMutex);
    delete sShared;
    sShared = nullptr;
    m_callbackVid = nullptr;
}

bool VideoAds::canShow(VideoType /*type*/) const {
    return available_;
}

void VideoAds::Show(const char* zone, VideoType /*type*/, const std::function<void()>& onFinished,
                    int layer) {
    // Returns before anything is stored, so the running request keeps its zone, layer and
    // completion.
    if (inProgress_) {
        log("C++ isVideoLoading");
        return;
    }
    zone_ = zone ? zone : "";
    skipped_ = false;
    m_callbackVid = onFinished;
    requestingLayer_ = layer;
    inProgress_ = true;
    log("C++ Show video for zone " + zone_);
    host::JniCall::callStaticVoidMethod("com/quorvix/monetization/ads/VideoAds", "Show",
                                        "(Ljava/lang/String;)V", zone_);
}

void VideoAds::clearZonAndSkip() {
    zone_.clear();
    skipped_ = false;
}

void VideoAds::Hide() {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/ads/VideoAds", "Hide", "()V");
}

void VideoAds::OnVideoFinished(bool skipped) {
    inProgress_ = false;
    skipped_ = skipped;
    CheckAdStatusChanged();
}

void VideoAds::CheckAdStatusChanged() {
    // Lowered before the callback runs, or a Show made inside the callback would be refused.
    inProgress_ = false;
    const puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    // A closed scene alone is not enough: with layer 3 and mode 1 the callback still runs while
    // the map exists.
    const bool levelGone = shared->levelSceneClosed && shared->gameMode != 1 && shared->gameMode != 4;
    const char* droppedFor = nullptr;
    if (requestingLayer_ == kLevelLayer && levelGone)
        droppedFor = "ELayersType::EArcadeLevel";
    else if ((requestingLayer_ == kLevelLayer || requestingLayer_ == kMapLayer) && shared->mapLayerDestroyed)
        droppedFor = "ELayersType::EArcadeMap";
    if (droppedFor) {
        clearZonAndSkip();
        m_callbackVid = nullptr;
        log(std::string("Video ended after its layer went, callback dropped: ") + droppedFor);
        return;
    }
    if (m_callbackVid) {
        log("Running the video callback");
        // Moved out first: the callback may ask for the next video, which stores a new one.
        std::function<void()> callback = std::move(m_callbackVid);
        m_callbackVid = nullptr;
        requestingLayer_ = 0;
        callback();
    }
    // A callback that started a new request keeps that request's zone.
    if (!inProgress_) {
        log("Clearing the zone");
        clearZonAndSkip();
    }
}
