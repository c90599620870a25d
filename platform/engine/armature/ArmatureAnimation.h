#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/AnimationData.h"
#include "engine/armature/BonePose.h"

namespace eng {

class Armature;

enum class MovementEventType { Start, Complete, LoopComplete };

// Plays the movements of one armature. Owned by its Armature, which calls update() once per frame.
//
// Timing: a movement advances 60 frames per second times its speed times the speed scale; its
// frameCount frames then take frameCount / (60 * speed * scale) seconds. Key frames ease into the
// next by the tween code of the earlier one; before its first and after its last key frame a bone
// holds that key frame's pose; a bone with no key frames keeps its setup pose.
//
// play() shows the movement's frame 0 at once (or, with a blend of n frames, starts blending the
// pose on show into frame 0 over n frames at the same rate; the frames then follow). The events of
// a play come from update(), after the frame's pose is shown: Start in the first update; after each
// pass but the last LoopComplete; after the last pass Complete, when the movement stops on its final
// pose. Callbacks may play, stop, or remove the armature. Game thread.
class ArmatureAnimation {
public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
    using PoseSink = std::function<void(const std::vector<BonePose>& poses)>;
    // The play() argument that takes the movement's own blend or loop.
    static constexpr int MOVEMENT_DEFAULT = -1;

    // `boneNames` orders the poses handed to `sink`; `data` may be null (nothing to play).
    ArmatureAnimation(Armature* owner, std::shared_ptr<const AnimationData> data,
                      std::vector<std::string> boneNames, PoseSink sink);

    // Plays `movement`, replacing the one playing (which sends no further events). `durationTo`:
    // the blend in frames, MOVEMENT_DEFAULT for the movement's own. `loop`: MOVEMENT_DEFAULT for the
    // movement's own (repeat until stopped, or once), 0 once, n > 0 n passes in all. An unknown
    // movement is logged and changes nothing.
    void play(const std::string& movement, int durationTo = MOVEMENT_DEFAULT, int loop = MOVEMENT_DEFAULT);
    // Stops where it is, without an event; the pose stays.
    void stop();
    bool isPlaying() const { return playing_; }
    // The movement last played ("" before any), also after it completed or was stopped.
    const std::string& getCurrentMovementID() const { return movementID_; }
    // 1 is the movements' own speed; negative values count as 0.
    void setSpeedScale(float scale) { speedScale_ = scale < 0.f ? 0.f : scale; }
    float getSpeedScale() const { return speedScale_; }
    void setMovementEventCallFunc(MovementEventCallback callback) { callback_ = std::move(callback); }
    bool hasMovement(const std::string& movement) const { return data_ && data_->findMovement(movement); }

    void update(float dt);

private:
    static constexpr int FOREVER = -1;

    // The pose of every bone at frame `frame` of the movement playing.
    std::vector<BonePose> posesAt(float frame) const;

    Armature* owner_;  // weak: it owns this
    std::shared_ptr<const AnimationData> data_;
    std::vector<std::string> boneNames_;
    PoseSink sink_;
    MovementEventCallback callback_;

    const MovementData* movement_ = nullptr;
    // Per bone: its key frames in the movement playing, or null.
    std::vector<const MovementBoneData*> tracks_;
    std::vector<BonePose> shown_;
    std::vector<BonePose> blendFrom_;
    std::string movementID_;
    bool playing_ = false;
    bool started_ = false;
    float frame_ = 0.f;
    float blendFrames_ = 0.f;
    float blendDone_ = 0.f;
    int passesLeft_ = 1;
    unsigned plays_ = 0;  // counts play() calls
    float speedScale_ = 1.f;
};

}  // namespace eng
