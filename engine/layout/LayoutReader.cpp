/*
 * Turns a layout file into a live node tree in two separate stages. loadDefinition reads and
 * checks the text and yields a plain LayoutDef; buildNode then walks that definition, making each
 * node by kind, applying the shared properties and attaching children recursively. createNode and
 * createTimeline take the definition from LayoutCache instead of reading the file themselves. The
 * stages share no state here beyond that cache and the sprite frame cache, which must hold the
 * layout's sheets before its nodes are made.
 */
#include "engine/layout/LayoutReader.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutCache.h"
#include "engine/layout/LayoutParser.h"
#include "engine/layout/LayoutRoot.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/text/TextLimits.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine {
namespace LayoutReader {
namespace {

// An absent key gives an empty name, so callers can fill each picture slot without checking which
// ones the layout sets.
std::string pictureName(const NodeDef& def, const char* key) {
    auto found = def.pictures.find(key);
    return found == def.pictures.end() ? std::string() : found->second.name;
}

// One source stands for the whole node: it is read from the first entry, so this relies on a
// node's pictures sharing a source. With no pictures the answer is Sheet.
ui::PictureSource pictureSource(const NodeDef& def) {
    return def.pictures.empty() ? ui::PictureSource::Sheet : def.pictures.begin()->second.source;
}

// Sets only what is particular to the kind. Name, size, position and the like come from
// applyCommon, which callers run on the result.
Node* makeNode(const NodeDef& def) {
    switch (def.kind) {
        case NodeKind::Node:
            return Node::create();
        case NodeKind::Sprite: {
            Sprite* sprite = Sprite::create();
            auto picture = def.pictures.find("picture");
            if (picture != def.pictures.end()) {
                sprite->setSpriteFrame(
                    ui::loadPicture(picture->second.name, picture->second.source));
            }
            sprite->setFlippedX(def.flipX);
            sprite->setFlippedY(def.flipY);
            return sprite;
        }
        case NodeKind::ImageView: {
            ui::ImageView* image = ui::ImageView::create();
            // The flag is the inverse of the definition's: stretch true passes false here.
            image->setIgnoreContentAdaptWithSize(!def.stretch);
            image->loadTexture(pictureName(def, "picture"), pictureSource(def));
            return image;
        }
        case NodeKind::Button: {
            ui::Button* button = ui::Button::create();
            button->loadTextures(pictureName(def, "normal"), pictureName(def, "pressed"),
                                 pictureName(def, "disabled"), pictureSource(def));
            return button;
        }
        case NodeKind::Text: {
            ui::Text* text = ui::Text::create();
            text->setFontName(def.font);
            text->setFontSize(def.fontSize);
            text->setTextColor(def.textColor);
            if (def.outlineSize > 0)
                text->enableOutline(def.outlineColor, def.outlineSize);
            if (def.shadow)
                text->enableShadow(def.shadowColor, def.shadowOffset);
            text->setString(def.text);
            return text;
        }
        case NodeKind::TextField: {
            ui::TextField* field = ui::TextField::create(def.placeholder, def.font, def.fontSize);
            field->setTextColor(def.textColor);
            field->setPlaceHolderColor(def.placeholderColor);
            field->setMaxLength(def.maxLength);
            field->setPasswordEnabled(def.password);
            field->setString(def.text);
            return field;
        }
        case NodeKind::CheckBox: {
            ui::CheckBox* box = ui::CheckBox::create();
            box->loadTextures(pictureName(def, "background"),
                              pictureName(def, "backgroundSelected"), pictureName(def, "cross"),
                              pictureName(def, "backgroundDisabled"),
                              pictureName(def, "crossDisabled"), pictureSource(def));
            box->setSelected(def.selected);
            return box;
        }
        // Both kinds share the panel settings, so the list is handled through a Panel pointer and
        // its extras are added further down.
        case NodeKind::Panel:
        case NodeKind::ListView: {
            ui::Panel* panel =
                def.kind == NodeKind::Panel ? ui::Panel::create() : ui::ListView::create();
            panel->setBackgroundColor(def.backgroundColor);
            std::string background = pictureName(def, "backgroundImage");
            if (!background.empty())
                panel->setBackgroundImage(background, pictureSource(def));
            // Clipping is optional: when the layout leaves it out, the panel keeps the setting it
            // was created with. ClippingRect below instead turns it on by default.
            if (def.clipping)
                panel->setClippingEnabled(*def.clipping);
            if (auto* list = dynamic_cast<ui::ListView*>(panel)) {
                list->setDirection(def.direction);
                list->setItemsMargin(def.itemsMargin);
                list->setBounceEnabled(def.bounce);
            }
            return panel;
        }
        case NodeKind::ClippingRect: {
            ClippingRectangleNode* clip = ClippingRectangleNode::create(def.region);
            clip->setClippingEnabled(def.clipping.value_or(true));
            return clip;
        }
    }
    // Each case above returns, so only a kind value outside the switch gets here. It becomes a
    // plain node, and its children are still built.
    return Node::create();
}

// Runs after makeNode, so a value set here replaces one the kind-specific code left. Anchor and
// size are optional, and when unset the node keeps what it already has. The z-order is not applied
// here because it is passed when the node is attached.
void applyCommon(const NodeDef& def, Node& node) {
    node.setName(def.name);
    node.setTag(def.tag);
    if (def.anchor)
        node.setAnchorPoint(*def.anchor);
    if (def.size)
        node.setContentSize(*def.size);
    node.setPosition(def.position);
    node.setScaleX(def.scale.x);
    node.setScaleY(def.scale.y);
    node.setRotation(def.rotation);
    node.setVisible(def.visible);
    node.setOpacity(def.opacity);
    node.setColor(def.color);
    // Touch and enabled settings exist only on widgets; for sprites and plain nodes they are
    // skipped silently.
    if (auto* widget = dynamic_cast<ui::Widget*>(&node)) {
        if (def.touchEnabled)
            widget->setTouchEnabled(*def.touchEnabled);
        widget->setEnabled(def.enabled);
        widget->setBright(def.bright);
        widget->setSwallowTouches(def.swallowTouches);
    }
}

// Depth first: a child gets its properties and its whole subtree before it is attached to the
// parent.
void buildChildren(const NodeDef& def, Node& parent) {
    auto* list = dynamic_cast<ui::ListView*>(&parent);
    for (const NodeDef& childDef : def.children) {
        Node* child = makeNode(childDef);
        applyCommon(childDef, *child);
        buildChildren(childDef, *child);
        if (list) {
            // The cast is unchecked, so children of a list must be widget kinds. Items follow
            // definition order, and their zOrder is not used.
            list->pushBackCustomItem(static_cast<ui::Widget*>(child));
        } else {
            parent.addChild(child, childDef.zOrder);
        }
    }
}

// A text the rasteriser would refuse makes the file malformed, so that the refusal names it.
bool textsFit(const NodeDef& def, std::string& error) {
    // Both strings are checked whatever the node's kind. The limits are inclusive, so a text of
    // exactly kMaxTextBytes passes, and lines are counted only once the byte size is within
    // bounds.
    for (const std::string* text : {&def.text, &def.placeholder}) {
        if (text->size() > kMaxTextBytes ||
            countTextLines(text->data(), text->size()) > kMaxTextLines) {
            error = "the text of node \"" + def.name + "\" has " + std::to_string(text->size()) +
                    " bytes and " + std::to_string(countTextLines(text->data(), text->size())) +
                    " lines, more than the " + std::to_string(kMaxTextBytes) + " bytes and " +
                    std::to_string(kMaxTextLines) + " lines that can be drawn";
            return false;
        }
    }
    // The search stops at the first offender, so the error names one node even if several are too
    // long.
    for (const NodeDef& child : def.children) {
        if (!textsFit(child, error))
            return false;
    }
    return true;
}

}  // namespace

bool loadDefinition(const std::string& layoutFile, LayoutDef& layout) {
    std::string text = FileUtils::getInstance().getStringFromFile(layoutFile);
    // An empty file is treated like a missing one and gets the same log line.
    if (text.empty()) {
        logf("layout: %s not found", layoutFile.c_str());
        return false;
    }
    std::string error;
    // The text check needs the parsed tree, so it runs only after parse succeeds. On a false
    // return the layout may already be filled and should be discarded.
    if (!LayoutParser::parse(text, layoutFile, layout, error) || !textsFit(layout.root, error)) {
        logf("layout: %s is malformed: %s", layoutFile.c_str(), error.c_str());
        return false;
    }
    return true;
}

Node* buildNode(const LayoutDef& layout) {
    // As a studio file does, the layout brings its own sheets; one that does not load is logged
    // by the cache, and the pictures it would have given draw nothing.
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    // Sheets go in before any node is made, since makeNode loads pictures as it goes. Those
    // already loaded are skipped.
    for (const auto& [sheet, texture] : layout.sheets) {
        if (!frames.isSheetLoaded(sheet))
            frames.addSpriteFramesWithFile(sheet, texture);
    }
    // The root is always a LayoutRoot and bypasses makeNode, so only the common properties of its
    // definition take effect, not its kind, pictures or text.
    LayoutRoot* root = LayoutRoot::create(layout.sourceFile);
    applyCommon(layout.root, *root);
    buildChildren(layout.root, *root);
    return root;
}

// Each segment is looked up from the node the previous one found, and a null result ends the walk.
// Empty segments are skipped: "panel//title/" looks up "panel", then "title". An empty path
// returns base itself.
Node* findNodeByPath(Node* base, const std::string& path) {
    Node* node = base;
    std::size_t begin = 0;
    while (node && begin < path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        if (end > begin)
            node = node->findDescendantByName(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return node;
}

// Each call builds a fresh tree from the cached definition; null means the cache gave no entry.
Node* createNode(const std::string& layoutFile) {
    const LayoutCache::Entry* entry = LayoutCache::getInstance().find(layoutFile);
    return entry ? buildNode(entry->layout) : nullptr;
}

Timeline* createTimeline(const std::string& layoutFile) {
    const LayoutCache::Entry* entry = LayoutCache::getInstance().find(layoutFile);
    return entry ? Timeline::create(entry->timeline) : nullptr;
}

}  // namespace LayoutReader
}  // namespace engine
