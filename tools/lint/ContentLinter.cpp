/*
 * Loads the game's content through the engine's own readers and caches and turns whatever fails
 * into lines of a report. The order matters: the requirements file is checked first and brings in
 * the sheets the code loads, then the remaining sheets are loaded, and the layouts come last,
 * because their pictures are looked up among the frames cached by then. The sprite frame and
 * texture caches are shared by the whole process and are emptied at the start of a run. The
 * engine's latest log message is kept on the side, so that a failed load can be reported with the
 * engine's own reason.
 */
#include "tools/lint/ContentLinter.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace ContentLinter {
namespace {

namespace fs = std::filesystem;

// The folders the game searches, in its order.
const std::vector<std::string> kSearchPaths = {"Anim",  "Combine",  "Data",  "Dafault", "Font",
                                               "Layer", "Particle", "Sound", "UI"};

// The first cast that succeeds names the node, so a class has to be tested before any of its bases
// that is also in the list; otherwise the base's name would hide it. New kinds need the same care.
std::string kindOf(const engine::Node* node) {
    using namespace engine;
    if (dynamic_cast<const ui::Button*>(node))
        return "button";
    if (dynamic_cast<const ui::CheckBox*>(node))
        return "checkBox";
    if (dynamic_cast<const ui::TextField*>(node))
        return "textField";
    if (dynamic_cast<const ui::Text*>(node))
        return "text";
    if (dynamic_cast<const ui::ImageView*>(node))
        return "image";
    if (dynamic_cast<const ui::ListView*>(node))
        return "listView";
    if (dynamic_cast<const ui::Panel*>(node))
        return "panel";
    if (dynamic_cast<const Sprite*>(node))
        return "sprite";
    if (dynamic_cast<const ClippingRectangleNode*>(node))
        return "clip";
    return "node";
}

// "any" and "widget" are wider than a single kind; every other word must equal the result of
// kindOf(). A node reported as "listView" therefore doesn't satisfy "panel", and a misspelt kind
// matches nothing.
bool kindMatches(const engine::Node* node, const std::string& wanted) {
    if (wanted == "any")
        return true;
    if (wanted == "widget")
        return dynamic_cast<const engine::ui::Widget*>(node) != nullptr;
    return kindOf(node) == wanted;
}

// Files below the directory with the extension, relative to it, sorted.
std::vector<std::string> filesWithExtension(const std::string& dir, const std::string& extension) {
    std::vector<std::string> found;
    // With an error code the iterator doesn't throw: a directory that can't be opened gives an
    // empty list.
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == extension) {
            found.push_back(fs::relative(it->path(), dir).generic_string());
        }
    }
    // Iteration order is unspecified, so sorting keeps the load order and the report the same
    // between runs.
    std::sort(found.begin(), found.end());
    return found;
}

// Ties one report to one run. The checks communicate through the engine's caches: what loadSheet()
// brings in is what the picture and timeline checks look up.
class Linter {
  public:
    explicit Linter(Report& report) : report_(report) {}

    void problem(const std::string& file, const std::string& what) {
        report_.problems.push_back(file + ": " + what);
    }

    void loadSheet(const std::string& sheet, const std::string& texture) {
        // Counts attempts, so a sheet that fails to load is included in the number.
        ++report_.sheets;
        if (!engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet, texture)) {
            problem(sheet,
                    "does not load with texture " + texture + " (" + lastEngineMessage_ + ")");
        }
    }

    // Walks the layout's definition rather than built nodes, so each problem can name the place in
    // the data. The path grows with the depth: the third child of the root's first child is
    // root.children[0].children[2].
    void checkPictures(const std::string& file, const engine::NodeDef& node,
                       const std::string& where) {
        for (const auto& [property, picture] : node.pictures) {
            std::string at =
                where + (node.name.empty() ? "" : " \"" + node.name + "\"") + " " + property;
            // A sheet picture needs a frame that is already cached, so the layout's sheets must be
            // loaded before this runs. A picture file is actually loaded, which also catches a
            // file that exists but can't be read as an image.
            if (picture.source == engine::ui::PictureSource::Sheet) {
                if (!engine::SpriteFrameCache::getInstance().hasSpriteFrame(picture.name)) {
                    problem(file, at + " names sprite frame \"" + picture.name +
                                      "\", which no sheet has");
                }
            } else if (!engine::TextureCache::getInstance().addImage(picture.name)) {
                problem(file, at + " names picture file \"" + picture.name +
                                  "\", which cannot be loaded");
            }
        }
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            checkPictures(file, node.children[i], where + ".children[" + std::to_string(i) + "]");
        }
    }

    // Goes from definition to sheets, pictures and built tree, each step needing the one before
    // it.
    void checkLayout(const std::string& file) {
        ++report_.layouts;
        engine::LayoutDef layout;
        if (!engine::LayoutReader::loadDefinition(file, layout)) {
            problem(file, lastEngineMessage_);
            // Without a definition there is nothing to look up, and going on would only report
            // faults of an empty layout.
            return;
        }
        for (const auto& [sheet, texture] : layout.sheets) {
            // The load is tried only when the sheet isn't cached yet, so layouts that share a
            // sheet don't load it again.
            if (!engine::SpriteFrameCache::getInstance().isSheetLoaded(sheet) &&
                !engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet, texture)) {
                problem(file, "brings sheet " + sheet + " with texture " + texture +
                                  ", which does not load (" + lastEngineMessage_ + ")");
            }
        }
        checkPictures(file, layout.root, "root");
        // findNodeByPath() returns plain pointers into this tree, so the root has to be held for
        // as long as the tracks are checked.
        engine::RefPtr<engine::Node> root(engine::LayoutReader::buildNode(layout));
        for (const engine::TrackDef& track : layout.timeline.tracks) {
            engine::Node* node = engine::LayoutReader::findNodeByPath(root.get(), track.nodePath);
            if (!node) {
                problem(file, "the timeline animates \"" + track.nodePath +
                                  "\", which is not in the layout");
            }
            // The remaining checks concern frame names, which matter only to tracks that change
            // the sprite frame; for other tracks finding the node is enough.
            if (track.property != engine::TrackProperty::SpriteFrame)
                continue;
            // Only sprites and images show sprite frames; on other kinds the track does nothing.
            if (node && !kindMatches(node, "sprite") && !kindMatches(node, "image")) {
                problem(file, "the timeline changes the sprite frame of \"" + track.nodePath +
                                  "\", which is a " + kindOf(node) + ", not a sprite or image");
            }
            // Runs even when the node wasn't found, so one pass reports both the wrong path and
            // the missing frames.
            for (const engine::KeyframeDef& key : track.keys) {
                if (!engine::SpriteFrameCache::getInstance().hasSpriteFrame(key.frameName)) {
                    problem(file, "the timeline shows sprite frame \"" + key.frameName +
                                      "\", which no sheet has");
                }
            }
        }
    }

    // Checks what the code expects of the content, as listed in a JSON object with three optional
    // parts: "files" to exist, "sheets" to load, and "layouts" with the nodes and animations they
    // must have. A faulty entry is reported and the next one still checked.
    void checkRequirements() {
        const std::string name = "LayoutRequirements.json";
        std::string text = engine::FileUtils::getInstance().getStringFromFile(name);
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        // The root must be an object before HasMember() may be called on it, and the same goes for
        // the type tests ahead of each GetString() below.
        if (text.empty() || document.HasParseError() || !document.IsObject()) {
            problem(name, "missing or not a JSON object");
            return;
        }
        if (document.HasMember("files") && document["files"].IsArray()) {
            for (const auto& file : document["files"].GetArray()) {
                if (!file.IsString() ||
                    !engine::FileUtils::getInstance().isFileExist(file.GetString())) {
                    problem(name, std::string("the code loads \"") +
                                      (file.IsString() ? file.GetString() : "?") +
                                      "\", which does not exist");
                }
            }
        }
        if (document.HasMember("sheets") && document["sheets"].IsArray()) {
            for (const auto& pair : document["sheets"].GetArray()) {
                // Size and types are tested from left to right, so pair[0] and pair[1] are read
                // only when there are exactly two elements.
                if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsString() ||
                    !pair[1].IsString()) {
                    problem(name, "each sheet entry must be [sheet, texture]");
                    continue;
                }
                // The sheet stays in the cache, and the layouts checked later rely on its frames.
                loadSheet(pair[0].GetString(), pair[1].GetString());
            }
        }
        if (!document.HasMember("layouts") || !document["layouts"].IsObject())
            return;
        for (const auto& entry : document["layouts"].GetObject()) {
            const std::string file = entry.name.GetString();
            if (!entry.value.IsObject()) {
                problem(name, "the entry of " + file +
                                  " must be {\"nodes\": {...}, \"animations\": [...]}");
                continue;
            }
            engine::LayoutDef layout;
            if (!engine::LayoutReader::loadDefinition(file, layout)) {
                problem(file, "required by the code but " + lastEngineMessage_);
                continue;
            }
            engine::RefPtr<engine::Node> root(engine::LayoutReader::buildNode(layout));
            // Built only to ask for animation names; it isn't run on the tree.
            engine::RefPtr<engine::Timeline> timeline(engine::Timeline::create(layout.timeline));
            const auto& wanted = entry.value;
            if (wanted.HasMember("nodes") && wanted["nodes"].IsObject()) {
                for (const auto& node : wanted["nodes"].GetObject()) {
                    std::string path = node.name.GetString();
                    // A value that isn't a string asks only that the node exists, the same as
                    // "any".
                    std::string kind = node.value.IsString() ? node.value.GetString() : "any";
                    engine::Node* found = engine::LayoutReader::findNodeByPath(root.get(), path);
                    if (!found) {
                        // A missing node is reported once, and its kind is tested only when there
                        // is a node.
                        problem(file, "has no node \"" + path + "\", which the code looks up");
                    } else if (!kindMatches(found, kind)) {
                        problem(file, "node \"" + path + "\" is a " + kindOf(found) +
                                          ", the code needs a " + kind);
                    }
                }
            }
            if (wanted.HasMember("animations") && wanted["animations"].IsArray()) {
                for (const auto& animation : wanted["animations"].GetArray()) {
                    if (animation.IsString() && !timeline->hasAnimation(animation.GetString())) {
                        problem(file, std::string("has no animation \"") + animation.GetString() +
                                          "\", which the code plays");
                    }
                }
            }
        }
    }

    // Changes settings shared by the process: the log sink, resource root, search paths and
    // caches. Only the log sink is put back at the end.
    void run(const std::string& resourceDir) {
        // Engine messages (parse errors and the like) are kept to quote them in problems.
        engine::LogSink previous =
            engine::setLogSink([this](std::string_view line) { lastEngineMessage_ = line; });
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(resourceDir);
        files.setSearchPaths(kSearchPaths);
        // Frames or textures left from earlier loading could satisfy a lookup and hide content
        // missing from this directory.
        engine::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        checkRequirements();
        // Other sheets: the texture named in the sheet, in the sheet's folder.
        for (const std::string& sheet : filesWithExtension(resourceDir, ".plist")) {
            // Asks by bare file name, Scene.plist for UI/Scene.plist, because the requirements may
            // name a sheet that way and with a texture of their own.
            if (engine::SpriteFrameCache::getInstance().isSheetLoaded(
                    fs::path(sheet).filename().string()))
                continue;
            rapidjson::Document document;
            std::string text = files.getStringFromFile(sheet);
            document.Parse(text.c_str(), text.size());
            // The fallback is a picture of the same name beside the sheet: UI/a.plist gives
            // UI/a.png. A "texture" entry of "b.png" makes it UI/b.png.
            std::string texture = fs::path(sheet).replace_extension(".png").generic_string();
            // HasMember() is reached only for a parsed object. A sheet that isn't one keeps the
            // fallback name and goes to loadSheet(), which reports it if the engine refuses it.
            if (!document.HasParseError() && document.IsObject() && document.HasMember("texture") &&
                document["texture"].IsString()) {
                texture = (fs::path(sheet).parent_path() / document["texture"].GetString())
                              .generic_string();
            }
            loadSheet(sheet, texture);
        }
        for (const std::string& layout : filesWithExtension(resourceDir, ".csb"))
            checkLayout(layout);
        // The sink set above captures this object, so it has to be replaced before the object is
        // destroyed, or the next engine message would write to freed memory.
        engine::setLogSink(previous);
    }

  private:
    // Owned by the caller, and has to outlive the linter.
    Report& report_;
    // Holds just the latest message, each one overwriting the last, so it should be read straight
    // after the call that failed. It's a copy, because the sink receives only a view of the text.
    std::string lastEngineMessage_;
};

}  // namespace

// The linter lives for this one statement and fills the local report, which is returned even when
// nothing could be loaded; failures show up as problems in it.
Report lintResources(const std::string& resourceDir) {
    Report report;
    Linter(report).run(resourceDir);
    return report;
}

}  // namespace ContentLinter
