/*
 * Turns JSON text into a ParticleConfig that starts from its defaults and is overwritten key by
 * key. Plain fields are driven by tables that pair a JSON key with a pointer to the member, so one
 * loop serves each value type; choices, the flag and the texture name are read one at a time
 * afterwards. The first value of the wrong kind ends the reading with a message, and the
 * half-filled config is then dropped. The emission rate is worked out last because it needs the
 * total and the life already read.
 */
#include "engine/particles/ParticleFileReader.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// A JSON key and the member it fills. The pointer to member lets the loop in readFields() write to
// whichever config it is given.
struct FloatField {
    const char* key;
    float ParticleConfig::*member;
};

// A further optional float needs only a row here. totalParticles is absent because it is an int,
// is required and has a range of its own.
constexpr FloatField kFloatFields[] = {
    {"duration", &ParticleConfig::duration},
    {"emissionRate", &ParticleConfig::emissionRate},
    {"life", &ParticleConfig::life},
    {"lifeVar", &ParticleConfig::lifeVar},
    {"angle", &ParticleConfig::angle},
    {"angleVar", &ParticleConfig::angleVar},
    {"startSize", &ParticleConfig::startSize},
    {"startSizeVar", &ParticleConfig::startSizeVar},
    {"endSize", &ParticleConfig::endSize},
    {"endSizeVar", &ParticleConfig::endSizeVar},
    {"startSpin", &ParticleConfig::startSpin},
    {"startSpinVar", &ParticleConfig::startSpinVar},
    {"endSpin", &ParticleConfig::endSpin},
    {"endSpinVar", &ParticleConfig::endSpinVar},
    {"speed", &ParticleConfig::speed},
    {"speedVar", &ParticleConfig::speedVar},
    {"radialAccel", &ParticleConfig::radialAccel},
    {"radialAccelVar", &ParticleConfig::radialAccelVar},
    {"tangentialAccel", &ParticleConfig::tangentialAccel},
    {"tangentialAccelVar", &ParticleConfig::tangentialAccelVar},
    {"startRadius", &ParticleConfig::startRadius},
    {"startRadiusVar", &ParticleConfig::startRadiusVar},
    {"endRadius", &ParticleConfig::endRadius},
    {"endRadiusVar", &ParticleConfig::endRadiusVar},
    {"rotatePerSecond", &ParticleConfig::rotatePerSecond},
    {"rotatePerSecondVar", &ParticleConfig::rotatePerSecondVar},
};

struct VecField {
    const char* key;
    Vec2 ParticleConfig::*member;
};

constexpr VecField kVecFields[] = {
    {"sourcePosition", &ParticleConfig::sourcePosition},
    {"sourcePositionVar", &ParticleConfig::sourcePositionVar},
    {"gravity", &ParticleConfig::gravity},
};

struct ColorField {
    const char* key;
    Color4F ParticleConfig::*member;
};

constexpr ColorField kColorFields[] = {
    {"startColor", &ParticleConfig::startColor},
    {"startColorVar", &ParticleConfig::startColorVar},
    {"endColor", &ParticleConfig::endColor},
    {"endColorVar", &ParticleConfig::endColorVar},
};

// Whether a float holds `value` as a finite number (JSON allows any magnitude).
bool fitsFloat(double value) {
    // The test comes before each cast because converting a double outside float's range is
    // undefined. For example 1e39 is finite but above the largest float, about 3.4e38, so it is
    // refused.
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

// A number too large for a float is no reason to drop the whole effect: the field keeps its default.
void keepDefault(const char* key) {
    ENG_LOGW("particles", "\"%s\" holds a number beyond a float; its default is kept", key);
}

// Reads `count` numbers from an array of exactly that length: false when it is not such an array;
// true with `fits` false when a number is beyond a float (`out` is then partly written).
bool readNumbers(const cJSON* array, float* out, int count, bool& fits) {
    // The length must match exactly: [1, 2, 3] is refused for a point rather than cut to two
    // numbers.
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != count)
        return false;
    fits = true;
    for (int i = 0; i < count; ++i) {
        const cJSON* item = cJSON_GetArrayItem(array, i);
        if (!cJSON_IsNumber(item))
            return false;
        // Reading stops at the first number that does not fit, so later items go unchecked: [1e39,
        // "x"] counts as an array that does not fit, while ["x", 1e39] is the wrong kind of value.
        if (!fitsFloat(item->valuedouble)) {
            fits = false;
            return true;
        }
        out[i] = static_cast<float>(item->valuedouble);
    }
    return true;
}

// A string field that must be one of `names`; stores the matching entry of `values`.
template <class T, size_t N>
bool readChoice(const cJSON* item, const char* const (&names)[N], const T (&values)[N], T& out) {
    // Names and values pair up by index, and sharing N makes lists of different lengths a compile
    // error. On failure the output keeps its old value.
    if (!cJSON_IsString(item))
        return false;
    for (size_t i = 0; i < N; ++i) {
        // Building a std::string makes this compare characters, not pointers. Case counts, so
        // "Gravity" does not match "gravity".
        if (std::string(item->valuestring) == names[i]) {
            out = values[i];
            return true;
        }
    }
    return false;
}

// Returns false in every case so that a caller can set the message and leave in one statement. For
// the key life and the text a number, the message is: "life" must be a number.
bool fail(std::string& error, const std::string& key, const char* expected) {
    error = "\"" + key + "\" must be " + expected;
    return false;
}

// On false the config may already hold some of the file's values, so the caller must not use it.
bool readFields(const cJSON* root, ParticleConfig& config, std::string& error) {
    const cJSON* total = cJSON_GetObjectItemCaseSensitive(root, "totalParticles");
    // The type test must come first: it is false for a missing key, which keeps the null pointer
    // from being read. The range is checked before the cast to int, and the floor comparison
    // refuses fractions such as 2.5.
    if (!cJSON_IsNumber(total) || total->valuedouble < 1 || total->valuedouble > 1e6 ||
        total->valuedouble != std::floor(total->valuedouble)) {
        return fail(error, "totalParticles", "a whole number from 1 to 1000000");
    }
    config.totalParticles = static_cast<int>(total->valuedouble);

    // A missing key is skipped and keeps its default. A key written with the value null is not
    // missing: it is an item of another type and fails the parse.
    for (const FloatField& field : kFloatFields) {
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, field.key);
        if (!item)
            continue;
        if (!cJSON_IsNumber(item))
            return fail(error, field.key, "a number");
        if (!fitsFloat(item->valuedouble)) {
            keepDefault(field.key);
            continue;
        }
        config.*field.member = static_cast<float>(item->valuedouble);
    }
    for (const VecField& field : kVecFields) {
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, field.key);
        if (!item)
            continue;
        float xy[2];
        bool fits = true;
        // When a number does not fit, xy may be partly unset, so it is read only if fits stayed
        // true. The field then keeps both default coordinates, never a mix of old and new.
        if (!readNumbers(item, xy, 2, fits))
            return fail(error, field.key, "[x, y]");
        if (fits) {
            config.*field.member = Vec2(xy[0], xy[1]);
        } else {
            keepDefault(field.key);
        }
    }
    for (const ColorField& field : kColorFields) {
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, field.key);
        if (!item)
            continue;
        float rgba[4];
        bool fits = true;
        if (!readNumbers(item, rgba, 4, fits))
            return fail(error, field.key, "[r, g, b, a]");
        // All four channels are taken or none, for the same reason as with the points above.
        // Channels outside 0..1 are accepted here and clamped when a particle is emitted.
        if (fits) {
            config.*field.member = Color4F{rgba[0], rgba[1], rgba[2], rgba[3]};
        } else {
            keepDefault(field.key);
        }
    }

    if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, "emitterMode")) {
        static constexpr const char* kNames[] = {"gravity", "radius"};
        static constexpr ParticleConfig::EmitterMode kValues[] = {ParticleConfig::EmitterMode::Gravity,
                                                                  ParticleConfig::EmitterMode::Radius};
        // The choice is written straight into the config, which is fine because a mismatch fails
        // the whole parse.
        if (!readChoice(item, kNames, kValues, config.emitterMode))
            return fail(error, "emitterMode", "\"gravity\" or \"radius\"");
    }
    if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, "positionType")) {
        static constexpr const char* kNames[] = {"free", "grouped"};
        static constexpr ParticleConfig::PositionType kValues[] = {ParticleConfig::PositionType::Free,
                                                                   ParticleConfig::PositionType::Grouped};
        if (!readChoice(item, kNames, kValues, config.positionType))
            return fail(error, "positionType", "\"free\" or \"grouped\"");
    }
    if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, "blend")) {
        static constexpr const char* kNames[] = {"alpha", "premultiplied", "additive"};
        static const BlendFunc kValues[] = {BlendFunc::ALPHA_NON_PREMULTIPLIED,
                                            BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ADDITIVE};
        if (!readChoice(item, kNames, kValues, config.blend))
            return fail(error, "blend", "\"alpha\", \"premultiplied\" or \"additive\"");
    }
    if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, "opacityModifyRGB")) {
        if (!cJSON_IsBool(item))
            return fail(error, "opacityModifyRGB", "true or false");
        config.opacityModifyRGB = cJSON_IsTrue(item);
    }
    if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, "texture")) {
        if (!cJSON_IsString(item))
            return fail(error, "texture", "a file name");
        // Assigning to a std::string copies the characters, so the config does not depend on the
        // JSON tree.
        config.textureFile = item->valuestring;
    }

    // Asks whether the key is present, not what it holds: an explicit 0 stays 0, and a number too
    // large for a float leaves the default 0. With the key missing, 200 particles of life 4 give
    // 50 per second, enough to keep about 200 alive. A life of 0 or less gives rate 0 instead of a
    // division by zero.
    if (!cJSON_GetObjectItemCaseSensitive(root, "emissionRate")) {
        config.emissionRate =
            config.life > 0.f ? static_cast<float>(config.totalParticles) / config.life : 0.f;
    }
    return true;
}

}  // namespace

std::optional<ParticleConfig> ParticleFileReader::parse(const std::string& text, std::string& error) {
    const JsonDocument root = parseJsonObject(text, error);
    if (!root)
        return std::nullopt;
    // Built afresh for each call, so values from an earlier description cannot leak into this one.
    ParticleConfig config;
    if (!readFields(root.get(), config, error))
        return std::nullopt;
    return config;
}

}  // namespace eng
