#include "engine/layout/LayoutParser.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <set>

namespace engine {
namespace LayoutParser {
namespace {

using Value = rapidjson::Value;

// Deeper trees are refused: reading, building and destroying a tree recurse once per level.
constexpr int kMaxNodeDepth = 100;

struct KindInfo {
    const char* name;
    NodeKind kind;
    bool widget;
    std::set<std::string> keys;
};

const std::set<std::string>& commonKeys() {
    static const std::set<std::string> keys = {
        "kind",     "name", "tag",     "position", "anchor", "size",    "scale",
        "rotation", "z",    "visible", "opacity",  "color",  "children"};
    return keys;
}

const std::set<std::string>& widgetKeys() {
    static const std::set<std::string> keys = {"touchEnabled", "enabled", "bright",
                                               "swallowTouches"};
    return keys;
}

const std::vector<KindInfo>& kinds() {
    static const std::vector<KindInfo> table = {
        {"node", NodeKind::Node, false, {}},
        {"sprite", NodeKind::Sprite, false, {"picture", "source", "flipX", "flipY"}},
        {"image", NodeKind::ImageView, true, {"picture", "source", "stretch"}},
        {"button", NodeKind::Button, true, {"normal", "pressed", "disabled", "source"}},
        {"text",
         NodeKind::Text,
         true,
         {"text", "font", "fontSize", "textColor", "outline", "shadow"}},
        {"textField",
         NodeKind::TextField,
         true,
         {"text", "placeholder", "font", "fontSize", "textColor", "placeholderColor", "maxLength",
          "password"}},
        {"checkBox",
         NodeKind::CheckBox,
         true,
         {"background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled",
          "source", "selected"}},
        {"listView",
         NodeKind::ListView,
         true,
         {"backgroundColor", "backgroundImage", "source", "clipping", "direction", "itemsMargin",
          "bounce"}},
        {"panel",
         NodeKind::Panel,
         true,
         {"backgroundColor", "backgroundImage", "source", "clipping"}},
        {"clip", NodeKind::ClippingRect, false, {"region", "clipping"}},
    };
    return table;
}

const std::vector<std::pair<const char*, TrackProperty>>& trackProperties() {
    static const std::vector<std::pair<const char*, TrackProperty>> table = {
        {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
        {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
        {"visible", TrackProperty::Visible},   {"color", TrackProperty::Color},
        {"frame", TrackProperty::SpriteFrame},
    };
    return table;
}

// Reads typed members, remembering the first problem with where it happened.
class Reader {
  public:
    std::string error;
    int depth = 0;  // of the node being read

    bool fail(const std::string& where, const std::string& what) {
        if (error.empty())
            error = where + ": " + what;
        return false;
    }

    bool numbers(const Value& v, const std::string& where, std::size_t count, float* out,
                 const char* shape) {
        if (!v.IsArray() || v.Size() != count)
            return fail(where, std::string("must be ") + shape);
        for (rapidjson::SizeType i = 0; i < count; ++i) {
            if (!v[i].IsNumber())
                return fail(where, std::string("must be ") + shape);
            out[i] = v[i].GetFloat();
        }
        return true;
    }

    bool vec2(const Value& v, const std::string& where, Vec2& out) {
        float n[2];
        if (!numbers(v, where, 2, n, "[x, y]"))
            return false;
        out = Vec2(n[0], n[1]);
        return true;
    }

    bool color3(const Value& v, const std::string& where, Color3B& out) {
        float n[3];
        if (!numbers(v, where, 3, n, "[r, g, b] with values 0 to 255") || !bytes(n, 3, where))
            return false;
        out = Color3B(toByte(n[0]), toByte(n[1]), toByte(n[2]));
        return true;
    }

    bool color4(const Value& v, const std::string& where, Color4B& out) {
        float n[4] = {0, 0, 0, 255};
        bool ok = v.IsArray() && v.Size() == 3
                      ? numbers(v, where, 3, n, "[r, g, b] or [r, g, b, a] with values 0 to 255")
                      : numbers(v, where, 4, n, "[r, g, b] or [r, g, b, a] with values 0 to 255");
        if (!ok || !bytes(n, 4, where))
            return false;
        out = Color4B(toByte(n[0]), toByte(n[1]), toByte(n[2]), toByte(n[3]));
        return true;
    }

    bool number(const Value& v, const std::string& where, float& out) {
        if (!v.IsNumber())
            return fail(where, "must be a number");
        out = v.GetFloat();
        return true;
    }

    bool integer(const Value& v, const std::string& where, int& out) {
        if (!v.IsInt())
            return fail(where, "must be a whole number");
        out = v.GetInt();
        return true;
    }

    bool boolean(const Value& v, const std::string& where, bool& out) {
        if (!v.IsBool())
            return fail(where, "must be true or false");
        out = v.GetBool();
        return true;
    }

    bool string(const Value& v, const std::string& where, std::string& out) {
        if (!v.IsString())
            return fail(where, "must be a string");
        out = v.GetString();
        return true;
    }

  private:
    static std::uint8_t toByte(float value) { return static_cast<std::uint8_t>(value); }
    bool bytes(const float* n, int count, const std::string& where) {
        for (int i = 0; i < count; ++i) {
            if (n[i] < 0.0f || n[i] > 255.0f)
                return fail(where, "colour values go from 0 to 255");
        }
        return true;
    }
};

bool parseNode(Reader& r, const Value& v, const std::string& where, NodeDef& node);

bool parsePictures(Reader& r, const Value& v, const std::string& where, NodeDef& node,
                   const std::set<std::string>& keys) {
    ui::PictureSource source = ui::PictureSource::Sheet;
    if (v.HasMember("source")) {
        std::string text;
        if (!r.string(v["source"], where + ".source", text))
            return false;
        if (text == "file") {
            source = ui::PictureSource::File;
        } else if (text != "sheet") {
            return r.fail(where + ".source", "must be \"sheet\" or \"file\"");
        }
    }
    static const char* const pictureKeys[] = {"picture",       "normal",
                                              "pressed",       "disabled",
                                              "background",    "backgroundSelected",
                                              "cross",         "backgroundDisabled",
                                              "crossDisabled", "backgroundImage"};
    for (const char* key : pictureKeys) {
        if (!keys.count(key) || !v.HasMember(key))
            continue;
        PictureDef picture;
        picture.source = source;
        if (!r.string(v[key], where + "." + key, picture.name))
            return false;
        if (!picture.name.empty())
            node.pictures[key] = picture;
    }
    return true;
}

bool parseNode(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    if (!v.IsObject())
        return r.fail(where, "must be an object");
    std::string kindName = "node";
    if (v.HasMember("kind") && !r.string(v["kind"], where + ".kind", kindName))
        return false;
    const auto& table = kinds();
    auto info = std::find_if(table.begin(), table.end(),
                             [&kindName](const KindInfo& k) { return kindName == k.name; });
    if (info == table.end())
        return r.fail(where + ".kind", "unknown kind \"" + kindName + "\"");
    node.kind = info->kind;
    for (const auto& member : v.GetObject()) {
        std::string key = member.name.GetString();
        if (!commonKeys().count(key) && !info->keys.count(key) &&
            !(info->widget && widgetKeys().count(key))) {
            return r.fail(where + "." + key, "is not a property of kind \"" + kindName + "\"");
        }
    }
    auto has = [&v](const char* key) { return v.HasMember(key); };
    auto at = [&where](const char* key) { return where + "." + key; };
    if (has("name") && !r.string(v["name"], at("name"), node.name))
        return false;
    if (has("tag") && !r.integer(v["tag"], at("tag"), node.tag))
        return false;
    if (has("position") && !r.vec2(v["position"], at("position"), node.position))
        return false;
    if (has("anchor")) {
        Vec2 anchor;
        if (!r.vec2(v["anchor"], at("anchor"), anchor))
            return false;
        node.anchor = anchor;
    }
    if (has("size")) {
        Vec2 size;
        if (!r.vec2(v["size"], at("size"), size))
            return false;
        if (size.x < 0.0f || size.y < 0.0f)
            return r.fail(at("size"), "must not be negative");
        node.size = Size(size.x, size.y);
    }
    if (has("scale")) {
        const Value& scale = v["scale"];
        if (scale.IsNumber()) {
            node.scale = Vec2(scale.GetFloat(), scale.GetFloat());
        } else if (!r.vec2(scale, at("scale"), node.scale)) {
            return false;
        }
    }
    if (has("rotation") && !r.number(v["rotation"], at("rotation"), node.rotation))
        return false;
    if (has("z") && !r.integer(v["z"], at("z"), node.zOrder))
        return false;
    if (has("visible") && !r.boolean(v["visible"], at("visible"), node.visible))
        return false;
    if (has("opacity")) {
        int opacity = 0;
        if (!r.integer(v["opacity"], at("opacity"), opacity))
            return false;
        if (opacity < 0 || opacity > 255)
            return r.fail(at("opacity"), "goes from 0 to 255");
        node.opacity = static_cast<std::uint8_t>(opacity);
    }
    if (has("color") && !r.color3(v["color"], at("color"), node.color))
        return false;
    if (has("touchEnabled")) {
        bool enabled = false;
        if (!r.boolean(v["touchEnabled"], at("touchEnabled"), enabled))
            return false;
        node.touchEnabled = enabled;
    }
    if (has("enabled") && !r.boolean(v["enabled"], at("enabled"), node.enabled))
        return false;
    if (has("bright") && !r.boolean(v["bright"], at("bright"), node.bright))
        return false;
    if (has("swallowTouches") &&
        !r.boolean(v["swallowTouches"], at("swallowTouches"), node.swallowTouches))
        return false;
    if (!parsePictures(r, v, where, node, info->keys))
        return false;
    if (has("flipX") && !r.boolean(v["flipX"], at("flipX"), node.flipX))
        return false;
    if (has("flipY") && !r.boolean(v["flipY"], at("flipY"), node.flipY))
        return false;
    if (has("stretch") && !r.boolean(v["stretch"], at("stretch"), node.stretch))
        return false;
    if (has("text") && !r.string(v["text"], at("text"), node.text))
        return false;
    if (has("placeholder") && !r.string(v["placeholder"], at("placeholder"), node.placeholder))
        return false;
    if (has("font") && !r.string(v["font"], at("font"), node.font))
        return false;
    if (has("fontSize")) {
        if (!r.number(v["fontSize"], at("fontSize"), node.fontSize))
            return false;
        if (node.fontSize <= 0.0f)
            return r.fail(at("fontSize"), "must be above 0");
    }
    if (has("textColor") && !r.color4(v["textColor"], at("textColor"), node.textColor))
        return false;
    if (has("placeholderColor") &&
        !r.color4(v["placeholderColor"], at("placeholderColor"), node.placeholderColor))
        return false;
    if (has("outline")) {
        const Value& outline = v["outline"];
        if (!outline.IsObject() || !outline.HasMember("size") || !outline.HasMember("color")) {
            return r.fail(at("outline"), "must be {\"size\": n, \"color\": [r, g, b, a]}");
        }
        if (!r.integer(outline["size"], at("outline.size"), node.outlineSize) ||
            !r.color4(outline["color"], at("outline.color"), node.outlineColor)) {
            return false;
        }
        if (node.outlineSize < 0)
            return r.fail(at("outline.size"), "must not be negative");
    }
    if (has("shadow")) {
        const Value& shadow = v["shadow"];
        if (!shadow.IsObject() || !shadow.HasMember("offset") || !shadow.HasMember("color")) {
            return r.fail(at("shadow"), "must be {\"offset\": [x, y], \"color\": [r, g, b, a]}");
        }
        if (!r.vec2(shadow["offset"], at("shadow.offset"), node.shadowOffset) ||
            !r.color4(shadow["color"], at("shadow.color"), node.shadowColor)) {
            return false;
        }
        node.shadow = true;
    }
    if (has("maxLength") && !r.integer(v["maxLength"], at("maxLength"), node.maxLength))
        return false;
    if (has("password") && !r.boolean(v["password"], at("password"), node.password))
        return false;
    if (has("selected") && !r.boolean(v["selected"], at("selected"), node.selected))
        return false;
    if (has("backgroundColor") &&
        !r.color4(v["backgroundColor"], at("backgroundColor"), node.backgroundColor))
        return false;
    if (has("clipping")) {
        bool clipping = false;
        if (!r.boolean(v["clipping"], at("clipping"), clipping))
            return false;
        node.clipping = clipping;
    }
    if (has("direction")) {
        std::string direction;
        if (!r.string(v["direction"], at("direction"), direction))
            return false;
        if (direction == "horizontal") {
            node.direction = ui::ListDirection::Horizontal;
        } else if (direction != "vertical") {
            return r.fail(at("direction"), "must be \"vertical\" or \"horizontal\"");
        }
    }
    if (has("itemsMargin") && !r.number(v["itemsMargin"], at("itemsMargin"), node.itemsMargin))
        return false;
    if (has("bounce") && !r.boolean(v["bounce"], at("bounce"), node.bounce))
        return false;
    if (has("region")) {
        float n[4];
        if (!r.numbers(v["region"], at("region"), 4, n, "[x, y, width, height]"))
            return false;
        node.region = Rect(n[0], n[1], n[2], n[3]);
    }
    if (has("children")) {
        const Value& children = v["children"];
        if (!children.IsArray())
            return r.fail(at("children"), "must be a list of nodes");
        if (r.depth >= kMaxNodeDepth && !children.Empty())
            return r.fail(at("children"),
                          "nodes nest deeper than " + std::to_string(kMaxNodeDepth) + " levels");
        for (rapidjson::SizeType i = 0; i < children.Size(); ++i) {
            NodeDef child;
            std::string childWhere = where + ".children[" + std::to_string(i) + "]";
            ++r.depth;
            const bool read = parseNode(r, children[i], childWhere, child);
            --r.depth;
            if (!read)
                return false;
            if (node.kind == NodeKind::ListView) {
                auto childInfo =
                    std::find_if(table.begin(), table.end(),
                                 [&child](const KindInfo& k) { return k.kind == child.kind; });
                if (!childInfo->widget)
                    return r.fail(childWhere, "list items must be widgets");
            }
            node.children.push_back(std::move(child));
        }
    }
    return true;
}

bool parseKey(Reader& r, const Value& v, const std::string& where, TrackProperty property,
              KeyframeDef& key) {
    if (!v.IsObject() || !v.HasMember("frame") || !v.HasMember("value")) {
        return r.fail(where, "must be {\"frame\": n, \"value\": ...}");
    }
    if (!r.integer(v["frame"], where + ".frame", key.frame))
        return false;
    if (v.HasMember("tween") && !r.boolean(v["tween"], where + ".tween", key.tween))
        return false;
    const Value& value = v["value"];
    const std::string at = where + ".value";
    switch (property) {
        case TrackProperty::Position:
        case TrackProperty::Scale:
            return r.numbers(value, at, 2, key.values, "[x, y]");
        case TrackProperty::Rotation:
            return r.number(value, at, key.values[0]);
        case TrackProperty::Opacity:
            if (!r.number(value, at, key.values[0]))
                return false;
            if (key.values[0] < 0.0f || key.values[0] > 255.0f)
                return r.fail(at, "goes from 0 to 255");
            return true;
        case TrackProperty::Visible: {
            bool visible = false;
            if (!r.boolean(value, at, visible))
                return false;
            key.values[0] = visible ? 1.0f : 0.0f;
            return true;
        }
        case TrackProperty::Color: {
            Color3B color;
            if (!r.color3(value, at, color))
                return false;
            key.values[0] = color.r;
            key.values[1] = color.g;
            key.values[2] = color.b;
            return true;
        }
        case TrackProperty::SpriteFrame:
            return r.string(value, at, key.frameName);
    }
    return false;
}

bool parseTimeline(Reader& r, const Value& v, TimelineDef& timeline) {
    const std::string where = "timeline";
    if (!v.IsObject())
        return r.fail(where, "must be an object");
    static const std::set<std::string> keys = {"fps", "duration", "animations", "events", "tracks"};
    for (const auto& member : v.GetObject()) {
        if (!keys.count(member.name.GetString())) {
            return r.fail(where + "." + member.name.GetString(), "is not a timeline property");
        }
    }
    if (v.HasMember("fps")) {
        if (!r.number(v["fps"], where + ".fps", timeline.framesPerSecond))
            return false;
        if (timeline.framesPerSecond <= 0.0f)
            return r.fail(where + ".fps", "must be above 0");
    }
    if (!v.HasMember("duration"))
        return r.fail(where, "needs \"duration\" (its last frame)");
    if (!r.integer(v["duration"], where + ".duration", timeline.duration))
        return false;
    if (timeline.duration < 0)
        return r.fail(where + ".duration", "must not be negative");
    auto inRange = [&timeline](int frame) { return frame >= 0 && frame <= timeline.duration; };
    auto list = [&r, &v, &where](const char* key) -> const Value* {
        if (!v.HasMember(key))
            return nullptr;
        if (!v[key].IsArray()) {
            r.fail(where + "." + key, "must be a list");
            return nullptr;
        }
        return &v[key];
    };
    if (const Value* animations = list("animations")) {
        for (rapidjson::SizeType i = 0; i < animations->Size(); ++i) {
            const Value& a = (*animations)[i];
            std::string at = where + ".animations[" + std::to_string(i) + "]";
            AnimationDef animation;
            if (!a.IsObject() || !a.HasMember("name") || !a.HasMember("start") ||
                !a.HasMember("end")) {
                return r.fail(at, "must be {\"name\": ..., \"start\": n, \"end\": n}");
            }
            if (!r.string(a["name"], at + ".name", animation.name) ||
                !r.integer(a["start"], at + ".start", animation.startFrame) ||
                !r.integer(a["end"], at + ".end", animation.endFrame)) {
                return false;
            }
            if (!inRange(animation.startFrame) || !inRange(animation.endFrame) ||
                animation.startFrame > animation.endFrame) {
                return r.fail(at, "needs 0 <= start <= end <= duration");
            }
            timeline.animations.push_back(animation);
        }
    }
    if (const Value* events = list("events")) {
        for (rapidjson::SizeType i = 0; i < events->Size(); ++i) {
            const Value& e = (*events)[i];
            std::string at = where + ".events[" + std::to_string(i) + "]";
            FrameEventDef event;
            if (!e.IsObject() || !e.HasMember("frame") || !e.HasMember("name")) {
                return r.fail(at, "must be {\"frame\": n, \"name\": ...}");
            }
            if (!r.integer(e["frame"], at + ".frame", event.frame) ||
                !r.string(e["name"], at + ".name", event.name)) {
                return false;
            }
            if (!inRange(event.frame))
                return r.fail(at + ".frame", "must lie within the duration");
            timeline.events.push_back(event);
        }
        std::stable_sort(
            timeline.events.begin(), timeline.events.end(),
            [](const FrameEventDef& a, const FrameEventDef& b) { return a.frame < b.frame; });
    }
    if (const Value* tracks = list("tracks")) {
        for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
            const Value& t = (*tracks)[i];
            std::string at = where + ".tracks[" + std::to_string(i) + "]";
            TrackDef track;
            std::string property;
            if (!t.IsObject() || !t.HasMember("node") || !t.HasMember("property") ||
                !t.HasMember("keys") || !t["keys"].IsArray()) {
                return r.fail(at, "must be {\"node\": path, \"property\": ..., \"keys\": [...]}");
            }
            if (!r.string(t["node"], at + ".node", track.nodePath) ||
                !r.string(t["property"], at + ".property", property)) {
                return false;
            }
            const auto& properties = trackProperties();
            auto found = std::find_if(properties.begin(), properties.end(),
                                      [&property](const auto& p) { return property == p.first; });
            if (found == properties.end())
                return r.fail(at + ".property", "unknown property \"" + property + "\"");
            track.property = found->second;
            const Value& keys = t["keys"];
            for (rapidjson::SizeType k = 0; k < keys.Size(); ++k) {
                KeyframeDef key;
                std::string keyAt = at + ".keys[" + std::to_string(k) + "]";
                if (!parseKey(r, keys[k], keyAt, track.property, key))
                    return false;
                if (!inRange(key.frame))
                    return r.fail(keyAt + ".frame", "must lie within the duration");
                if (!track.keys.empty() && key.frame <= track.keys.back().frame) {
                    return r.fail(keyAt + ".frame", "keys must go in rising frame order");
                }
                track.keys.push_back(key);
            }
            timeline.tracks.push_back(std::move(track));
        }
    }
    return r.error.empty();
}

// "sheets": [[sheet, texture], ...]
bool parseSheets(const Value& value, std::vector<std::pair<std::string, std::string>>& sheets,
                 std::string& error) {
    if (!value.IsArray()) {
        error = "sheets: must be a list of [sheet, texture] pairs";
        return false;
    }
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        const Value& pair = value[i];
        if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsString() || !pair[1].IsString() ||
            pair[0].GetStringLength() == 0 || pair[1].GetStringLength() == 0) {
            error = "sheets[" + std::to_string(i) + "]: must be [sheet, texture]";
            return false;
        }
        sheets.emplace_back(pair[0].GetString(), pair[1].GetString());
    }
    return true;
}

}  // namespace

bool parse(const std::string& text, const std::string& sourceFile, LayoutDef& layout,
           std::string& error) {
    rapidjson::Document document;
    // Iterative: a deeply nested file must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        error = std::string("not JSON at offset ") + std::to_string(document.GetErrorOffset()) +
                ": " + rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    Reader r;
    layout = LayoutDef();
    layout.sourceFile = sourceFile;
    layout.timeline.sourceFile = sourceFile;
    if (!document.IsObject() || !document.HasMember("root")) {
        error = "needs an object with \"root\"";
        return false;
    }
    for (const auto& member : document.GetObject()) {
        std::string key = member.name.GetString();
        if (key != "root" && key != "timeline" && key != "sheets" && key != "format" &&
            key != "comment") {
            error = key + ": is not a layout property";
            return false;
        }
    }
    if (document.HasMember("sheets") && !parseSheets(document["sheets"], layout.sheets, error))
        return false;
    if (parseNode(r, document["root"], "root", layout.root) && layout.root.kind != NodeKind::Node) {
        r.fail("root.kind", "the root must be a plain node");
    }
    if (r.error.empty() && document.HasMember("timeline"))
        parseTimeline(r, document["timeline"], layout.timeline);
    error = r.error;
    return error.empty();
}

}  // namespace LayoutParser
}  // namespace engine
