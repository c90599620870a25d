/*
 * Turns elapsed time into bone poses for one armature and reports a movement's progress as events.
 * play() picks the movement and resets the counters; update() then advances either the blend or
 * the frame position, samples the tracks through posesAt(), hands the poses to the sink and runs
 * the callback last. The poses on show stay in shown_, so a later play() can blend out of whatever
 * is visible. update() uses movement_ without a null check, which holds because only a successful
 * play() sets playing_.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <utility>

#include "engine/armature/TweenEasing.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// Frames within this much of an end count as reached (float sums of per-frame steps).
constexpr float kFrameTolerance = 1e-3f;
constexpr float kFramesPerSecond = 60.f;

// Samples one bone's key frames, which must be sorted by frameIndex for the binary search. With
// keys at 0, 10 and 20, frame 15 falls between 10 and 20 and gives t = 0.5 before easing.
BonePose poseOnTrack(const MovementBoneData& track, float frame) {
    const std::vector<FrameData>& frames = track.frames;
    if (frames.empty())
        return BonePose();
    if (frame <= static_cast<float>(frames.front().frameIndex))
        return frames.front().pose;
    // A frame a hair short of a key frame is on it, so display changes land on their frame.
    const auto next = std::upper_bound(
        frames.begin(), frames.end(), frame + kFrameTolerance,
        [](float f, const FrameData& key) { return f < static_cast<float>(key.frameIndex); });
    if (next == frames.end())
        return frames.back().pose;
    const FrameData& from = *(next - 1);
    // Cannot be zero: next lies beyond the tolerance and from does not, so their indices differ
    // even when several keys share one index.
    const float span = static_cast<float>(next->frameIndex - from.frameIndex);
    const float t = (frame - static_cast<float>(from.frameIndex)) / span;
    return BonePose::lerp(from.pose, next->pose, TweenEasing::apply(from.tween, t));
}

}  // namespace

// shown_ starts with default poses, so a blend in the first play() starts from the setup pose.
ArmatureAnimation::ArmatureAnimation(Armature* owner, std::shared_ptr<const AnimationData> data,
                                     std::vector<std::string> boneNames, PoseSink sink)
    : owner_(owner),
      data_(std::move(data)),
      boneNames_(std::move(boneNames)),
      sink_(std::move(sink)),
      shown_(boneNames_.size()) {}

void ArmatureAnimation::play(const std::string& movement, int durationTo, int loop) {
    const MovementData* found = data_ ? data_->findMovement(movement) : nullptr;
    if (!found) {
        ENG_LOGW("armature", "play: no movement \"%s\" in \"%s\"", movement.c_str(),
                 data_ ? data_->name.c_str() : "(no animation data)");
        return;
    }
    ++plays_;
    movement_ = found;
    movementID_ = movement;
    // Kept in the order of boneNames_, as posesAt() relies on. The pointers lead into data_, which
    // this object keeps alive. If a movement lists a bone twice, the later track wins.
    tracks_.assign(boneNames_.size(), nullptr);
    for (size_t i = 0; i < boneNames_.size(); ++i) {
        for (const MovementBoneData& track : found->bones) {
            if (track.bone == boneNames_[i])
                tracks_[i] = &track;
        }
    }
    if (loop == MOVEMENT_DEFAULT) {
        passesLeft_ = found->loop ? FOREVER : 1;
    } else {
        passesLeft_ = loop <= 0 ? 1 : loop;
    }
    playing_ = true;
    started_ = false;
    frame_ = 0.f;
    blendDone_ = 0.f;
    blendFrames_ =
        static_cast<float>(std::max(0, durationTo == MOVEMENT_DEFAULT ? found->durationTo : durationTo));
    if (blendFrames_ > 0.f) {
        blendFrom_ = shown_;
    } else {
        shown_ = posesAt(0.f);
        sink_(shown_);
    }
}

void ArmatureAnimation::stop() {
    playing_ = false;
}

std::vector<BonePose> ArmatureAnimation::posesAt(float frame) const {
    std::vector<BonePose> poses(boneNames_.size());
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i])
            poses[i] = poseOnTrack(*tracks_[i], frame);
    }
    return poses;
}

void ArmatureAnimation::update(float dt) {
    if (!playing_)
        return;
    std::vector<MovementEventType> events;
    if (!started_) {
        started_ = true;
        events.push_back(MovementEventType::Start);
    }
    // A copy, because a callback that calls play() overwrites movementID_ while the callback still
    // holds its argument by reference.
    const std::string movementID = movementID_;
    const float frames = dt * kFramesPerSecond * movement_->speed * speedScale_;

    if (blendDone_ < blendFrames_) {
        blendDone_ += frames;
        if (blendDone_ + kFrameTolerance >= blendFrames_) {
            blendDone_ = blendFrames_;
            shown_ = posesAt(0.f);
        } else {
            const std::vector<BonePose> target = posesAt(0.f);
            const float t = blendDone_ / blendFrames_;
            for (size_t i = 0; i < shown_.size(); ++i)
                shown_[i] = BonePose::lerp(blendFrom_[i], target[i], t);
        }
    } else {
        frame_ += frames;
        const float length = static_cast<float>(std::max(1, movement_->frameCount));
        // One long update can finish several passes. With length 30, frame_ 70 and 3 passes left,
        // two LoopComplete events are queued and frame_ ends at 10; with 2 passes left, one
        // LoopComplete and then Complete, at frame 30.
        while (frame_ + kFrameTolerance >= length) {
            if (passesLeft_ != FOREVER && --passesLeft_ == 0) {
                frame_ = length;
                playing_ = false;
                events.push_back(MovementEventType::Complete);
                break;
            }
            // The tolerance lets a pass end slightly early, so the difference may be just below
            // zero.
            frame_ = std::max(0.f, frame_ - length);
            events.push_back(MovementEventType::LoopComplete);
        }
        shown_ = posesAt(frame_);
    }

    sink_(shown_);
    if (!callback_)
        return;
    // A callback may replace the callback; once one plays another movement, the rest of this
    // frame's events belong to a movement that is gone.
    const MovementEventCallback callback = callback_;
    const unsigned plays = plays_;
    for (MovementEventType type : events) {
        if (plays_ != plays)
            break;
        callback(owner_, type, movementID);
    }
}

}  // namespace eng
