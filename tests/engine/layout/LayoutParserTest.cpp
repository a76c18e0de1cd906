// The node property table of the layout parser: which kinds carry which properties, how each
// is checked, and that every listed property reaches the node definition.
#include "engine/layout/LayoutParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::LayoutDef;

// Parses one node as the only child of a plain root (the root itself must be a plain node); its
// errors start with "node.".
bool parseNode(const std::string& node, LayoutDef& layout, std::string& error) {
    // Wraps the node in a minimal document, so that a test states only the part it is about.
    const bool ok = engine::LayoutParser::parse("{\"root\": {\"children\": [" + node + "]}}",
                                                "test.json", layout, error);
    const std::string prefix = "root.children[0]";
    // Shortens an error only if it starts with the child's path: "root.children[0].opacity: goes
    // from 0 to 255" becomes "node.opacity: goes from 0 to 255". Errors about another place keep
    // their full text.
    if (error.compare(0, prefix.size(), prefix) == 0)
        error = "node" + error.substr(prefix.size());
    // The child count is part of the result, so callers may use children[0] after a true return
    // without checking for it.
    return ok && layout.root.children.size() == 1;
}

// One row of the table below. Kind and property are pasted into a JSON object, and the error is a
// piece to look for in the message, not the full message.
struct PropertyCase {
    const char* kind;
    const char* property;  // one "key": value pair
    const char* error;     // empty when the node is accepted
};

TEST(LayoutParserTest, EachKindTakesItsOwnPropertiesAndChecksTheirValues) {
    // Several properties appear twice, once with a kind that takes them and once with one that
    // does not: flipX goes with a sprite but not with an image. Rows about values use a kind that
    // does take the property, so the refusal comes from the value, such as 256 for a colour
    // channel that ends at 255.
    const PropertyCase cases[] = {
        {"node", "\"anchor\": [0, 1]", ""},
        {"node", "\"scale\": 2", ""},
        {"sprite", "\"flipX\": true", ""},
        {"image", "\"flipX\": true", "node.flipX: is not a property of kind \"image\""},
        {"image", "\"stretch\": true", ""},
        {"node", "\"touchEnabled\": true", "node.touchEnabled: is not a property of kind \"node\""},
        {"button", "\"touchEnabled\": false", ""},
        {"panel", "\"swallowTouches\": false", ""},
        {"clip", "\"clipping\": false", ""},
        {"text", "\"clipping\": true", "node.clipping: is not a property of kind \"text\""},
        {"textField", "\"placeholder\": \"name\"", ""},
        {"text", "\"placeholder\": \"name\"", "node.placeholder: is not a property of kind"},
        {"text", "\"outline\": {\"size\": 2, \"color\": [0, 0, 0]}", ""},
        {"textField", "\"outline\": {\"size\": 2, \"color\": [0, 0, 0]}", "is not a property"},
        {"checkBox", "\"cross\": \"tick.png\"", ""},
        {"button", "\"cross\": \"tick.png\"", "node.cross: is not a property of kind \"button\""},
        {"node", "\"frobnicate\": 1", "node.frobnicate: is not a property of kind \"node\""},
        {"listView", "\"direction\": \"sideways\"", "node.direction: must be \"vertical\" or"},
        {"panel", "\"source\": \"web\"", "node.source: must be \"sheet\" or \"file\""},
        {"node", "\"opacity\": 300", "node.opacity: goes from 0 to 255"},
        {"text", "\"fontSize\": 0", "node.fontSize: must be above 0"},
        {"node", "\"size\": [-1, 2]", "node.size: must not be negative"},
        {"node", "\"tag\": 1.5", "node.tag: must be a whole number"},
        {"node", "\"color\": [0, 0, 256]", "node.color: colour values go from 0 to 255"},
        {"text", "\"outline\": {\"size\": -1, \"color\": [0, 0, 0]}",
         "node.outline.size: must not be negative"},
        {"clip", "\"region\": [0, 0, 10]", "node.region: must be [x, y, width, height]"},
        {"listView", "\"children\": [{\"kind\": \"sprite\"}]",
         "node.children[0]: list items must be widgets"},
    };
    for (const PropertyCase& c : cases) {
        // The row for opacity becomes {"kind": "node", "opacity": 300}.
        const std::string node = std::string("{\"kind\": \"") + c.kind + "\", " + c.property + "}";
        // Adds the node's text to any failure in this round, which tells the rows apart.
        SCOPED_TRACE(node);
        // A new layout and error for each row, so nothing left by the row before can pass for a
        // result of this one.
        LayoutDef layout;
        std::string error;
        const bool ok = parseNode(node, layout, error);
        // Wrapped in a string to look at the characters; comparing the pointer with a literal
        // would compare addresses.
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(LayoutParserTest, PropertiesReachTheNodeDefinition) {
    LayoutDef layout;
    std::string error;
    ASSERT_TRUE(parseNode(R"({"kind": "textField", "name": "field", "tag": 4,
        "position": [10, 20], "anchor": [0, 1], "size": [100, 30], "scale": [2, 3],
        "rotation": 45, "z": 7, "visible": false, "opacity": 128, "color": [1, 2, 3],
        "touchEnabled": false, "enabled": false, "bright": false, "swallowTouches": false,
        "text": "hi", "placeholder": "name", "font": "Other.ttf", "fontSize": 30,
        "textColor": [4, 5, 6], "placeholderColor": [7, 8, 9, 10], "maxLength": 12,
        "password": true})",
                          layout, error))
        << error;
    // This reference points into the layout, which the second parse below fills again. It must not
    // be used after that point, which is why the list gets a reference of its own.
    const engine::NodeDef& n = layout.root.children[0];
    EXPECT_EQ(n.kind, engine::NodeKind::TextField);
    EXPECT_EQ(n.name, "field");
    EXPECT_EQ(n.tag, 4);
    EXPECT_EQ(n.position, engine::Vec2(10, 20));
    // Anchor, size and touchEnabled are optional values, so a property left out can be told from
    // one given. Presence is asserted first because reading an empty optional is undefined.
    ASSERT_TRUE(n.anchor.has_value());
    EXPECT_EQ(*n.anchor, engine::Vec2(0, 1));
    ASSERT_TRUE(n.size.has_value());
    EXPECT_EQ(n.size->width, 100.0f);
    EXPECT_EQ(n.size->height, 30.0f);
    EXPECT_EQ(n.scale, engine::Vec2(2, 3));
    EXPECT_EQ(n.rotation, 45.0f);
    EXPECT_EQ(n.zOrder, 7);
    EXPECT_FALSE(n.visible);
    EXPECT_EQ(n.opacity, 128);
    // Checking the last channel is enough to show the order: [1, 2, 3] puts 3 in blue, and a
    // reversed reading would give 1.
    EXPECT_EQ(n.color.b, 3);
    ASSERT_TRUE(n.touchEnabled.has_value());
    EXPECT_FALSE(*n.touchEnabled);
    EXPECT_FALSE(n.enabled);
    EXPECT_FALSE(n.bright);
    EXPECT_FALSE(n.swallowTouches);
    EXPECT_EQ(n.text, "hi");
    EXPECT_EQ(n.placeholder, "name");
    EXPECT_EQ(n.font, "Other.ttf");
    EXPECT_EQ(n.fontSize, 30.0f);
    EXPECT_EQ(n.textColor.b, 6);
    EXPECT_EQ(n.textColor.a, 255) << "three channels are opaque";
    // A fourth number is the alpha, so 10 replaces the opaque 255 that three numbers give.
    EXPECT_EQ(n.placeholderColor.a, 10);
    EXPECT_EQ(n.maxLength, 12);
    EXPECT_TRUE(n.password);

    // Covers the properties the text field cannot carry: those of a list, and the outline and
    // shadow of a text inside it.
    ASSERT_TRUE(parseNode(R"({"kind": "listView", "backgroundColor": [1, 2, 3, 4],
        "clipping": false, "direction": "horizontal", "itemsMargin": 5, "bounce": true,
        "children": [{"kind": "button"}, {"kind": "text", "shadow": {"offset": [1, -1],
        "color": [0, 0, 0, 9]}, "outline": {"size": 2, "color": [9, 9, 9]}}]})",
                          layout, error))
        << error;
    const engine::NodeDef& list = layout.root.children[0];
    EXPECT_EQ(list.backgroundColor.a, 4);
    ASSERT_TRUE(list.clipping.has_value());
    EXPECT_FALSE(*list.clipping);
    EXPECT_EQ(list.direction, engine::ui::ListDirection::Horizontal);
    EXPECT_EQ(list.itemsMargin, 5.0f);
    EXPECT_TRUE(list.bounce);
    // Asserted before children[1] is used below, since indexing past the end of a vector is
    // undefined.
    ASSERT_EQ(list.children.size(), 2u);
    const engine::NodeDef& text = list.children[1];
    // The file has no on or off value for the shadow; giving the shadow object is what turns it
    // on.
    EXPECT_TRUE(text.shadow);
    EXPECT_EQ(text.shadowOffset, engine::Vec2(1, -1));
    EXPECT_EQ(text.shadowColor.a, 9);
    EXPECT_EQ(text.outlineSize, 2);
    EXPECT_EQ(text.outlineColor.r, 9);
}

// The source says where every picture of the node comes from, wherever it stands in the file.
TEST(LayoutParserTest, APictureSourceAppliesToEveryPictureOfTheNode) {
    LayoutDef layout;
    std::string error;
    ASSERT_TRUE(parseNode(R"({"kind": "button", "source": "file", "normal": "a.png",
        "pressed": "b.png", "disabled": ""})",
                          layout, error))
        << error;
    const auto& pictures = layout.root.children[0].pictures;
    // Pictures are kept under their property names, so normal and pressed make two entries. The
    // empty name for disabled adds none, rather than an entry with an empty name.
    ASSERT_EQ(pictures.size(), 2u) << "an empty name sets no picture";
    EXPECT_EQ(pictures.at("normal").name, "a.png");
    EXPECT_EQ(pictures.at("normal").source, engine::ui::PictureSource::File);
    EXPECT_EQ(pictures.at("pressed").source, engine::ui::PictureSource::File);

    ASSERT_TRUE(parseNode(R"({"kind": "sprite", "picture": "p"})", layout, error)) << error;
    // Without a source the picture comes from a sheet. The node is fetched again through the
    // layout because the pictures reference above belongs to the previous parse.
    EXPECT_EQ(layout.root.children[0].pictures.at("picture").source,
              engine::ui::PictureSource::Sheet);
}

}  // namespace
