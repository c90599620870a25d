#pragma once

#include <optional>
#include <string>

#include "engine/particles/ParticleConfig.h"

namespace eng {

// Reads a particle description: a JSON object whose keys are ParticleConfig's fields (the format
// is described in docs/ASSETS.md). "totalParticles" is required; every other key is optional and
// keeps its ParticleConfig default, except a missing "emissionRate", which becomes
// totalParticles / life. Unknown keys are ignored. A number beyond what a float holds is logged and
// its field keeps the default. Stateless; any thread (the log line goes to the log's sink).
class ParticleFileReader {
public:
    // The parameters, or nullopt with the reason in `error` when the text is not such an object
    // or a known key holds the wrong kind of value.
    static std::optional<ParticleConfig> parse(const std::string& text, std::string& error);
};

}  // namespace eng
