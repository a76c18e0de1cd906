/*
 * Turns the JSON text of a layout file into a LayoutDef, or fails with one message that says
 * where, such as "root.children[2].size: must not be negative". parse() checks the top level, then
 * reads the sheets, the node tree and the timeline in that order. One Reader travels through the
 * tree and timeline functions and carries the first error and the current depth. Node properties
 * are driven by a table that both refuses wrong keys and fixes the reading order, while the
 * timeline has its own checks, which rest on its duration.
 */
#include "engine/layout/LayoutParser.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <optional>
#include <set>

namespace engine {
namespace LayoutParser {
namespace {

using Value = rapidjson::Value;

// Deeper trees are refused: reading, building and destroying a tree recurse once per level.
constexpr int kMaxNodeDepth = 100;

// Ties a kind's name in the file to its NodeKind. `widget` decides whether a list view may hold
// the kind as an item.
struct KindInfo {
    const char* name;
    NodeKind kind;
    bool widget;
};

// The only source of node kinds: parseNode() takes a kind from here, so the later look-up in
// children() always finds its row. The widget flags must agree with kWidgets below.
const std::vector<KindInfo>& kinds() {
    static const std::vector<KindInfo> table = {
        {"node", NodeKind::Node, false},        {"sprite", NodeKind::Sprite, false},
        {"image", NodeKind::ImageView, true},   {"button", NodeKind::Button, true},
        {"text", NodeKind::Text, true},         {"textField", NodeKind::TextField, true},
        {"checkBox", NodeKind::CheckBox, true}, {"listView", NodeKind::ListView, true},
        {"panel", NodeKind::Panel, true},       {"clip", NodeKind::ClippingRect, false},
    };
    return table;
}

// The names a track's "property" may have. A property added here also needs a case in parseKey(),
// which decides the shape of its values.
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
    // Empty means no problem so far; parse() takes its result from this string, not from each
    // function's return value.
    std::string error;
    // The root is at 0; children() raises it around the reading of each child.
    int depth = 0;  // of the node being read

    // Returns false so that a reader can record the problem and leave in one statement. The first
    // message wins, because the timeline may go on after one bad list and meet further problems.
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty())
            error = where + ": " + what;
        return false;
    }

    // `out` must have room for `count` floats and may be partly filled on failure. `shape` is the
    // wording of the error, so a wrong length and a wrong element give the same message.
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
        // The range is checked before toByte(), since converting a float outside a byte's range is
        // undefined.
        if (!numbers(v, where, 3, n, "[r, g, b] with values 0 to 255") || !bytes(n, 3, where))
            return false;
        out = Color3B(toByte(n[0]), toByte(n[1]), toByte(n[2]));
        return true;
    }

    bool color4(const Value& v, const std::string& where, Color4B& out) {
        // The alpha is preset to opaque, and the three-value form leaves it alone: [255, 128, 0]
        // becomes (255, 128, 0, 255). Any other length goes to the four-value check and fails
        // there.
        float n[4] = {0, 0, 0, 255};
        bool ok = v.IsArray() && v.Size() == 3
                      ? numbers(v, where, 3, n, "[r, g, b] or [r, g, b, a] with values 0 to 255")
                      : numbers(v, where, 4, n, "[r, g, b] or [r, g, b, a] with values 0 to 255");
        if (!ok || !bytes(n, 4, where))
            return false;
        out = Color4B(toByte(n[0]), toByte(n[1]), toByte(n[2]), toByte(n[3]));
        return true;
    }

    // Whole numbers pass too, so 24 and 24.0 are the same here.
    bool number(const Value& v, const std::string& where, float& out) {
        if (!v.IsNumber())
            return fail(where, "must be a number");
        out = v.GetFloat();
        return true;
    }

    bool integer(const Value& v, const std::string& where, int& out) {
        // IsInt() goes by how the number is written: 3 passes, while 3.0 is refused, and so is a
        // whole number too large for an int.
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

    // One reader per field type, for the property table.
    bool read(const Value& v, const std::string& where, std::string& out) {
        return string(v, where, out);
    }
    bool read(const Value& v, const std::string& where, int& out) { return integer(v, where, out); }
    bool read(const Value& v, const std::string& where, float& out) {
        return number(v, where, out);
    }
    bool read(const Value& v, const std::string& where, bool& out) {
        return boolean(v, where, out);
    }
    bool read(const Value& v, const std::string& where, Vec2& out) { return vec2(v, where, out); }
    bool read(const Value& v, const std::string& where, Color3B& out) {
        return color3(v, where, out);
    }
    bool read(const Value& v, const std::string& where, Color4B& out) {
        return color4(v, where, out);
    }
    // Lets a property stay absent as distinct from having a default value. The value is read by
    // the overload for T, so T needs one above, and the optional is set only when that succeeds.
    template <typename T>
    bool read(const Value& v, const std::string& where, std::optional<T>& out) {
        T value{};
        if (!read(v, where, value))
            return false;
        out = value;
        return true;
    }

  private:
    // Drops the fraction, so 127.9 becomes 127. Call it only after bytes() has accepted the value.
    static std::uint8_t toByte(float value) { return static_cast<std::uint8_t>(value); }
    bool bytes(const float* n, int count, const std::string& where) {
        for (int i = 0; i < count; ++i) {
            // Both ends are allowed; fractions between them pass as well and are cut by toByte().
            if (n[i] < 0.0f || n[i] > 255.0f)
                return fail(where, "colour values go from 0 to 255");
        }
        return true;
    }
};

// Declared ahead because the two call each other: parseNode() reaches children() through the
// property table, and children() calls parseNode() for each child.
bool parseNode(Reader& r, const Value& v, const std::string& where, NodeDef& node);

// ---- the node properties ----

// A property's reader: `v` is its value, `where` names it in errors.
using ReadProperty = bool (*)(Reader& r, const Value& v, const std::string& where, NodeDef& node);

// A field read as it is, by its type.
template <auto Field>
bool field(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    return r.read(v, where, node.*Field);
}

// A picture by its property name; the "source" property (read after the pictures) says where
// every picture of the node comes from.
bool picture(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    // Several properties share this function, so the key is taken from the end of the path:
    // "root.children[0].pressed" gives "pressed". This works as long as no property name contains
    // a dot.
    const std::string key = where.substr(where.rfind('.') + 1);
    PictureDef picture;
    if (!r.string(v, where, picture.name))
        return false;
    // An empty name counts as no picture: it is accepted, but no entry is made.
    if (!picture.name.empty())
        node.pictures[key] = picture;
    return true;
}

bool pictureSource(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    std::string text;
    if (!r.string(v, where, text))
        return false;
    ui::PictureSource source = ui::PictureSource::Sheet;
    if (text == "file") {
        source = ui::PictureSource::File;
    } else if (text != "sheet") {
        return r.fail(where, "must be \"sheet\" or \"file\"");
    }
    // Changes only entries that exist already, which is why its row stands after every picture row
    // in the table. The order of the keys in the file does not matter.
    for (auto& entry : node.pictures)
        entry.second.source = source;
    return true;
}

// Does nothing, but needs its row in the table, or parseNode() would refuse "kind" as an unknown
// key.
bool kind(Reader&, const Value&, const std::string&, NodeDef&) {
    return true;  // read before the others: it decides which properties the node may carry
}

bool size(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    Vec2 size;
    if (!r.vec2(v, where, size))
        return false;
    // Zero is allowed. The member is set only after this check, so a node without the property
    // keeps an empty optional.
    if (size.x < 0.0f || size.y < 0.0f)
        return r.fail(where, "must not be negative");
    node.size = Size(size.x, size.y);
    return true;
}

bool scale(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    // A single number scales both axes: 2 means the same as [2, 2].
    if (v.IsNumber()) {
        node.scale = Vec2(v.GetFloat(), v.GetFloat());
        return true;
    }
    return r.vec2(v, where, node.scale);
}

bool opacity(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    // Read as an int first, because the byte in NodeDef could not show that the value was out of
    // range. Fractions are refused here, unlike in an opacity track.
    int opacity = 0;
    if (!r.integer(v, where, opacity))
        return false;
    if (opacity < 0 || opacity > 255)
        return r.fail(where, "goes from 0 to 255");
    node.opacity = static_cast<std::uint8_t>(opacity);
    return true;
}

bool fontSize(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    // Stored before the check; that does no harm, as a failure here makes the whole parse fail.
    if (!r.number(v, where, node.fontSize))
        return false;
    if (node.fontSize <= 0.0f)
        return r.fail(where, "must be above 0");
    return true;
}

bool outline(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    // Both members are tested before they are indexed, because RapidJSON's operator[] requires the
    // member to exist. The later checks of objects in this file follow the same rule.
    if (!v.IsObject() || !v.HasMember("size") || !v.HasMember("color"))
        return r.fail(where, "must be {\"size\": n, \"color\": [r, g, b, a]}");
    if (!r.integer(v["size"], where + ".size", node.outlineSize) ||
        !r.color4(v["color"], where + ".color", node.outlineColor)) {
        return false;
    }
    // A size of 0 is accepted and equals the default of a node without an outline.
    if (node.outlineSize < 0)
        return r.fail(where + ".size", "must not be negative");
    return true;
}

bool shadow(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    if (!v.IsObject() || !v.HasMember("offset") || !v.HasMember("color"))
        return r.fail(where, "must be {\"offset\": [x, y], \"color\": [r, g, b, a]}");
    if (!r.vec2(v["offset"], where + ".offset", node.shadowOffset) ||
        !r.color4(v["color"], where + ".color", node.shadowColor)) {
        return false;
    }
    // There is no separate switch: giving the property is what turns the shadow on, once both
    // parts have been read.
    node.shadow = true;
    return true;
}

bool direction(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    std::string direction;
    if (!r.string(v, where, direction))
        return false;
    // Only "horizontal" writes the field; "vertical" relies on the default in NodeDef, so changing
    // that default would change what "vertical" means here.
    if (direction == "horizontal") {
        node.direction = ui::ListDirection::Horizontal;
    } else if (direction != "vertical") {
        return r.fail(where, "must be \"vertical\" or \"horizontal\"");
    }
    return true;
}

bool region(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    float n[4];
    if (!r.numbers(v, where, 4, n, "[x, y, width, height]"))
        return false;
    node.region = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool children(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    if (!v.IsArray())
        return r.fail(where, "must be a list of nodes");
    // The root has depth 0, so a node at depth 99 may have children and those at depth 100 may
    // not. An empty list is let through there, since it adds no level.
    if (r.depth >= kMaxNodeDepth && !v.Empty())
        return r.fail(where, "nodes nest deeper than " + std::to_string(kMaxNodeDepth) + " levels");
    const auto& table = kinds();
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
        NodeDef child;
        // Gives errors the index in the list, counted from 0: the third child of the root is
        // "root.children[2]".
        std::string childWhere = where + "[" + std::to_string(i) + "]";
        ++r.depth;
        const bool read = parseNode(r, v[i], childWhere, child);
        // Lowered before the result is looked at, so the count is right on both ways out and
        // siblings start from the same depth.
        --r.depth;
        if (!read)
            return false;
        // The child's kind is known only after it has been read. The parent's is set already,
        // since parseNode() fixes it before any property. A sprite in a list is refused here, a
        // button is kept.
        if (node.kind == NodeKind::ListView) {
            auto childInfo = std::find_if(table.begin(), table.end(), [&child](const KindInfo& k) {
                return k.kind == child.kind;
            });
            if (!childInfo->widget)
                return r.fail(childWhere, "list items must be widgets");
        }
        // File order is kept. The child is moved, because it may own a whole subtree that a copy
        // would duplicate.
        node.children.push_back(std::move(child));
    }
    return true;
}

// The kinds that carry a property, as bits.
using KindSet = unsigned;
// Gives each kind its own bit from its place in the enum: Button is number 3, so its bit is 8. The
// enum may have no more kinds than an unsigned has bits.
constexpr KindSet bit(NodeKind kind) {
    return 1u << static_cast<unsigned>(kind);
}
// All bits set, so a kind added to the enum later carries these properties without a change here.
constexpr KindSet kAllKinds = ~0u;
// The same kinds that have the widget flag in kinds(); a new widget needs both.
constexpr KindSet kWidgets = bit(NodeKind::ImageView) | bit(NodeKind::Button) |
                             bit(NodeKind::Text) | bit(NodeKind::TextField) |
                             bit(NodeKind::CheckBox) | bit(NodeKind::ListView) |
                             bit(NodeKind::Panel);
constexpr KindSet kTexts = bit(NodeKind::Text) | bit(NodeKind::TextField);
constexpr KindSet kContainers = bit(NodeKind::ListView) | bit(NodeKind::Panel);
// The kinds with at least one picture property in the table, so that "source" is accepted only
// where there can be pictures.
constexpr KindSet kPictured = bit(NodeKind::Sprite) | bit(NodeKind::ImageView) |
                              bit(NodeKind::Button) | bit(NodeKind::CheckBox) | kContainers;

// One row of the property table. parseNode() checks `kinds` before it calls `read`, so the reading
// functions need not ask whether the node may have the property.
struct Property {
    const char* key;
    KindSet kinds;
    ReadProperty read;
};

// Every node property: which kinds carry it and how it is read. Unknown keys are refused by the
// same table, and properties are read in its order (so a picture's source comes after the
// pictures).
const std::vector<Property>& properties() {
    static const std::vector<Property> table = {
        {"kind", kAllKinds, kind},
        {"name", kAllKinds, field<&NodeDef::name>},
        {"tag", kAllKinds, field<&NodeDef::tag>},
        {"position", kAllKinds, field<&NodeDef::position>},
        {"anchor", kAllKinds, field<&NodeDef::anchor>},
        {"size", kAllKinds, size},
        {"scale", kAllKinds, scale},
        {"rotation", kAllKinds, field<&NodeDef::rotation>},
        {"z", kAllKinds, field<&NodeDef::zOrder>},
        {"visible", kAllKinds, field<&NodeDef::visible>},
        {"opacity", kAllKinds, opacity},
        {"color", kAllKinds, field<&NodeDef::color>},
        {"touchEnabled", kWidgets, field<&NodeDef::touchEnabled>},
        {"enabled", kWidgets, field<&NodeDef::enabled>},
        {"bright", kWidgets, field<&NodeDef::bright>},
        {"swallowTouches", kWidgets, field<&NodeDef::swallowTouches>},
        {"picture", bit(NodeKind::Sprite) | bit(NodeKind::ImageView), picture},
        {"normal", bit(NodeKind::Button), picture},
        {"pressed", bit(NodeKind::Button), picture},
        {"disabled", bit(NodeKind::Button), picture},
        {"background", bit(NodeKind::CheckBox), picture},
        {"backgroundSelected", bit(NodeKind::CheckBox), picture},
        {"cross", bit(NodeKind::CheckBox), picture},
        {"backgroundDisabled", bit(NodeKind::CheckBox), picture},
        {"crossDisabled", bit(NodeKind::CheckBox), picture},
        {"backgroundImage", kContainers, picture},
        {"source", kPictured, pictureSource},
        {"flipX", bit(NodeKind::Sprite), field<&NodeDef::flipX>},
        {"flipY", bit(NodeKind::Sprite), field<&NodeDef::flipY>},
        {"stretch", bit(NodeKind::ImageView), field<&NodeDef::stretch>},
        {"text", kTexts, field<&NodeDef::text>},
        {"placeholder", bit(NodeKind::TextField), field<&NodeDef::placeholder>},
        {"font", kTexts, field<&NodeDef::font>},
        {"fontSize", kTexts, fontSize},
        {"textColor", kTexts, field<&NodeDef::textColor>},
        {"placeholderColor", bit(NodeKind::TextField), field<&NodeDef::placeholderColor>},
        {"outline", bit(NodeKind::Text), outline},
        {"shadow", bit(NodeKind::Text), shadow},
        {"maxLength", bit(NodeKind::TextField), field<&NodeDef::maxLength>},
        {"password", bit(NodeKind::TextField), field<&NodeDef::password>},
        {"selected", bit(NodeKind::CheckBox), field<&NodeDef::selected>},
        {"backgroundColor", kContainers, field<&NodeDef::backgroundColor>},
        {"clipping", kContainers | bit(NodeKind::ClippingRect), field<&NodeDef::clipping>},
        {"direction", bit(NodeKind::ListView), direction},
        {"itemsMargin", bit(NodeKind::ListView), field<&NodeDef::itemsMargin>},
        {"bounce", bit(NodeKind::ListView), field<&NodeDef::bounce>},
        {"region", bit(NodeKind::ClippingRect), region},
        {"children", kAllKinds, children},
    };
    return table;
}

// Fixes the kind, then goes over the node twice: first over the file's members to refuse keys that
// do not belong, then over the table to read those present. `where` is the path so far and grows
// by one part for each property.
bool parseNode(Reader& r, const Value& v, const std::string& where, NodeDef& node) {
    if (!v.IsObject())
        return r.fail(where, "must be an object");
    // A node without "kind" is a plain node. A kind that is not a string fails in r.string() with
    // its own message.
    std::string kindName = "node";
    if (v.HasMember("kind") && !r.string(v["kind"], where + ".kind", kindName))
        return false;
    const auto& table = kinds();
    auto info = std::find_if(table.begin(), table.end(),
                             [&kindName](const KindInfo& k) { return kindName == k.name; });
    if (info == table.end())
        return r.fail(where + ".kind", "unknown kind \"" + kindName + "\"");
    node.kind = info->kind;
    const auto& props = properties();
    // Reports a misspelt or misplaced key that would otherwise be ignored: "flipX" on an image is
    // refused, as only sprites carry it.
    for (const auto& member : v.GetObject()) {
        const std::string key = member.name.GetString();
        auto property = std::find_if(props.begin(), props.end(),
                                     [&key](const Property& p) { return key == p.key; });
        // The end test must come first, because the kind test reads the row that was found.
        if (property == props.end() || !(property->kinds & bit(node.kind)))
            return r.fail(where + "." + key, "is not a property of kind \"" + kindName + "\"");
    }
    // Goes through the table, not the file, so the reading order is the same however the file is
    // written.
    for (const Property& property : props) {
        auto member = v.FindMember(property.key);
        if (member != v.MemberEnd() &&
            !property.read(r, member->value, where + "." + property.key, node))
            return false;
    }
    return true;
}

// The track's property decides what "value" must look like and where it goes: numbers fill
// key.values from index 0, and a sprite frame fills key.frameName. The caller checks the frame
// against the duration and the keys before it.
bool parseKey(Reader& r, const Value& v, const std::string& where, TrackProperty property,
              KeyframeDef& key) {
    if (!v.IsObject() || !v.HasMember("frame") || !v.HasMember("value")) {
        return r.fail(where, "must be {\"frame\": n, \"value\": ...}");
    }
    if (!r.integer(v["frame"], where + ".frame", key.frame))
        return false;
    // Without "tween" the key keeps the default of KeyframeDef.
    if (v.HasMember("tween") && !r.boolean(v["tween"], where + ".tween", key.tween))
        return false;
    const Value& value = v["value"];
    const std::string at = where + ".value";
    switch (property) {
        case TrackProperty::Position:
        case TrackProperty::Scale:
            // Always a pair: the single number that a node's "scale" accepts is refused in a scale
            // track.
            return r.numbers(value, at, 2, key.values, "[x, y]");
        case TrackProperty::Rotation:
            return r.number(value, at, key.values[0]);
        // Fractions are allowed here, since the value is stored as a float; only the range matches
        // that of a node's opacity.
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
            // Key values are floats, so visibility is stored as 1 or 0.
            key.values[0] = visible ? 1.0f : 0.0f;
            return true;
        }
        case TrackProperty::Color: {
            Color3B color;
            if (!r.color3(value, at, color))
                return false;
            // Passed through Color3B, so the range has been checked and fractions are cut, as with
            // a node's colour.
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

// "fps" and "duration" are read before the lists, because each frame in a list is checked against
// the duration. Keys that are not in the set below are refused, as in nodes.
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
    // Only the duration is required. Without "fps" the default in TimelineDef stays, and each of
    // the lists may be absent.
    if (!v.HasMember("duration"))
        return r.fail(where, "needs \"duration\" (its last frame)");
    if (!r.integer(v["duration"], where + ".duration", timeline.duration))
        return false;
    // 0 is allowed and leaves frame 0 as the only valid one.
    if (timeline.duration < 0)
        return r.fail(where + ".duration", "must not be negative");
    // The duration is the last frame and is itself valid: with 60, the frames run from 0 to 60,
    // which makes 61. The lambda refers to the timeline, so it must not be used before the
    // duration is read.
    auto inRange = [&timeline](int frame) { return frame >= 0 && frame <= timeline.duration; };
    // Null means either that the list is absent, which is fine, or that it is not a list, which is
    // recorded as an error. The caller skips the list both times and the return at the end tells
    // the two apart.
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
            // Start and end may be equal, which makes an animation of one frame. With a duration
            // of 60, start 10 and end 61 fails on the end.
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
        // Events may stand in any order in the file, unlike keys, and are kept by frame. The
        // stable sort leaves events of the same frame in file order: frames 20, 5, 5 become 5, 5,
        // 20 with the two 5s as written.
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
            // Only the outer shape is tested here. An empty list of keys passes and gives a track
            // without keys.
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
            // Must be known before the keys are read, because parseKey() chooses the form of each
            // value by it.
            track.property = found->second;
            const Value& keys = t["keys"];
            for (rapidjson::SizeType k = 0; k < keys.Size(); ++k) {
                KeyframeDef key;
                std::string keyAt = at + ".keys[" + std::to_string(k) + "]";
                if (!parseKey(r, keys[k], keyAt, track.property, key))
                    return false;
                if (!inRange(key.frame))
                    return r.fail(keyAt + ".frame", "must lie within the duration");
                // Equal frames are refused as well, so frames rise strictly within a track: 0, 10,
                // 10 fails at the third key. The first key has nothing before it and needs only to
                // lie within the duration.
                if (!track.keys.empty() && key.frame <= track.keys.back().frame) {
                    return r.fail(keyAt + ".frame", "keys must go in rising frame order");
                }
                track.keys.push_back(key);
            }
            timeline.tracks.push_back(std::move(track));
        }
    }
    // A list of the wrong type leaves no other trace than this message, so a plain true here would
    // hide it.
    return r.error.empty();
}

// "sheets": [[sheet, texture], ...]
bool parseSheets(const Value& value, std::vector<std::pair<std::string, std::string>>& sheets,
                 std::string& error) {
    // Runs without a Reader and writes its message straight to the caller's string, in the same
    // "where: what" form.
    if (!value.IsArray()) {
        error = "sheets: must be a list of [sheet, texture] pairs";
        return false;
    }
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        const Value& pair = value[i];
        // The length is tested before the elements are indexed. Empty names are refused too, so
        // each stored pair has both a sheet and a texture name.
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

// Returns true with a filled layout, or false with the reason in `error`. After a failure the
// layout may be partly filled and must not be used; text that is not JSON leaves it as it was.
bool parse(const std::string& text, const std::string& sourceFile, LayoutDef& layout,
           std::string& error) {
    rapidjson::Document document;
    // Iterative: a deeply nested file must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        // The offset counts from the start of the text and is where RapidJSON stopped.
        error = std::string("not JSON at offset ") + std::to_string(document.GetErrorOffset()) +
                ": " + rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    Reader r;
    // Starts from an empty definition, so sheets and children from an earlier use of the same
    // object do not mix with the new ones.
    layout = LayoutDef();
    layout.sourceFile = sourceFile;
    // The timeline gets its own copy of the name because it can be separated from the layout
    // later, as LayoutCache does.
    layout.timeline.sourceFile = sourceFile;
    if (!document.IsObject() || !document.HasMember("root")) {
        error = "needs an object with \"root\"";
        return false;
    }
    for (const auto& member : document.GetObject()) {
        std::string key = member.name.GetString();
        // "format" and "comment" are accepted here, but their values are not looked at.
        if (key != "root" && key != "timeline" && key != "sheets" && key != "format" &&
            key != "comment") {
            error = key + ": is not a layout property";
            return false;
        }
    }
    if (document.HasMember("sheets") && !parseSheets(document["sheets"], layout.sheets, error))
        return false;
    // The kind is checked only after the tree was read without error, so a problem inside the tree
    // is reported first. A root without "kind" passes as a plain node.
    if (parseNode(r, document["root"], "root", layout.root) && layout.root.kind != NodeKind::Node) {
        r.fail("root.kind", "the root must be a plain node");
    }
    // The timeline is skipped when the nodes have failed. The result of the call is not needed,
    // because every problem it finds is in r.error, which is tested next.
    if (r.error.empty() && document.HasMember("timeline"))
        parseTimeline(r, document["timeline"], layout.timeline);
    error = r.error;
    return error.empty();
}

}  // namespace LayoutParser
}  // namespace engine
