/*
 * Splits the command line into options and positional arguments, then runs the one command whose
 * exact set of arguments was given. Dumping decodes a file's bytes and prints them as JSON;
 * building and generating each obtain a list of levels and end in the same step, which encodes the
 * set and writes it out. Encoding finishes in memory before the output is opened, so a set that is
 * refused leaves an existing output file as it was. Helpers that fail print their own message on
 * the error stream, and their callers only turn that into an exit status.
 */
#include "levelset/LevelSetTool.h"

#include <xxhash.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "board/LevelSetReader.h"
#include "levelset/LevelGenerator.h"
#include "levelset/LevelSetJson.h"
#include "levelset/LevelSetWriter.h"

namespace levelset {
namespace {

constexpr const char* kUsage =
    "usage: levelset dump FILE\n"
    "       levelset build SPEC.json -o FILE\n"
    "       levelset generate --levels N --seed S --tag TAG -o FILE\n";

// The whole of the regular file `path`; nothing, with a message on `err`, otherwise. Anything but a
// regular file is refused unopened: reading a folder throws, and opening a FIFO may wait for ever.
std::optional<std::string> readInput(const std::string& path, std::ostream& err) {
    // With an error_code, status() reports a failure through the returned type instead of
    // throwing. A missing path is let through on purpose: the open below then fails and gives the
    // "cannot read" message, which fits better than "not a regular file".
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
        err << "levelset: " << path << " is not a regular file\n";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // is_open() tells a failed open from an empty file, which is accepted here and gives an empty
    // string.
    if (!in.is_open() || in.bad()) {
        err << "levelset: cannot read " << path << '\n';
        return std::nullopt;
    }
    return bytes;
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a disk that fills up only at that point still
    // marks the stream as failed before its state is tested.
    out.close();
    return static_cast<bool>(out);
}

int writeSet(const std::string& tag, const std::vector<level_class>& levels, const std::string& output,
             std::ostream& err) {
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = LevelSetWriter::write(tag, levels, error);
    if (!bytes) {
        err << "levelset: " << error << '\n';
        return 1;
    }
    if (!writeWholeFile(output, *bytes)) {
        err << "levelset: cannot write " << output << '\n';
        return 1;
    }
    return 0;
}

// A whole decimal number in [min, max].
std::optional<unsigned long long> parseNumber(const std::string& text, unsigned long long min,
                                              unsigned long long max) {
    // strtoull alone would skip leading blanks and take a sign, turning "-1" into the largest
    // value, so anything but digits is refused first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // strtoull leaves errno alone on success, so an old ERANGE must be cleared. On overflow it
    // returns the largest value, and only errno then tells 18446744073709551616 from the valid
    // 18446744073709551615.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < min || value > max)
        return std::nullopt;
    return value;
}

}  // namespace

int LevelSetTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? "" : args[0];
    std::vector<std::string> positional;
    std::string output, levels, seed, tag;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Points at the string the option fills. A repeated option keeps its last value, and an
        // unknown one such as "-x" counts as a positional argument.
        std::string* option = arg == "-o"         ? &output
                              : arg == "--levels" ? &levels
                              : arg == "--seed"   ? &seed
                              : arg == "--tag"    ? &tag
                                                  : nullptr;
        if (option) {
            // The next argument is taken as the value whatever it looks like: "-o --seed" names an
            // output file "--seed".
            if (i + 1 >= args.size()) {
                err << "levelset: " << arg << " needs a value\n" << kUsage;
                return 2;
            }
            *option = args[++i];
        } else {
            positional.push_back(arg);
        }
    }
    // Options that belong to another command are refused, not ignored: "dump a -o b" falls through
    // to the usage text. An option given an empty value counts as absent.
    if (command == "dump" && positional.size() == 1 && output.empty() && levels.empty() && seed.empty() &&
        tag.empty())
        return dump(positional[0], out, err);
    if (command == "build" && positional.size() == 1 && !output.empty() && levels.empty() && seed.empty() &&
        tag.empty())
        return build(positional[0], output, err);
    if (command == "generate" && positional.empty() && !output.empty() && !levels.empty() && !seed.empty() &&
        !tag.empty()) {
        // The upper bound is the most levels the writer can store, and it also keeps the cast to
        // int below lossless.
        const auto count = parseNumber(levels, 0, 0xFFFF);
        const auto seedValue = parseNumber(seed, 0, UINT64_MAX);
        if (!count || !seedValue) {
            err << "levelset: --levels takes 0 to 65535 and --seed a whole number from 0\n";
            return 2;
        }
        return generate(static_cast<int>(*count), *seedValue, tag, output, err);
    }
    err << kUsage;
    return 2;
}

int LevelSetTool::dump(const std::string& file, std::ostream& out, std::ostream& err) {
    const std::optional<std::string> input = readInput(file, err);
    if (!input)
        return 1;
    const std::string& bytes = *input;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const LevelSetReader::Result set = LevelSetReader::read(data, bytes.size());
    // One problem is enough to refuse the file, but the whole list is printed first, and nothing
    // goes to the output stream.
    if (!set.problems.empty()) {
        for (const std::string& problem : set.problems)
            err << "levelset: " << file << ": " << problem << '\n';
        return 1;
    }
    // The id combines the tag with a hash of the whole file as read, so it has to be computed from
    // the raw bytes and not from the decoded levels.
    const std::string setId = LevelSetReader::formatSetId(set.tag, XXH32(data, bytes.size(), 0));
    out << LevelSetJson::dump(set.tag, setId, set.levels);
    return out ? 0 : 1;
}

int LevelSetTool::build(const std::string& spec, const std::string& output, std::ostream& err) {
    const std::optional<std::string> text = readInput(spec, err);
    if (!text)
        return 1;
    std::string error;
    const std::optional<LevelSetJson::Set> set = LevelSetJson::parse(*text, error);
    if (!set) {
        err << "levelset: " << spec << ": " << error << '\n';
        return 1;
    }
    return writeSet(set->tag, set->levels, output, err);
}

int LevelSetTool::generate(int levels, unsigned long long seed, const std::string& tag,
                           const std::string& output, std::ostream& err) {
    // Checked ahead of the writer's own length test so that a bad --tag counts as a usage error,
    // status 2; a tag too long in a build spec ends in status 1. The size is in bytes, so a letter
    // of two UTF-8 bytes counts twice.
    if (tag.empty() || tag.size() > 4) {
        err << "levelset: --tag takes 1 to 4 characters\n";
        return 2;
    }
    return writeSet(tag, LevelGenerator::generate(levels, seed), output, err);
}

}  // namespace levelset
