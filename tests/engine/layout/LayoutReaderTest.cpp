/*
 * Takes layout files from text to live nodes and timelines and checks each stage, including what
 * is logged when one fails. Most tests write a small file, build it with createNode or
 * createTimeline, and inspect the resulting objects by name. The damage test instead calls the
 * parser directly and builds whatever it accepts. Sprite frames and textures live in singletons,
 * so SetUp clears them and loads one sheet before each test. Where messages matter, a LogCapture
 * is set up before the call it has to observe.
 */
#include "engine/layout/LayoutReader.h"

#include "engine/layout/LayoutParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutRoot.h"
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
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingRenderer.h"

namespace {

// Layout files written into the test's own directory, found through a search path; the
// title sheet is loaded for the sprite frames.
class LayoutReaderTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The data directory comes first, so the files written here are found before shipped ones
        // of the same name. The other two supply the sheets, pictures and the real layout used
        // below.
        engine::FileUtils::getInstance().setSearchPaths({dataDir(), "UI", "Dafault"});
        // Frames and textures left in these singletons by an earlier test could hide a missing
        // load, so both are emptied before the sheet is added. The order matters: clearing
        // afterwards would take away the frames the tests need.
        engine::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        // A fatal failure in SetUp keeps the test body from running, so a missing sheet is
        // reported here and not as many wrong sizes later.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("UI_Wait.plist",
                                                                                    "UI_Wait.png"));
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        EngineFixture::TearDown();
    }

    // The purge makes the look-up search again for this name, even if an earlier search found
    // nothing or another file. Without it a test could read a remembered answer.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dataDir() + "/" + name) << text;
        engine::FileUtils::getInstance().purgeCachedEntries();
    }
};

// One tree with a node of each kind. The root has to be a plain node, so a panel below it holds
// the rest. Two images use the same picture and size and differ only in "stretch". The timeline
// runs at 30 frames per second for 20 frames and swaps the skull's picture at frame 10.
const char* const kEveryKind = R"({
  "root": {"name": "Root", "children": [
    {"kind": "panel", "name": "page", "size": [640, 1136], "backgroundColor": [10, 20, 30], "clipping": true,
     "children": [
      {"name": "group", "tag": 7, "position": [10, 20], "z": 3, "visible": false, "opacity": 128,
       "color": [255, 0, 0], "scale": [2, 3], "rotation": 45, "anchor": [0.25, 0.75]},
      {"kind": "sprite", "name": "skull", "picture": "Resource/UI/HeadPage/skull.png", "flipX": true},
      {"kind": "image", "name": "logo", "picture": "Logo.png", "source": "file", "stretch": true, "size": [50, 60]},
      {"kind": "image", "name": "logoAsDrawn", "picture": "Logo.png", "source": "file", "size": [50, 60]},
      {"kind": "button", "name": "start", "normal": "Resource/UI/HeadPage/start-00.png",
       "pressed": "Resource/UI/HeadPage/start-01.png", "enabled": false, "bright": false},
      {"kind": "text", "name": "title", "text": "Hi", "font": "DFFN_Y8.TTC", "fontSize": 30,
       "textColor": [1, 2, 3, 4], "outline": {"size": 2, "color": [5, 6, 7]},
       "shadow": {"offset": [3, -3], "color": [8, 9, 10, 11]}},
      {"kind": "textField", "name": "nick", "placeholder": "name", "maxLength": 8, "password": true},
      {"kind": "checkBox", "name": "agree", "background": "Resource/UI/Wait/musicc-00.png",
       "cross": "Resource/UI/Wait/musicc-01.png", "selected": true},
      {"kind": "listView", "name": "list", "size": [200, 100], "direction": "horizontal", "itemsMargin": 4,
       "bounce": true, "children": [
         {"kind": "image", "name": "item1", "picture": "Resource/UI/Wait/soundc-00.png"},
         {"kind": "image", "name": "item2", "picture": "Resource/UI/Wait/soundc-01.png"}]},
      {"kind": "clip", "name": "window", "region": [1, 2, 30, 40]}
    ]}
  ]},
  "timeline": {"fps": 30, "duration": 20,
    "animations": [{"name": "Start", "start": 0, "end": 20}, {"name": "Blink", "start": 5, "end": 10}],
    "events": [{"frame": 10, "name": "Half"}],
    "tracks": [{"node": "page/skull", "property": "frame",
                "keys": [{"frame": 0, "value": "Resource/UI/HeadPage/skull.png"},
                         {"frame": 10, "value": "Resource/UI/HeadPage/tomb.png"}]}]}
})";

TEST_F(LayoutReaderTest, BuildsEveryKindWithItsProperties) {
    write("Every.csb", kEveryKind);
    engine::Scene* scene = runEmptyScene();
    LogCapture log;
    engine::Node* root = engine::LayoutReader::createNode("Every.csb");
    ASSERT_NE(root, nullptr);
    // A complete file must load without a single log line. The front line is read only when the
    // check fails, that is, when there is one; on an empty log that read would be undefined.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    auto* layoutRoot = dynamic_cast<engine::LayoutRoot*>(root);
    ASSERT_NE(layoutRoot, nullptr);
    EXPECT_EQ(layoutRoot->getSourceFile(), "Every.csb");
    EXPECT_EQ(root->getName(), "Root");

    // The cast gives null when the node was built as another type, so each of these casts checks
    // the kind. The assertion after it protects the uses that follow.
    auto* page = dynamic_cast<engine::ui::Panel*>(root->getChildByName("page"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isClippingEnabled());
    EXPECT_EQ(page->getBackgroundColor(), engine::Color4B(10, 20, 30, 255));
    EXPECT_EQ(page->getAnchorPoint(), engine::Vec2(0, 0));

    // Found by its tag, while the name is checked separately, so both ways of finding a node are
    // covered.
    engine::Node* group = page->getChildByTag(7);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getName(), "group");
    EXPECT_EQ(group->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(group->getLocalZOrder(), 3);
    // The group stands first in the file, so its place at the end of the children comes from its
    // z-order of 3.
    EXPECT_EQ(page->getChildren().back(), group);  // the highest z-order draws last
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(group->getOpacity(), 128);
    EXPECT_EQ(group->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_FLOAT_EQ(group->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(group->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(group->getRotation(), 45.0f);
    EXPECT_EQ(group->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));

    auto* skull = dynamic_cast<engine::Sprite*>(page->getChildByName("skull"));
    ASSERT_NE(skull, nullptr);
    // The layout gives the skull no size; 96 x 96 comes from the sprite frame in the sheet that
    // SetUp loaded.
    EXPECT_EQ(skull->getContentSize(), engine::Size(96, 96));
    EXPECT_TRUE(skull->isFlippedX());

    auto* logo = dynamic_cast<engine::ui::ImageView*>(page->getChildByName("logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getContentSize(), engine::Size(50, 60));  // stretched, not the picture's size
    // Fetches the picture's own size for the comparison, so the test does not repeat the numbers.
    engine::Texture* logoPicture = engine::TextureCache::getInstance().addImage("Logo.png");
    ASSERT_NE(logoPicture, nullptr);
    // Not stretched: the picture's size, whatever size is given.
    EXPECT_EQ(page->getChildByName("logoAsDrawn")->getContentSize(),
              engine::Size(static_cast<float>(logoPicture->getWidth()),
                           static_cast<float>(logoPicture->getHeight())));

    auto* start = dynamic_cast<engine::ui::Button*>(page->getChildByName("start"));
    ASSERT_NE(start, nullptr);
    // The button has no size in the file either and takes that of its normal picture.
    EXPECT_EQ(start->getContentSize(), engine::Size(280, 96));
    EXPECT_EQ(start->getPressedPicture(), "Resource/UI/HeadPage/start-01.png");
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(start->isBright());
    // Being enabled and taking touches are separate settings: the file disables the button but
    // does not mention touches, so they stay on. A text that does not mention them has them off,
    // as checked further down.
    EXPECT_TRUE(start->isTouchEnabled());

    auto* title = dynamic_cast<engine::ui::Text*>(page->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hi");
    EXPECT_FLOAT_EQ(title->getFontSize(), 30.0f);
    EXPECT_EQ(title->getStyle().color, engine::Color4B(1, 2, 3, 4));
    EXPECT_EQ(title->getStyle().outlineSize, 2);
    // Three channels in the file make an opaque colour, while the text colour above has a fourth
    // and keeps its alpha of 4.
    EXPECT_EQ(title->getStyle().outlineColor, engine::Color4B(5, 6, 7, 255));
    EXPECT_TRUE(title->getStyle().shadow);
    EXPECT_EQ(title->getStyle().shadowOffset, engine::Vec2(3, -3));
    EXPECT_FALSE(title->isTouchEnabled());

    auto* nick = dynamic_cast<engine::ui::TextField*>(page->getChildByName("nick"));
    ASSERT_NE(nick, nullptr);
    EXPECT_EQ(nick->getPlaceHolder(), "name");
    EXPECT_EQ(nick->getMaxLength(), 8);
    EXPECT_TRUE(nick->isPasswordEnabled());

    auto* agree = dynamic_cast<engine::ui::CheckBox*>(page->getChildByName("agree"));
    ASSERT_NE(agree, nullptr);
    EXPECT_TRUE(agree->isSelected());

    auto* list = dynamic_cast<engine::ui::ListView*>(page->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), engine::ui::ListDirection::Horizontal);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 4.0f);
    EXPECT_TRUE(list->isBounceEnabled());
    // Asserted first because the lines below take items by position.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "item2");
    // Finding an item by name from the list gives the same node as its position, so items are
    // built into the list itself and not copied.
    EXPECT_EQ(list->findDescendantByName("item1"), list->getItem(0));

    auto* window = dynamic_cast<engine::ClippingRectangleNode*>(page->getChildByName("window"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getClippingRegion(), engine::Rect(1, 2, 30, 40));
    // The clip node says nothing about clipping, so this is its default; the panel above had to
    // ask for it.
    EXPECT_TRUE(window->isClippingEnabled());

    engine::Timeline* timeline = engine::LayoutReader::createTimeline("Every.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_FLOAT_EQ(timeline->getFramesPerSecond(), 30.0f);
    EXPECT_EQ(timeline->getDuration(), 20);
    EXPECT_TRUE(timeline->hasAnimation("Blink"));
    scene->addChild(root);
    // The timeline looks for its track's node, page/skull, in the tree it runs on, so it is run on
    // the layout's root.
    root->runAction(timeline);
    // Frame 12 lies after the last key at 10, so the picture of that key must hold. Before frame
    // 10 it would still be the skull.
    timeline->gotoFrameAndPause(12);
    EXPECT_EQ(skull->getSpriteFrame(), engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                                           "Resource/UI/HeadPage/tomb.png"));
}

TEST_F(LayoutReaderTest, MalformedOrMissingFilesAreLoggedWithTheirNameAndGiveNull) {
    // A file's text and a piece of the message it must cause.
    struct Case {
        const char* text;  // null: no file at all
        const char* hint;
    };
    // Nesting deep enough to exhaust the stack of a recursive reader: in the JSON itself, and
    // in well-formed nodes (reading, building and destroying a tree recurse per level).
    const std::string deepJson = "{\"root\": {}, \"comment\": " + std::string(1000000, '[');
    // Each level adds an opening piece here and a closing one in the second loop, 20000 of each
    // around an empty node. The text is therefore valid JSON and can be refused only for its
    // depth, unlike deepJson, whose brackets are never closed.
    std::string deepNodes = "{\"root\": ";
    for (int level = 0; level < 20000; ++level)
        deepNodes += "{\"children\": [";
    deepNodes += "{}";
    for (int level = 0; level < 20000; ++level)
        deepNodes += "]}";
    deepNodes += "}";
    // The rows hold bare pointers into the two long strings, so those must be complete before the
    // table is built and must stay unchanged while it is used. Most rows have a single fault: an
    // animation ending at 11 in a duration of 10, or a key at frame 2 after one at 5.
    const Case cases[] = {
        {nullptr, "not found"},
        {deepJson.c_str(), "not JSON"},
        {deepNodes.c_str(), "nest deeper than 100 levels"},
        {"{\"root\": {", "not JSON"},
        {"[1, 2]", "needs an object with \"root\""},
        {R"({"root": {"kind": "gadget"}})", "unknown kind \"gadget\""},
        {R"({"root": {"children": [{"kind": "text", "fontSize": "big"}]}})",
         "root.children[0].fontSize: must be a number"},
        {R"({"root": {"children": [{"kind": "text", "normal": "x"}]}})",
         "normal: is not a property of kind \"text\""},
        {R"({"root": {"kind": "panel"}})", "the root must be a plain node"},
        {R"({"root": {"children": [{"position": [1]}]}})", "position: must be [x, y]"},
        {R"({"root": {"children": [{"kind": "listView", "children": [{"kind": "sprite"}]}]}})",
         "list items must be widgets"},
        {R"({"root": {}, "timeline": {"duration": 10, "animations": [{"name": "A", "start": 0, "end": 11}]}})",
         "start <= end <= duration"},
        {R"({"root": {}, "timeline": {"duration": 10, "tracks": [{"node": "a", "property": "opacity",
            "keys": [{"frame": 5, "value": 1}, {"frame": 2, "value": 0}]}]}})",
         "rising frame order"},
        {R"({"root": {}, "timeline": {"duration": 10, "tracks": [{"node": "a", "property": "wobble", "keys": []}]}})",
         "unknown property \"wobble\""},
        {R"({"root": {}, "timeline": {"animations": []}})", "needs \"duration\""},
        {R"({"root": {}, "sheets": "UI_GetRole.plist"})", "sheets: must be a list"},
        {R"({"root": {}, "sheets": [["UI_GetRole.plist"]]})",
         "sheets[0]: must be [sheet, texture]"},
        {R"({"root": {}, "sheets": [["UI_GetRole.plist", ""]]})",
         "sheets[0]: must be [sheet, texture]"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets a file name of its own, from Bad0.csb up, so no result or look-up from
        // one case can answer for another. Bad0.csb is never written, which makes it the missing
        // file.
        std::string name = "Bad" + std::to_string(index++) + ".csb";
        if (c.text)
            write(name, c.text);
        LogCapture log;
        EXPECT_EQ(engine::LayoutReader::createNode(name), nullptr) << name;
        // Both ways in must refuse the file, even when only the node part or only the timeline
        // part is wrong.
        EXPECT_EQ(engine::LayoutReader::createTimeline(name), nullptr) << name;
        ASSERT_FALSE(log.lines().empty()) << name;
        // The first line must already name the file and the fault, so a vague message followed by
        // a better one does not pass.
        EXPECT_NE(log.lines().front().find(name), std::string::npos) << log.lines().front();
        EXPECT_NE(log.lines().front().find(c.hint), std::string::npos) << log.lines().front();
    }
}

// Damaged copies of a real layout: cut anywhere, or with bytes overwritten, they are refused
// or read, never a crash (the sanitizer build runs this too).
TEST_F(LayoutReaderTest, DamagedFilesNeverCrashTheReader) {
    const std::string text = engine::FileUtils::getInstance().getStringFromFile("HeadPage_2.csb");
    ASSERT_FALSE(text.empty());
    engine::LayoutDef layout;
    std::string error;
    // The whole text must parse first. Otherwise the cuts below would be refused for a reason that
    // has nothing to do with the cut.
    ASSERT_TRUE(engine::LayoutParser::parse(text, "HeadPage_2.csb", layout, error)) << error;
    // For a text of 1000 bytes the lengths run from 0 to 998. A length of 999 would drop only the
    // final line feed and leave a complete document, which is rightly accepted.
    for (std::size_t length = 0; length + 1 < text.size(); ++length) {
        // The last byte is a line feed; anything shorter lacks the final brace.
        EXPECT_FALSE(engine::LayoutParser::parse(text.substr(0, length), "cut", layout, error));
        EXPECT_FALSE(error.empty());
    }
    // Mostly characters with a meaning in JSON, so a hit tends to change the structure or a number
    // and reach deeper than a spoiled name would. The zero byte tests text that is not a plain C
    // string.
    const char replacements[] = {'"', '{', '}', '[', ']', ',', ':', '0', '-', 'x', '\0', '9'};
    // A fixed seed gives the same damage in each run, so a failure can be repeated.
    unsigned seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        for (int hit = 0; hit < 3; ++hit) {
            // Unsigned arithmetic wraps without undefined behaviour. With 32 bits the first value
            // is 3554416254; shifted by 4 and taken modulo the 12 replacements it gives 7, the
            // character '0'.
            seed = seed * 1103515245u + 12345u;
            // The shift drops the lowest bits, which repeat after a few steps in a generator of
            // this kind. The remainder keeps the position inside the text, and two hits may fall
            // on the same byte.
            std::size_t at = (seed >> 8) % damaged.size();
            damaged[at] = replacements[(seed >> 4) % sizeof(replacements)];
        }
        // Some damage leaves a valid layout, for instance a changed letter in a name. What the
        // parser accepts must then also build, because nothing later refuses it. The RefPtrs
        // release the tree and timeline in each round, so destroying them is tested as well.
        if (engine::LayoutParser::parse(damaged, "damaged", layout, error)) {
            engine::RefPtr<engine::Node> root(engine::LayoutReader::buildNode(layout));
            engine::RefPtr<engine::Timeline> timeline(engine::Timeline::create(layout.timeline));
            EXPECT_NE(root.get(), nullptr);
        }
    }
}

TEST_F(LayoutReaderTest, AFileWithoutTimelineGivesAnEmptyTimeline) {
    write("Still.csb", R"({"root": {"children": [{"name": "a"}]}})");
    engine::Timeline* timeline = engine::LayoutReader::createTimeline("Still.csb");
    // A file that can be read but has no timeline gives an empty one, so null is left to mean that
    // the file itself failed.
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->getAnimations().empty());
    EXPECT_EQ(timeline->getDuration(), 0);
}

TEST_F(LayoutReaderTest, AMissingSpriteFrameIsLoggedOnceAndDrawsNothing) {
    write("Holes.csb", R"({"root": {"children": [
        {"kind": "sprite", "name": "a", "picture": "no/such/frame.png"},
        {"kind": "image", "name": "b", "picture": "no/such/frame.png"},
        {"kind": "button", "name": "c", "normal": "no/such/frame.png"}]}})");
    engine::Scene* scene = runEmptyScene();
    LogCapture log;
    engine::Node* root = engine::LayoutReader::createNode("Holes.csb");
    ASSERT_NE(root, nullptr);
    // Three nodes of different kinds ask for the same missing frame, yet it is logged once and not
    // once per node.
    EXPECT_EQ(log.count("no sprite frame named no/such/frame.png"), 1u);
    scene->addChild(root);
    RecordingRenderer renderer;
    // Draws the scene into a renderer that records what it is given. The nodes exist, but without
    // a picture none of them may add a quad.
    scene->visit(renderer, engine::DrawContext());
    EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(LayoutReaderTest, ALayoutLoadsTheSheetsItNamesBeforeItsPictures) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // If the sheet were already loaded, the test would pass without the layout doing anything.
    ASSERT_FALSE(frames.isSheetLoaded("UI_GetRole.plist"));
    write("Figure.csb", R"({"sheets": [["UI_GetRole.plist", "UI_GetRole.png"]],
        "root": {"children": [{"kind": "sprite", "name": "part", "picture": "Resource/UI/GetRole/panel.png"}]}})");
    engine::RefPtr<engine::Node> figure(engine::LayoutReader::createNode("Figure.csb"));
    ASSERT_NE(figure.get(), nullptr);
    EXPECT_TRUE(frames.isSheetLoaded("UI_GetRole.plist"));
    // A size of 120 x 120 shows that the frame was there when the sprite was built; a sheet loaded
    // after the nodes would have left the sprite empty.
    EXPECT_EQ(figure->getChildByName("part")->getContentSize(), engine::Size(120, 120));

    // A sheet that is missing is logged; the layout is still built, without those pictures.
    write("Lost.csb", R"({"sheets": [["Lost.plist", "Lost.png"]],
        "root": {"children": [{"kind": "sprite", "name": "part", "picture": "lost/part.png"}]}})");
    LogCapture log;
    engine::RefPtr<engine::Node> lost(engine::LayoutReader::createNode("Lost.csb"));
    ASSERT_NE(lost.get(), nullptr);
    EXPECT_EQ(log.count("sheet Lost.plist not found"), 1u);
    // The sprite is still in the tree under its name, with the zero size of a node that has no
    // picture.
    EXPECT_EQ(lost->getChildByName("part")->getContentSize(), engine::Size());
}

TEST_F(LayoutReaderTest, FindsNodesByPath) {
    write("Paths.csb", R"({"root": {"children": [
        {"name": "page", "children": [{"name": "deep", "children": [{"name": "leaf"}]}]},
        {"name": "page2", "children": [{"name": "leaf"}]}]}})");
    engine::Node* root = engine::LayoutReader::createNode("Paths.csb");
    ASSERT_NE(root, nullptr);
    engine::Node* page2 = root->getChildByName("page2");
    // An empty path has no steps, so the search ends where it began.
    EXPECT_EQ(engine::LayoutReader::findNodeByPath(root, ""), root);
    EXPECT_EQ(engine::LayoutReader::findNodeByPath(root, "page2/leaf"),
              page2->getChildByName("leaf"));
    // The leaf is a grandchild of page, below deep, so a step of the path may skip levels and is
    // not limited to direct children.
    EXPECT_EQ(engine::LayoutReader::findNodeByPath(root, "page/leaf")->getParent()->getName(),
              "deep");
    // The node deep exists, but under page. The second step searches only below page2, so it must
    // not be found.
    EXPECT_EQ(engine::LayoutReader::findNodeByPath(root, "page2/deep"), nullptr);
}

}  // namespace

namespace {

// A frame track shows its frames on a sprite or an image, and leaves other nodes alone.
TEST_F(LayoutReaderTest, FrameTracksShowTheirFramesOnImagesAndSprites) {
    write("Frames.csb", R"({"root": {"children": [
        {"kind": "sprite", "name": "s", "picture": "Resource/UI/HeadPage/skull.png"},
        {"kind": "image", "name": "i", "picture": "Resource/UI/HeadPage/skull.png"},
        {"name": "n"}]},
      "timeline": {"duration": 10, "tracks": [
        {"node": "s", "property": "frame", "keys": [{"frame": 0, "value": "Resource/UI/HeadPage/skull.png"},
                                                   {"frame": 5, "value": "Resource/UI/HeadPage/tomb.png"}]},
        {"node": "i", "property": "frame", "keys": [{"frame": 0, "value": "Resource/UI/HeadPage/skull.png"},
                                                   {"frame": 5, "value": "Resource/UI/HeadPage/tomb.png"}]},
        {"node": "n", "property": "frame", "keys": [{"frame": 0, "value": "Resource/UI/HeadPage/tomb.png"}]}]}})");
    engine::Scene* scene = runEmptyScene();
    engine::Node* root = engine::LayoutReader::createNode("Frames.csb");
    engine::Timeline* timeline = engine::LayoutReader::createTimeline("Frames.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    scene->addChild(root);
    // The tree must be complete before the timeline runs on it, because the tracks name nodes that
    // have to be found there. The track for the plain node n must do no harm when its picture
    // cannot be applied.
    root->runAction(timeline);
    auto* sprite = dynamic_cast<engine::Sprite*>(root->getChildByName("s"));
    auto* image = dynamic_cast<engine::ui::ImageView*>(root->getChildByName("i"));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(image, nullptr);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // The order goes forward, back and forward again. Frame 6 shows the second key, 2 must restore
    // the first, and 9 must bring the second back, so the picture has to follow from the frame
    // alone and not from the keys already passed.
    for (int frame : {6, 2, 9}) {
        timeline->gotoFrameAndPause(frame);
        const char* shown =
            frame >= 5 ? "Resource/UI/HeadPage/tomb.png" : "Resource/UI/HeadPage/skull.png";
        // The two kinds are checked differently: the sprite by the frame object it holds, the
        // image by the name of its picture.
        EXPECT_EQ(sprite->getSpriteFrame(), frames.getSpriteFrameByName(shown)) << frame;
        EXPECT_EQ(image->getPictureName(), shown) << frame;
    }
}

}  // namespace
