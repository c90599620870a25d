/*
 * Turns the JSON text of an armature file into plain data structs, or into one message about the
 * first thing wrong. parse() wraps the root object in a Fields reader, and readContents() walks
 * the four arrays, making a new Fields for each nested object with a longer place string. Each
 * read returns false on failure, so chained && conditions and the array loop stop at once and the
 * failure travels straight up to parse(). The structs are filled in place while reading, and a
 * partly filled result is dropped on failure.
 */
#include "engine/armature/ArmatureFileReader.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/base/JsonDocument.h"

namespace eng {
namespace {

// Typed reads of one JSON object's fields. Absent fields keep the value passed in; a field of
// the wrong kind records the first error, naming its place ("armatures[0].bones[2].x").
class Fields {
public:
    // Holds the JSON object and the error string without owning them, so both must outlive this
    // reader.
    Fields(const cJSON* object, std::string place, std::string& error)
        : object_(object), place_(std::move(place)), error_(error) {}

    // A JSON null counts as present and therefore fails; only a missing key keeps the default.
    bool number(const char* key, float& out) const {
        const cJSON* item = find(key);
        if (!item)
            return true;
        if (!cJSON_IsNumber(item) || !std::isfinite(item->valuedouble))
            return fail(key, "a number");
        out = static_cast<float>(item->valuedouble);
        return true;
    }

    // A whole number from `min` (ANY: no lower bound) to a billion.
    static constexpr int ANY = -1000000000;
    bool integer(const char* key, int& out, int min, bool required = false) const {
        const cJSON* item = find(key);
        if (!item)
            return required ? fail(key, "present") : true;
        // The range is checked on the double before the cast, because converting a value that does
        // not fit an int is undefined. 30.0 passes as a whole number and 30.5 does not.
        if (!cJSON_IsNumber(item) || item->valuedouble != std::floor(item->valuedouble) ||
            item->valuedouble < min || item->valuedouble > 1e9) {
            return fail(key,
                        min == ANY ? "a whole number" : "a whole number of at least " + std::to_string(min));
        }
        out = static_cast<int>(item->valuedouble);
        return true;
    }

    bool byte(const char* key, uint8_t& out) const {
        // Starts from the current value, so an absent key writes the default back unchanged. 256
        // passes integer() and is refused by the check below.
        int value = out;
        if (!integer(key, value, 0))
            return false;
        if (value > 255)
            return fail(key, "0..255");
        out = static_cast<uint8_t>(value);
        return true;
    }

    bool boolean(const char* key, bool& out) const {
        const cJSON* item = find(key);
        if (!item)
            return true;
        if (!cJSON_IsBool(item))
            return fail(key, "true or false");
        out = cJSON_IsTrue(item);
        return true;
    }

    bool string(const char* key, std::string& out) const {
        const cJSON* item = find(key);
        if (!item)
            return true;
        if (!cJSON_IsString(item))
            return fail(key, "a string");
        // Copies the characters, so the result stays valid after the JSON document is freed.
        out = item->valuestring;
        return true;
    }

    // A missing name leaves the new struct's empty string in place, so the emptiness check catches
    // it as well.
    bool name(std::string& out) const {
        if (!string("name", out))
            return false;
        return out.empty() ? fail("name", "a non-empty string") : true;
    }

    // Calls `each(element, place)` for every element of the array `key` (absent: none).
    bool array(const char* key, const std::function<bool(const cJSON*, const std::string&)>& each) const {
        const cJSON* item = find(key);
        if (!item)
            return true;
        if (!cJSON_IsArray(item))
            return fail(key, "an array");
        int index = 0;
        for (const cJSON* element = item->child; element; element = element->next, ++index) {
            // Nested calls build up the place: the third bone of the first armature is read as
            // "armatures[0].bones[2]".
            if (!each(element, placeOf(key) + "[" + std::to_string(index) + "]"))
                return false;
        }
        return true;
    }

private:
    const cJSON* find(const char* key) const { return cJSON_GetObjectItemCaseSensitive(object_, key); }
    std::string placeOf(const char* key) const { return place_.empty() ? key : place_ + "." + key; }
    // Returns false in every case, so that a read can report and leave in one statement. The first
    // message is kept.
    bool fail(const char* key, const std::string& expected) const {
        if (error_.empty())
            error_ = placeOf(key) + " must be " + expected;
        return false;
    }

    const cJSON* object_;
    std::string place_;
    std::string& error_;
};

// An array element that must be an object; its fields.
std::optional<Fields> objectAt(const cJSON* element, const std::string& place, std::string& error) {
    // Writes the error directly, without the check in fail(), as reading stops at the first
    // failure.
    if (!cJSON_IsObject(element)) {
        error = place + " must be an object";
        return std::nullopt;
    }
    return Fields(element, place, error);
}

// The && chain stops at the first bad field, so the fields after it keep their defaults.
bool readBone(const Fields& f, BoneData& bone) {
    return f.name(bone.name) && f.string("parent", bone.parent) && f.integer("z", bone.z, Fields::ANY) &&
           f.number("x", bone.position.x) && f.number("y", bone.position.y) &&
           f.number("skewX", bone.skewX) && f.number("skewY", bone.skewY) &&
           f.number("scaleX", bone.scaleX) && f.number("scaleY", bone.scaleY) &&
           f.string("display", bone.display);
}

// Any whole number is accepted as a tween code here; ArmatureDataManager logs the unknown ones
// when the animation is registered. A display of -1 is allowed because it hides the bone.
bool readFrame(const Fields& f, FrameData& frame) {
    BonePose& p = frame.pose;
    return f.integer("frame", frame.frameIndex, 0, true) && f.integer("tween", frame.tween, Fields::ANY) &&
           f.number("x", p.x) && f.number("y", p.y) && f.number("skewX", p.skewX) &&
           f.number("skewY", p.skewY) && f.number("scaleX", p.scaleX) && f.number("scaleY", p.scaleY) &&
           f.byte("alpha", p.alpha) && f.integer("display", p.displayIndex, -1);
}

// The frameCount minimum of 1 gives each pass a length to play through, and durationTo cannot be
// negative, so a file cannot supply the MOVEMENT_DEFAULT value of play().
bool readMovement(const Fields& f, MovementData& movement, std::string& error) {
    if (!f.name(movement.name) || !f.integer("frameCount", movement.frameCount, 1, true) ||
        !f.number("speed", movement.speed) || !f.integer("durationTo", movement.durationTo, 0) ||
        !f.boolean("loop", movement.loop)) {
        return false;
    }
    return f.array("bones", [&](const cJSON* element, const std::string& place) {
        const auto bf = objectAt(element, place, error);
        // The reference stays valid while the frames are read, because the inner callback appends
        // to track.frames and not to movement.bones. Appending to movement.bones in there could
        // reallocate it and leave track dangling.
        MovementBoneData& track = movement.bones.emplace_back();
        if (!bf || !bf->name(track.bone))
            return false;
        return bf->array("frames", [&](const cJSON* frameElement, const std::string& framePlace) {
            const auto ff = objectAt(frameElement, framePlace, error);
            // The && matters here: ff is dereferenced, and a frame appended, only when the element
            // is an object.
            return ff && readFrame(*ff, track.frames.emplace_back());
        });
    });
}

// Reads the sections in a fixed order, so with errors in both "armatures" and "textures" the one
// in "armatures" is reported.
bool readContents(const Fields& root, ArmatureFileContents& contents, std::string& error) {
    return root.array("armatures", [&](const cJSON* element, const std::string& place) {
        const auto f = objectAt(element, place, error);
        ArmatureData& armature = contents.armatures.emplace_back();
        if (!f || !f->name(armature.name))
            return false;
        return f->array("bones", [&](const cJSON* boneElement, const std::string& bonePlace) {
            const auto bf = objectAt(boneElement, bonePlace, error);
            return bf && readBone(*bf, armature.bones.emplace_back());
        });
    }) && root.array("animations", [&](const cJSON* element, const std::string& place) {
        const auto f = objectAt(element, place, error);
        AnimationData& animation = contents.animations.emplace_back();
        if (!f || !f->name(animation.name))
            return false;
        return f->array("movements", [&](const cJSON* movementElement, const std::string& mPlace) {
            const auto mf = objectAt(movementElement, mPlace, error);
            return mf && readMovement(*mf, animation.movements.emplace_back(), error);
        });
    }) && root.array("textures", [&](const cJSON* element, const std::string& place) {
        const auto f = objectAt(element, place, error);
        TextureData& texture = contents.textures.emplace_back();
        return f && f->name(texture.name) && f->number("width", texture.width) &&
               f->number("height", texture.height) && f->number("anchorX", texture.anchor.x) &&
               f->number("anchorY", texture.anchor.y);
    }) && root.array("spriteSheets", [&](const cJSON* element, const std::string& place) {
        // Sheets are plain strings, not objects, so they are checked here without a Fields reader.
        if (!cJSON_IsString(element) || element->valuestring[0] == '\0') {
            error = place + " must be a file name";
            return false;
        }
        contents.spriteSheets.emplace_back(element->valuestring);
        return true;
    });
}

}  // namespace

std::optional<ArmatureFileContents> ArmatureFileReader::parse(const std::string& text, std::string& error) {
    // Needed because fail() writes only into an empty string; text left from an earlier call would
    // hide the new reason.
    error.clear();
    const JsonDocument root = parseJsonObject(text, error);
    if (!root)
        return std::nullopt;
    ArmatureFileContents contents;
    // The empty place keeps top-level messages short, as in "armatures must be an array".
    if (!readContents(Fields(root.get(), "", error), contents, error))
        return std::nullopt;
    return contents;
}

}  // namespace eng
