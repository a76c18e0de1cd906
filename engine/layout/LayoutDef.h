#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/layout/TimelineDef.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Picture.h"

namespace engine {

// The node kinds of a layout file (docs/layouts.md names them in the file).
enum class NodeKind {
    Node,
    Sprite,
    ImageView,
    Button,
    Text,
    TextField,
    CheckBox,
    ListView,
    Panel,
    ClippingRect
};

struct PictureDef {
    std::string name;
    ui::PictureSource source = ui::PictureSource::Sheet;
};

// One node of a layout file with every property it may carry; each kind reads its own.
struct NodeDef {
    NodeKind kind = NodeKind::Node;
    std::string name;
    int tag = -1;
    Vec2 position;
    std::optional<Vec2> anchor;  // the kind's default when absent
    std::optional<Size> size;    // the picture's or text's size when absent
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    int zOrder = 0;
    bool visible = true;
    std::uint8_t opacity = 255;
    Color3B color;

    // Widgets.
    std::optional<bool> touchEnabled;  // on for buttons, check boxes, text fields and lists
    bool enabled = true;
    bool bright = true;
    bool swallowTouches = true;

    // Pictures by property name: "picture" (sprite, image), "normal", "pressed", "disabled"
    // (button), "background", "backgroundSelected", "cross", "backgroundDisabled",
    // "crossDisabled" (check box), "backgroundImage" (panel, list).
    std::map<std::string, PictureDef> pictures;
    bool flipX = false;
    bool flipY = false;
    bool stretch = false;

    // Texts.
    std::string text;
    std::string placeholder;
    std::string font = "DFFN_Y8.TTC";
    float fontSize = 24.0f;
    Color4B textColor{255, 255, 255, 255};
    Color4B placeholderColor{166, 166, 166, 255};
    int outlineSize = 0;
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 128};
    Vec2 shadowOffset{2.0f, -2.0f};
    int maxLength = 0;
    bool password = false;
    bool selected = false;

    // Containers.
    Color4B backgroundColor{0, 0, 0, 0};
    std::optional<bool> clipping;  // on for lists and clipping rectangles
    ui::ListDirection direction = ui::ListDirection::Vertical;
    float itemsMargin = 0.0f;
    bool bounce = false;
    Rect region;

    std::vector<NodeDef> children;
};

// A whole layout file: the node tree and its timeline.
struct LayoutDef {
    std::string sourceFile;
    // The sprite sheets (sheet file, texture file) the layout's pictures come from; building the
    // layout loads those not loaded yet.
    std::vector<std::pair<std::string, std::string>> sheets;
    NodeDef root;
    TimelineDef timeline;
};

}  // namespace engine
