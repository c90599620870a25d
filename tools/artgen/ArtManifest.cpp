/*
 * Turns manifest text into flat lists of fully resolved pictures. parse checks the outer structure
 * and hands each list to readEntries, which unfolds nested groups and number ranges and calls
 * readSpec once per resulting picture. Settings are inherited through a stack of JSON objects,
 * outermost defaults first and the entry itself last. A malformed entry is thrown as an error
 * naming its place and caught in parse, so the first mistake ends the reading and no partial
 * manifest gets out. The scopes point into the parsed JSON, which must outlive them; the results
 * hold copies.
 */
#include "artgen/ArtManifest.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "engine/base/JsonDocument.h"

namespace artgen {
namespace {

// Thrown by fail and caught in parse; exceptions of other types pass through.
struct ManifestError {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ManifestError{where + ": " + what};
}

// Fields are looked up in the entry first, then in the defaults of the groups around it.
using Scopes = std::vector<const cJSON*>;

// Walks from the innermost scope outwards, so an entry's "star" beats a group's "circle". A field
// that is present but null still counts as found and hides the outer one.
const cJSON* lookup(const Scopes& scopes, const char* field) {
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        if (const cJSON* item = cJSON_GetObjectItemCaseSensitive(*it, field))
            return item;
    return nullptr;
}

// Gives -1 for a character that is no hex digit. The cast to unsigned char is needed because
// tolower is undefined for other negative values.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "#rrggbb" or "#rrggbbaa".
Rgba parseColor(const cJSON* item, const std::string& where, const char* field) {
    // A missing field or a value that is no string becomes empty text and fails the length test,
    // so callers with a default check for a missing field first.
    const std::string text = cJSON_IsString(item) ? item->valuestring : "";
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        fail(where, std::string(field) + " is not #rrggbb or #rrggbbaa");
    uint8_t channels[4] = {0, 0, 0, 255};
    // Steps over the digit pairs behind the '#', with i / 2 as the channel. "#ff8000" gives 255, 8
    // * 16 + 0 = 128 and 0; alpha keeps its preset 255 unless there is a fourth pair.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            fail(where, std::string(field) + " has a bad hex digit");
        channels[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// Moves the colour of `a` by the share `t` towards `b` and keeps the alpha of `a`. The added half
// rounds to nearest: 128 towards 0 at 0.45 is 70.4 + 0.5, stored as 70.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    auto channel = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t + 0.5f); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), a.a};
}

template <class Enum, size_t N>
Enum parseName(const cJSON* item, const std::pair<const char*, Enum> (&names)[N], Enum fallback,
               const std::string& where, const char* field) {
    // Just a missing field takes the fallback; a misspelt name fails, so a typo does not quietly
    // become the default.
    if (!item)
        return fallback;
    if (cJSON_IsString(item))
        for (const auto& [name, value] : names)
            if (std::string(name) == item->valuestring)
                return value;
    fail(where, std::string("unknown ") + field);
}

constexpr std::pair<const char*, Shape> kShapes[] = {
    {"rect", Shape::Rect},       {"rounded", Shape::Rounded}, {"circle", Shape::Circle},
    {"ring", Shape::Ring},       {"bubble", Shape::Bubble},   {"star", Shape::Star},
    {"diamond", Shape::Diamond}, {"arrow", Shape::Arrow},     {"cannon", Shape::Cannon},
    {"glyphs", Shape::Glyphs},
};
constexpr std::pair<const char*, Pattern> kPatterns[] = {{"none", Pattern::None},
                                                         {"stripes", Pattern::Stripes},
                                                         {"dots", Pattern::Dots},
                                                         {"checker", Pattern::Checker}};

// `pattern` with its one "%d" or "%0Nd" replaced by `n`.
std::string formatNumber(const std::string& pattern, int n, const std::string& where) {
    const size_t percent = pattern.find('%');
    // A second % is refused wherever it stands, so "%%" cannot stand for a plain percent sign.
    if (percent == std::string::npos || pattern.find('%', percent + 1) != std::string::npos)
        fail(where, "a ranged name needs exactly one %d or %0Nd");
    // For "star_%02d.png" and 7, percent is 5, the width reads as 2 and end stops at the d at 8,
    // giving "star_" + "07" + ".png".
    size_t end = percent + 1;
    int width = 0;
    if (end < pattern.size() && pattern[end] == '0') {
        ++end;
        while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end])))
            width = width * 10 + (pattern[end++] - '0');
    }
    // A width is read only behind a leading 0, so "%3d" ends up here as well.
    if (end >= pattern.size() || pattern[end] != 'd' || width > 9)
        fail(where, "a ranged name needs exactly one %d or %0Nd");
    std::string number = std::to_string(n);
    // Pads but never cuts: 1000 with "%03d" stays 1000.
    if (static_cast<int>(number.size()) < width)
        number.insert(0, static_cast<size_t>(width) - number.size(), '0');
    return pattern.substr(0, percent) + number + pattern.substr(end + 1);
}

// "new/bucket.png" gives "bucket". The folder is cut first so that a dot in a folder name is not
// taken for the ending, and a leading dot stays part of the name.
std::string baseName(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// "{name}" becomes the base name, "{n}" the range number.
std::string substitute(std::string text, const std::string& name, const std::string& number) {
    // The search resumes behind the inserted value, so a base name holding "{name}" cannot loop
    // forever. The name goes in before the number, so a "{n}" it brings along is replaced too.
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"{name}", baseName(name)}, {"{n}", number}})
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

// {"points": [[x, y], ...] (at least two), "width": pixels above 0, "color": "#rrggbb[aa]"}.
Polyline readLine(const cJSON* line, const std::string& where) {
    // The cJSON getters return null for a null parent, so the fields can be fetched before the
    // type checks. They come from the line object alone: a line is inherited whole or not at all.
    const cJSON* points = cJSON_GetObjectItemCaseSensitive(line, "points");
    const cJSON* width = cJSON_GetObjectItemCaseSensitive(line, "width");
    if (!cJSON_IsObject(line) || !cJSON_IsArray(points) || cJSON_GetArraySize(points) < 2)
        fail(where, "line needs at least two points");
    if (!cJSON_IsNumber(width) || !(width->valuedouble > 0) || width->valuedouble > 8192)
        fail(where, "line width must be above 0");
    Polyline polyline;
    polyline.width = static_cast<float>(width->valuedouble);
    polyline.color = parseColor(cJSON_GetObjectItemCaseSensitive(line, "color"), where, "line color");
    const cJSON* point = nullptr;
    cJSON_ArrayForEach(point, points) {
        const cJSON* x = cJSON_GetArrayItem(point, 0);
        const cJSON* y = cJSON_GetArrayItem(point, 1);
        // cJSON_GetArrayItem also walks the members of an object, so the array test is what
        // refuses {"x": 1, "y": 2}.
        if (!cJSON_IsArray(point) || cJSON_GetArraySize(point) != 2 || !cJSON_IsNumber(x) ||
            !cJSON_IsNumber(y))
            fail(where, "line points must be [x, y]");
        polyline.points.emplace_back(static_cast<float>(x->valuedouble), static_cast<float>(y->valuedouble));
    }
    return polyline;
}

// Resolves one picture from its scopes. `name` is already expanded and doubles as the place in
// messages. `number` is the range number without padding, or empty for an entry without a range,
// where "{n}" then vanishes from the text.
ArtEntry readSpec(const Scopes& scopes, const std::string& name, const std::string& number) {
    const std::string& where = name;
    ArtEntry spec;
    spec.name = name;
    const cJSON* size = lookup(scopes, "size");
    if (!cJSON_IsArray(size) || cJSON_GetArraySize(size) != 2)
        fail(where, "size must be [width, height]");
    int dims[2];
    for (int i = 0; i < 2; ++i) {
        const cJSON* value = cJSON_GetArrayItem(size, i);
        // The limits are tested before the cast, since converting a double that does not fit an
        // int is undefined. 64.5 fails the last test because its cast is 64.
        if (!cJSON_IsNumber(value) || value->valuedouble < 1 || value->valuedouble > 8192 ||
            value->valuedouble != static_cast<int>(value->valuedouble))
            fail(where, "size values must be whole numbers from 1 to 8192");
        dims[i] = value->valueint;
    }
    spec.width = dims[0];
    spec.height = dims[1];
    spec.shape = parseName(lookup(scopes, "shape"), kShapes, Shape::Rect, where, "shape");
    spec.pattern = parseName(lookup(scopes, "pattern"), kPatterns, Pattern::None, where, "pattern");

    // The fill has to be settled first, as the edge and accent defaults are derived from it: the
    // default grey 128 gets an edge of 70 and an accent of 198.
    const cJSON* fill = lookup(scopes, "fill");
    spec.fill = fill ? parseColor(fill, where, "fill") : Rgba{128, 128, 128, 255};
    const cJSON* edge = lookup(scopes, "edge");
    spec.edge = edge ? parseColor(edge, where, "edge") : mix(spec.fill, Rgba{0, 0, 0, 255}, 0.45f);
    const cJSON* accent = lookup(scopes, "accent");
    spec.accent =
        accent ? parseColor(accent, where, "accent") : mix(spec.fill, Rgba{255, 255, 255, 255}, 0.55f);
    const cJSON* textColor = lookup(scopes, "textColor");
    // Brightness from 0 to 255, the weights adding up to 1000. Yellow #ffff00 gives 255 * 886 /
    // 1000 = 225 and takes dark text; the default grey gives 128 and takes white.
    const int luminance = (spec.fill.r * 299 + spec.fill.g * 587 + spec.fill.b * 114) / 1000;
    spec.textColor = textColor ? parseColor(textColor, where, "textColor")
                               : (luminance > 150 ? Rgba{32, 32, 32, 255} : Rgba{255, 255, 255, 255});

    // For shapes other than glyphs an empty string is allowed, which lets an entry switch off a
    // text inherited from its group.
    if (const cJSON* text = lookup(scopes, "text")) {
        if (!cJSON_IsString(text))
            fail(where, "text must be a string");
        spec.text = substitute(text->valuestring, name, number);
    }
    // Glyphs have no body of their own, so without a text there would be nothing to paint but a
    // line.
    if (spec.shape == Shape::Glyphs && spec.text.empty())
        fail(where, "glyphs need a text");
    if (const cJSON* line = lookup(scopes, "line"))
        spec.line = readLine(line, where);
    return spec;
}

// Reads `list` (entries or groups of them) into `out`. A group is {"defaults": {...}, "<listKey>": [...]}.
void readEntries(const cJSON* list, Scopes scopes, const char* listKey, std::vector<ArtEntry>& out) {
    const cJSON* entry = nullptr;
    // A missing list is null, and the loop then does nothing, so a manifest may leave out its
    // images.
    cJSON_ArrayForEach(entry, list) {
        if (!cJSON_IsObject(entry))
            fail(listKey, "entries must be objects");
        // The list key inside an entry is what marks it as a group; a name or range beside it is
        // not read.
        if (const cJSON* inner = cJSON_GetObjectItemCaseSensitive(entry, listKey)) {
            const cJSON* defaults = cJSON_GetObjectItemCaseSensitive(entry, "defaults");
            if (!cJSON_IsArray(inner) || (defaults && !cJSON_IsObject(defaults)))
                fail(listKey, "a group needs an object \"defaults\" and an array of entries");
            // A copy, so these defaults end with the group. Pushed behind the outer ones, they win
            // over them.
            Scopes inside = scopes;
            if (defaults)
                inside.push_back(defaults);
            readEntries(inner, inside, listKey, out);
            continue;
        }
        // Name and range are taken from the entry itself, not through lookup, so defaults cannot
        // supply them.
        const cJSON* name = cJSON_GetObjectItemCaseSensitive(entry, "name");
        if (!cJSON_IsString(name) || name->valuestring[0] == '\0')
            fail(listKey, "an entry has no name");
        Scopes own = scopes;
        own.push_back(entry);
        const cJSON* range = cJSON_GetObjectItemCaseSensitive(entry, "range");
        if (!range) {
            out.push_back(readSpec(own, name->valuestring, ""));
            continue;
        }
        const cJSON* first = cJSON_GetArrayItem(range, 0);
        const cJSON* last = cJSON_GetArrayItem(range, 1);
        // The order of the tests matters: types before valueint is read through the pointers, and
        // signs before the subtraction, which then cannot overflow. A range yields at most 1000
        // entries; [3, 3] yields one.
        if (!cJSON_IsArray(range) || cJSON_GetArraySize(range) != 2 || !cJSON_IsNumber(first) ||
            !cJSON_IsNumber(last) || first->valueint < 0 || last->valueint < first->valueint ||
            last->valueint - first->valueint > 999)
            fail(name->valuestring, "range must be [first, last] with 0 <= first <= last");
        // The padded number goes into the name and the plain one into the text: at 7, "b_%02d.png"
        // becomes "b_07.png" while "{n}" becomes "7".
        for (int n = first->valueint; n <= last->valueint; ++n)
            out.push_back(
                readSpec(own, formatNumber(name->valuestring, n, name->valuestring), std::to_string(n)));
    }
}

// Runs on the expanded list, so a range that produces the name of a single entry is caught as
// well.
void requireUniqueNames(const std::vector<ArtEntry>& specs, const std::string& where) {
    std::set<std::string> seen;
    for (const ArtEntry& spec : specs)
        if (!seen.insert(spec.name).second)
            fail(where, "\"" + spec.name + "\" is listed twice");
}

// "ui/icons.plist" gives "icons.png".
std::string defaultSheetImage(const std::string& sheetName) {
    const size_t slash = sheetName.find_last_of('/');
    const std::string file = slash == std::string::npos ? sheetName : sheetName.substr(slash + 1);
    return baseName(file) + ".png";
}

}  // namespace

std::optional<ArtManifest> ArtManifest::parse(const std::string& json, std::string& error) {
    const eng::JsonDocument root = eng::parseJson(json);
    // cJSON_IsObject is false for null too, so a missing document and one of another type get the
    // same message.
    if (!cJSON_IsObject(root.get())) {
        error = "the manifest is not a JSON object";
        return std::nullopt;
    }
    try {
        ArtManifest manifest;
        const cJSON* images = cJSON_GetObjectItemCaseSensitive(root.get(), "images");
        if (images && !cJSON_IsArray(images))
            fail("images", "must be an array");
        readEntries(images, {}, "images", manifest.images);
        requireUniqueNames(manifest.images, "images");

        const cJSON* sheets = cJSON_GetObjectItemCaseSensitive(root.get(), "sheets");
        if (sheets && !cJSON_IsArray(sheets))
            fail("sheets", "must be an array");
        const cJSON* entry = nullptr;
        cJSON_ArrayForEach(entry, sheets) {
            const cJSON* name = cJSON_GetObjectItemCaseSensitive(entry, "name");
            if (!cJSON_IsString(name) || name->valuestring[0] == '\0')
                fail("sheets", "a sheet has no name");
            SheetEntry sheet;
            sheet.name = name->valuestring;
            const cJSON* image = cJSON_GetObjectItemCaseSensitive(entry, "image");
            // A slash is refused because the generator joins this name to the sheet's folder.
            if (image &&
                (!cJSON_IsString(image) || std::string(image->valuestring).find('/') != std::string::npos))
                fail(sheet.name, "image must be a file name in the sheet's folder");
            sheet.image = image ? image->valuestring : defaultSheetImage(sheet.name);
            const cJSON* frames = cJSON_GetObjectItemCaseSensitive(entry, "frames");
            const cJSON* defaults = cJSON_GetObjectItemCaseSensitive(entry, "defaults");
            if (!cJSON_IsArray(frames) || cJSON_GetArraySize(frames) == 0)
                fail(sheet.name, "frames must be a non-empty array");
            if (defaults && !cJSON_IsObject(defaults))
                fail(sheet.name, "defaults must be an object");
            // The sheet's defaults form the outermost scope; groups among the frames can add their
            // own on top.
            readEntries(frames, defaults ? Scopes{defaults} : Scopes{}, "frames", sheet.frames);
            requireUniqueNames(sheet.frames, sheet.name);
            manifest.sheets.push_back(std::move(sheet));
        }
        return manifest;
    } catch (const ManifestError& e) {
        // `error` is written on the failure paths alone and keeps its old value after a success.
        error = e.message;
        return std::nullopt;
    }
}

}  // namespace artgen
