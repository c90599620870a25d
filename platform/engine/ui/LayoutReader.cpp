/*
 * Turns JSON text into a widget tree by recursive descent. load finds and reads the file,
 * loadFromString parses it and hands the root object to a Builder, whose build creates one widget,
 * fills it in fixed steps and recurses into the children. Optional properties go through typed
 * readers that give an empty optional for an absent or unusable field, which leaves the widget's
 * own default in place. Position is set apart from the rest, by the code that has just placed the
 * widget: applyChildren after addChild, loadFromString for the root.
 */
#include "engine/ui/LayoutReader.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace eng::ui {
namespace {

// Reads one layout's objects, logging every field it has to ignore under the layout's name.
class Builder {
public:
    explicit Builder(const std::string& source) : source_(source) {}

    // Gives null for a widget that has to be skipped; its whole subtree goes with it, as children
    // are read only after the widget exists. depth is 1 for the root and grows by one per level.
    Widget* build(const cJSON* object, int depth) {
        if (!cJSON_IsObject(object)) {
            warn("a widget is not an object; skipped");
            return nullptr;
        }
        const std::optional<std::string> kind = string(object, "kind");
        if (!kind) {
            warn("a widget has no \"kind\"; skipped");
            return nullptr;
        }
        // With kMaxDepth at 32, a widget at depth 33 is dropped here before it is created, which
        // also bounds the recursion between build and applyChildren.
        if (depth > LayoutReader::kMaxDepth) {
            ENG_LOGW("layout", "%s: widgets nested deeper than %d levels; skipped", source_.c_str(),
                     LayoutReader::kMaxDepth);
            return nullptr;
        }
        Widget* widget = create(*kind);
        if (!widget) {
            ENG_LOGW("layout", "%s: unknown widget kind \"%s\"; skipped", source_.c_str(), kind->c_str());
            return nullptr;
        }
        // The order matters: applySize asks whether applyContent loaded an image, and
        // applyScrolling needs the panel's size, because a scroll view raises its container to at
        // least its own size. Children come last, so percent positions meet a parent that already
        // has its size.
        applyContent(widget, object);
        applySize(widget, object);
        applyScrolling(widget, object);
        applyCommon(widget, object);
        applyChildren(widget, object, depth);
        return widget;
    }

    // Position last, once the widget has its parent: percents resolve against the parent's size.
    void applyPosition(Widget* widget, const cJSON* object) {
        // A usable positionPercent wins over position; a malformed one is logged and position is
        // tried instead.
        if (const auto percent = vec2(object, "positionPercent")) {
            widget->setPositionPercent(*percent);
        } else if (const auto position = vec2(object, "position")) {
            widget->setPosition(*position);
        }
    }

private:
    static Widget* create(const std::string& kind) {
        static const std::unordered_map<std::string, std::function<Widget*()>> factories = {
            {"panel", [] { return Layout::create(); }},
            {"button", [] { return Button::create(); }},
            {"text", [] { return Text::create(); }},
            {"bmtext", [] { return TextBMFont::create(); }},
            {"image", [] { return ImageView::create(); }},
            {"scrollview", [] { return ScrollView::create(); }},
            {"textfield", [] { return TextField::create(); }},
        };
        auto it = factories.find(kind);
        return it == factories.end() ? nullptr : it->second();
    }

    // Picks the fields by the widget's actual class, so a key meant for another kind, such as
    // fontSize on an image, is neither read nor logged.
    void applyContent(Widget* widget, const cJSON* object) {
        if (auto* button = dynamic_cast<Button*>(widget)) {
            button->loadTextures(string(object, "normal").value_or(""),
                                 string(object, "pressed").value_or(""),
                                 string(object, "disabled").value_or(""));
            if (auto font = string(object, "titleFont"))
                button->setTitleFontName(*font);
            if (auto size = positive(object, "titleSize"))
                button->setTitleFontSize(*size);
            if (auto color = color3(object, "titleColor"))
                button->setTitleColor(*color);
            if (auto title = string(object, "title"))
                button->setTitleText(*title);
        } else if (auto* text = dynamic_cast<Text*>(widget)) {
            if (auto font = string(object, "font"))
                text->setFontName(*font);
            if (auto size = positive(object, "fontSize"))
                text->setFontSize(*size);
            if (auto value = string(object, "text"))
                text->setString(*value);
        } else if (auto* bmtext = dynamic_cast<TextBMFont*>(widget)) {
            if (auto value = string(object, "text"))
                bmtext->setString(*value);
            if (auto fnt = string(object, "fnt"))
                bmtext->setFntFile(*fnt);
        } else if (auto* image = dynamic_cast<ImageView*>(widget)) {
            if (auto texture = string(object, "texture"))
                image->loadTexture(*texture);
        } else if (auto* field = dynamic_cast<TextField*>(widget)) {
            if (auto font = string(object, "font"))
                field->setFontName(*font);
            if (auto size = positive(object, "fontSize"))
                field->setFontSize(*size);
            if (auto placeholder = string(object, "placeholder"))
                field->setPlaceHolder(*placeholder);
            if (auto value = string(object, "text"))
                field->setString(*value);
        }
        if (auto* panel = dynamic_cast<Layout*>(widget)) {
            if (auto color = color3(object, "backgroundColor"))
                panel->setBackgroundColor(*color);
            if (auto opacity = byte(object, "backgroundOpacity"))
                panel->setBackgroundColorOpacity(*opacity);
            if (auto image = string(object, "backgroundImage"))
                panel->setBackgroundImage(*image);
        }
    }

    // Panels take "size" as given; buttons and images only without an image (the image sizes them);
    // texts are sized by their text.
    void applySize(Widget* widget, const cJSON* object) {
        const auto size = vec2(object, "size");
        if (!size)
            return;
        // One negative side drops both: [-1, 50] sets nothing, while [0, 50] is accepted.
        if (size->x < 0.f || size->y < 0.f) {
            field("size", "is negative");
            return;
        }
        // True for panels and scroll views. Buttons and images decide for themselves below, and
        // anything else that is no Layout stays false, so its size is ignored without a log line.
        bool sized = dynamic_cast<Layout*>(widget) != nullptr;
        if (auto* button = dynamic_cast<Button*>(widget))
            sized = !button->isNormalTextureLoaded();
        // loadTexture clears the name when the image is missing, so such a widget still gets the
        // size from the layout.
        if (auto* image = dynamic_cast<ImageView*>(widget))
            sized = image->getTextureName().empty();
        if (sized)
            widget->setContentSize(Size(size->x, size->y));
    }

    void applyScrolling(Widget* widget, const cJSON* object) {
        auto* scroll = dynamic_cast<ScrollView*>(widget);
        if (!scroll)
            return;
        // A side smaller than the panel is raised to the panel's: innerSize [100, 600] in a 200 by
        // 300 panel becomes 200 by 600.
        if (const auto inner = vec2(object, "innerSize"))
            scroll->setInnerContainerSize(Size(inner->x, inner->y));
        const auto direction = string(object, "direction");
        if (!direction)
            return;
        static const std::unordered_map<std::string, ScrollView::Direction> directions = {
            {"none", ScrollView::Direction::NONE},
            {"vertical", ScrollView::Direction::VERTICAL},
            {"horizontal", ScrollView::Direction::HORIZONTAL},
            {"both", ScrollView::Direction::BOTH},
        };
        auto it = directions.find(*direction);
        // An unknown word leaves the direction as it was, vertical for a new scroll view.
        if (it == directions.end()) {
            field("direction", "is not none, vertical, horizontal or both");
        } else {
            scroll->setDirection(it->second);
        }
    }

    void applyCommon(Widget* widget, const cJSON* object) {
        if (auto name = string(object, "name"))
            widget->setName(*name);
        if (auto tag = integer(object, "tag"))
            widget->setTag(*tag);
        if (auto visible = boolean(object, "visible"))
            widget->setVisible(*visible);
        if (auto anchor = vec2(object, "anchor"))
            widget->setAnchorPoint(*anchor);
        applyScale(widget, object);
        if (auto rotation = number(object, "rotation"))
            widget->setRotation(static_cast<float>(*rotation));
        if (auto opacity = byte(object, "opacity"))
            widget->setOpacity(*opacity);
        if (auto color = color3(object, "color"))
            widget->setColor(*color);
        if (auto z = integer(object, "z"))
            widget->setLocalZOrder(*z);
        if (auto touch = boolean(object, "touchEnabled"))
            widget->setTouchEnabled(*touch);
    }

    // Takes either one number for both axes or a pair [x, y]. It looks at the item itself first,
    // because a typed reader would log a wrong type when merely probing for the other form.
    void applyScale(Widget* widget, const cJSON* object) {
        const cJSON* scale = cJSON_GetObjectItemCaseSensitive(object, "scale");
        if (!scale)
            return;
        if (cJSON_IsNumber(scale) && std::isfinite(scale->valuedouble)) {
            widget->setScale(static_cast<float>(scale->valuedouble));
        } else if (auto pair = vec2(object, "scale")) {
            widget->setScale(pair->x, pair->y);
        } else if (cJSON_IsNumber(scale)) {
            field("scale", "is not a finite number");
        }
    }

    void applyChildren(Widget* widget, const cJSON* object, int depth) {
        const cJSON* children = cJSON_GetObjectItemCaseSensitive(object, "children");
        if (!children)
            return;
        if (!cJSON_IsArray(children)) {
            field("children", "is not an array");
            return;
        }
        const cJSON* child = nullptr;
        cJSON_ArrayForEach(child, children) {
            Widget* built = build(child, depth + 1);
            // A child that build refuses is passed over, and its siblings are still read.
            if (!built)
                continue;
            // The child needs its parent before applyPosition runs. On a scroll view it lands in
            // the inner container, so its percents resolve against that container and not the
            // visible panel.
            widget->addChild(built);
            applyPosition(built, child);
        }
    }

    // --- Typed fields; each logs and gives nothing when the field has another type ---------------

    std::optional<std::string> string(const cJSON* object, const char* key) {
        // An absent key is silent, but an explicit JSON null is an item of another type and is
        // logged as a wrong field. The same holds for the readers below.
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
        if (!item)
            return std::nullopt;
        if (!cJSON_IsString(item)) {
            field(key, "is not a string");
            return std::nullopt;
        }
        return std::string(item->valuestring);
    }

    std::optional<double> number(const cJSON* object, const char* key) {
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
        if (!item)
            return std::nullopt;
        // A literal such as 1e999 can parse to infinity; it is refused here, so the integer and
        // byte readers only have finite values to clamp.
        if (!cJSON_IsNumber(item) || !std::isfinite(item->valuedouble)) {
            field(key, "is not a finite number");
            return std::nullopt;
        }
        return item->valuedouble;
    }

    std::optional<float> positive(const cJSON* object, const char* key) {
        const auto value = number(object, key);
        if (!value)
            return std::nullopt;
        if (*value <= 0.0) {
            field(key, "is not above 0");
            return std::nullopt;
        }
        return static_cast<float>(*value);
    }

    std::optional<int> integer(const cJSON* object, const char* key) {
        const auto value = number(object, key);
        if (!value)
            return std::nullopt;
        if (*value < INT_MIN || *value > INT_MAX)
            problem(key, "is out of the int range; clamped");
        // The clamp comes before the cast because converting a double outside int's range is
        // undefined: 3000000000 becomes 2147483647. Fractions are cut towards zero, so 2.9 gives 2
        // and -2.9 gives -2.
        return static_cast<int>(
            std::clamp(*value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    }

    std::optional<uint8_t> byte(const cJSON* object, const char* key) {
        const auto value = number(object, key);
        if (!value)
            return std::nullopt;
        return clampByte(key, *value);
    }

    std::optional<bool> boolean(const cJSON* object, const char* key) {
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
        if (!item)
            return std::nullopt;
        if (!cJSON_IsBool(item)) {
            field(key, "is not true or false");
            return std::nullopt;
        }
        return cJSON_IsTrue(item) != 0;
    }

    std::optional<Vec2> vec2(const cJSON* object, const char* key) {
        double values[2];
        if (!numbers(object, key, values, 2))
            return std::nullopt;
        return Vec2(static_cast<float>(values[0]), static_cast<float>(values[1]));
    }

    std::optional<Color3B> color3(const cJSON* object, const char* key) {
        double values[3];
        if (!numbers(object, key, values, 3))
            return std::nullopt;
        // A channel out of range does not drop the colour: [300, -5, 127.9] gives 255, 0, 127 and
        // two log lines.
        return Color3B{clampByte(key, values[0]), clampByte(key, values[1]), clampByte(key, values[2])};
    }

    // An array of exactly `count` finite numbers.
    bool numbers(const cJSON* object, const char* key, double* out, int count) {
        // out may be partly written when a later element fails, so callers use it only after a
        // true result.
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
        if (!item)
            return false;
        // Extra elements are refused just like missing ones: [1, 2, 3] is no vec2.
        if (!cJSON_IsArray(item) || cJSON_GetArraySize(item) != count) {
            ENG_LOGW("layout", "%s: \"%s\" is not an array of %d numbers; ignored", source_.c_str(), key,
                     count);
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const cJSON* value = cJSON_GetArrayItem(item, i);
            if (!cJSON_IsNumber(value) || !std::isfinite(value->valuedouble)) {
                ENG_LOGW("layout", "%s: \"%s\" is not an array of %d numbers; ignored", source_.c_str(), key,
                         count);
                return false;
            }
            out[i] = value->valuedouble;
        }
        return true;
    }

    uint8_t clampByte(const char* key, double value) {
        if (value < 0.0 || value > 255.0)
            problem(key, "is outside 0..255; clamped");
        return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
    }

    void field(const char* key, const char* what) { problem(key, (std::string(what) + "; ignored").c_str()); }

    void problem(const char* key, const char* what) {
        ENG_LOGW("layout", "%s: \"%s\" %s", source_.c_str(), key, what);
    }

    void warn(const char* text) { ENG_LOGW("layout", "%s: %s", source_.c_str(), text); }

    // Only a reference, so the string has to outlive the Builder.
    const std::string& source_;
};

}  // namespace

Widget* LayoutReader::load(const std::string& name) {
    // Only the exact lower-case ending counts: main and main.json both give main.json, while
    // main.JSON becomes main.JSON.json.
    const std::string file = name.ends_with(".json") ? name : name + ".json";
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        ENG_LOGW("layout", "no layout file %s", file.c_str());
        return nullptr;
    }
    return loadFromString(files->getStringFromFile(file), file);
}

Widget* LayoutReader::loadFromString(const std::string& json, const std::string& source) {
    // Has to live until the last applyPosition, since the Builder reads straight from the parsed
    // nodes.
    const JsonDocument root = parseJson(json);
    if (!root) {
        ENG_LOGW("layout", "%s: not valid JSON", source.c_str());
        return nullptr;
    }
    Builder builder(source);
    Widget* widget = builder.build(root.get(), 1);
    if (!widget) {
        ENG_LOGW("layout", "%s: the root widget could not be built", source.c_str());
        return nullptr;
    }
    // applyChildren positions children only, so the root's own position is applied here.
    builder.applyPosition(widget, root.get());
    return widget;
}

}  // namespace eng::ui
