/*
 * Registers the skeletal animation magictime2 with the engine's armature manager, straight from
 * constant tables. The tables hold the bones, their key frames and the images;
 * LevelLayer::Append_magictime2_ExportJson turns them into an armature, one movement and a set of
 * textures. Key frames are tied to bones by name, and the bone table sets the order of the tracks.
 * The manager's registry is the state that makes a repeated call return at once.
 */
#include <numbers>
#include <string_view>

#include "engine/armature/ArmatureDataManager.h"
#include "level/LevelLayer.h"

namespace puzzle {

namespace {

constexpr const char* kMagicTime = "magictime2";
constexpr int kNoColour = -1;  // a key frame without colour information shows the bone opaque

struct Bone {
    const char* name;
    int z;
    float x, y;
    const char* image;
};

// One key frame: the offset from the bone's position, the skew s (radians, as exported: the bone
// turns clockwise by s), the scale, the alpha (kNoColour when the frame carries none) and the
// tween code into the next key frame.
struct Key {
    const char* bone;
    int frame;
    float x, y;
    float s;
    float scaleX, scaleY;
    int alpha;
    int tween;
};

struct Image {
    const char* name;
    // Height comes before width, so the row with 633, 687 describes an image 687 wide and 633
    // high.
    float height, width;
    float anchorX, anchorY;
};

constexpr Bone kBones[] = {
    {"wand", 5, -45.25f, -129.5f, "magictime_wand.png"},
    {"text", 4, -148.25f, 8.5f, "magictime_text.png"},
    {"magic", 3, -205.714f, 228.571f, "magictime_magic.png"},
    {"hat", 2, 122.75f, -3.5f, "magictime_hat.png"},
    {"bg", 1, -57.25f, 42.5f, "magictime_bg.png"},
};

// Rows of one bone must stay in rising frame order, since they are copied to that bone's track in
// table order without sorting. A bone name has to match a kBones entry exactly; a row with an
// unknown name would be dropped without a message.
constexpr Key kKeys[] = {
    {"wand", 0, 34.f, 2.f, 0.f, 1.f, 1.f, 0, 0},
    {"wand", 20, 71.14f, -247.f, 3.142f, 1.f, 1.f, 0, 8},
    {"wand", 35, 0.f, 0.f, 0.f, 1.f, 1.f, kNoColour, 0},
    {"wand", 65, 0.f, 0.f, 0.f, 1.f, 1.f, kNoColour, 0},
    {"wand", 66, 0.f, 0.f, 0.f, 1.f, 1.f, kNoColour, 7},
    {"wand", 75, 51.43f, -2.857f, 0.2967f, 1.f, 1.f, kNoColour, 5},
    {"wand", 85, 0.f, 0.f, 0.f, 1.f, 1.f, kNoColour, 0},
    {"wand", 90, 0.f, 0.f, 0.f, 1.f, 1.f, kNoColour, 0},
    {"wand", 105, 0.f, 0.f, 0.f, 1.f, 1.f, kNoColour, 0},
    {"wand", 135, -451.4f, -120.f, 3.142f, 1.f, 1.f, 0, 0},
    {"text", 0, 0.f, 0.f, 0.f, 1.f, 1.f, 0, 0},
    {"text", 20, 0.f, 0.f, 0.f, 1.f, 1.f, 0, 8},
    {"text", 35, -7.f, -8.f, 0.f, 0.97f, 0.97f, kNoColour, 0},
    {"text", 90, 0.f, 0.f, 0.f, 1.f, 1.f, kNoColour, 0},
    {"text", 105, 0.f, 0.f, 0.f, 1.03f, 1.03f, kNoColour, 19},
    {"text", 135, 0.f, 0.f, 17.45f, 0.2f, 0.2f, 0, 0},
    {"magic", 0, 0.f, 0.f, 0.f, 1.f, 1.f, 2, 0},
    {"magic", 35, 0.f, 0.f, 0.f, 1.f, 1.f, 0, 0},
    {"magic", 65, 0.f, 0.f, 0.f, 1.f, 1.f, 0, 0},
    {"magic", 78, 322.f, -271.f, 0.f, 1.f, 1.f, 0, 0},
    {"magic", 84, 321.5f, -271.1f, 0.f, 0.04348f, 0.05502f, 255, 26},
    {"magic", 90, 320.f, -271.4f, 0.f, 1.f, 1.f, 255, 0},
    {"magic", 105, 320.f, -271.4f, 0.f, 1.f, 1.f, 255, 0},
    {"magic", 108, 320.f, -271.4f, 0.f, 1.f, 1.f, 0, 0},
    {"magic", 135, 317.1f, -271.4f, 3.142f, -0.01216f, -0.01216f, 0, 0},
    {"hat", 0, 0.f, 0.f, 0.f, 1.f, 1.f, 0, 0},
    {"hat", 20, 395.f, -14.29f, 3.142f, 1.f, 1.f, 0, 8},
    {"hat", 35, 0.f, 0.f, 0.f, 0.95f, 0.95f, kNoColour, 0},
    {"hat", 90, 0.f, 0.f, 0.f, 1.f, 1.f, kNoColour, 0},
    {"hat", 105, 0.f, 0.f, 0.f, 1.03f, 1.03f, kNoColour, 0},
    {"hat", 135, 760.f, 482.9f, 3.142f, 1.f, 1.f, 0, 0},
    {"bg", 0, 557.3f, 20.f, 1.152f, 1.f, 1.f, 0, 8},
    {"bg", 25, 0.f, 0.f, 0.f, 1.f, 1.f, kNoColour, 0},
    {"bg", 26, 0.f, 0.f, 0.f, 1.f, 1.f, kNoColour, 0},
    {"bg", 105, 0.f, 0.f, 0.f, 1.05f, 1.05f, kNoColour, 0},
    {"bg", 135, 0.f, 0.f, 0.f, 1.f, 1.f, 0, 0},
};

constexpr Image kImages[] = {
    {"magictime_bg", 633.f, 687.f, 0.5f, 0.5f},
    {"magictime_hat", 306.f, 179.f, 0.5f, 0.5f},
    {"magictime_magic", 569.f, 529.f, 0.679017f, 0.029877f},
    {"magictime_text", 311.f, 430.f, 0.5f, 0.5f},
    {"magictime_wand", 86.f, 151.f, 0.5f, 0.5f},
};

float degrees(float radians) {
    return radians * 180.f / std::numbers::pi_v<float>;
}

}  // namespace

void LevelLayer::Append_magictime2_ExportJson() {
    eng::ArmatureDataManager* manager = eng::ArmatureDataManager::getInstance();
    if (manager->hasArmatureData(kMagicTime))
        return;

    eng::ArmatureData armature;
    armature.name = kMagicTime;
    for (const Bone& bone : kBones) {
        eng::BoneData data;
        data.name = bone.name;
        data.z = bone.z;
        data.position = eng::Vec2(bone.x, bone.y);
        data.display = bone.image;
        armature.bones.push_back(data);
    }

    eng::MovementData movement;
    movement.name = "Animation1";
    // Frame indices start at 0 and the last keys sit at 135, hence 136 frames. A key added after
    // 135 needs a larger count.
    movement.frameCount = 136;
    movement.speed = 1.f;
    movement.durationTo = 0;
    movement.loop = false;
    for (const Bone& bone : kBones) {
        eng::MovementBoneData track;
        track.bone = bone.name;
        for (const Key& key : kKeys) {
            // The view makes this a comparison of characters; comparing the two pointers would
            // depend on equal literals sharing an address.
            if (std::string_view(key.bone) != bone.name)
                continue;
            eng::FrameData frame;
            frame.frameIndex = key.frame;
            frame.tween = key.tween;
            frame.pose.x = key.x;
            frame.pose.y = key.y;
            // Equal and opposite skews give a rotation without shear, so the two must change
            // together: s = 0.2967 becomes skewX 17 and skewY -17.
            frame.pose.skewX = degrees(key.s);
            frame.pose.skewY = -degrees(key.s);
            frame.pose.scaleX = key.scaleX;
            frame.pose.scaleY = key.scaleY;
            // A key without colour becomes 255, and other values pass through. They have to stay
            // within 0 to 255, as the cast would wrap 256 to 0.
            frame.pose.alpha = static_cast<uint8_t>(key.alpha == kNoColour ? 255 : key.alpha);
            frame.pose.displayIndex = 0;
            track.frames.push_back(frame);
        }
        movement.bones.push_back(std::move(track));
    }
    eng::AnimationData animation;
    animation.name = kMagicTime;
    animation.movements.push_back(std::move(movement));

    for (const Image& image : kImages) {
        eng::TextureData texture;
        texture.name = image.name;
        texture.height = image.height;
        texture.width = image.width;
        texture.anchor = eng::Vec2(image.anchorX, image.anchorY);
        manager->addTextureData(texture);
    }
    manager->addAnimationData(animation);
    // The armature last: its registration is what "already registered" asks about.
    manager->addArmatureData(armature);
}

}  // namespace puzzle
