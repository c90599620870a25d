// artgen MANIFEST OUTDIR [--keep DIR] [--font TTF]
// Draws the placeholder art a manifest lists into OUTDIR; see ArtGenerator.
#include <fstream>
#include <iterator>
#include <string>

#include "artgen/ArtGenerator.h"
#include "artgen/ArtLog.h"
#include "artgen/ArtManifest.h"

namespace {

struct Arguments {
    std::string manifest, outDir, keepDir;
    std::string font = artgen::ArtGenerator::kDefaultFont;
};

// Options may stand anywhere; the other words fill the manifest, then the output directory, and a
// third one fails. An option given last, without its value, counts as such a word.
bool parseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep" && i + 1 < argc)
            args.keepDir = argv[++i];
        else if (arg == "--font" && i + 1 < argc)
            args.font = argv[++i];
        else if (args.manifest.empty())
            args.manifest = arg;
        else if (args.outDir.empty())
            args.outDir = arg;
        else
            return false;
    }
    return !args.manifest.empty() && !args.outDir.empty();
}

}  // namespace

// Returns 2 for a bad command line, 1 when the manifest does not parse or generate() reports
// failure, and 0 otherwise.
int main(int argc, char** argv) {
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        ARTGEN_LOGE("usage: artgen MANIFEST OUTDIR [--keep DIR] [--font TTF]");
        return 2;
    }
    std::ifstream in(args.manifest, std::ios::binary);
    // A file that cannot be opened reads as empty text and goes to parse() like any other. The
    // extra parentheses keep this line from declaring a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto manifest = artgen::ArtManifest::parse(text, error);
    if (!manifest) {
        ARTGEN_LOGE("%s: %s", args.manifest.c_str(), error.c_str());
        return 1;
    }
    artgen::ArtGenerator generator(args.font);
    const bool ok = generator.generate(*manifest, args.outDir, args.keepDir);
    ARTGEN_LOGI("%d files written to %s", generator.writtenFiles(), args.outDir.c_str());
    return ok ? 0 : 1;
}
