/*
 * Runs ContentLinter over the project's own content, which must pass, and over a small made-up
 * tree in which almost everything is wrong. The fixture starts that tree with one good sprite
 * sheet, and the second test adds requirements, layouts and another sheet through write(). The
 * report carries the problems as text along with counts of what was linted, and the tests check
 * both the wording and the number of problems.
 */
#include "tools/lint/ContentLinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/EngineFixture.h"

#ifndef CRYPTRAIL_RESOURCE_DIR
// Used when the build doesn't define the directory. The path is relative, so the tests must then
// run from the folder that holds Resources.
#define CRYPTRAIL_RESOURCE_DIR "Resources"
#endif

namespace {

namespace fs = std::filesystem;

// Matches a part of a problem, so the expected texts below can stop before details that don't
// matter.
bool mentions(const ContentLinter::Report& report, const std::string& text) {
    for (const std::string& problem : report.problems) {
        if (problem.find(text) != std::string::npos)
            return true;
    }
    return false;
}

class ContentLinterTest : public EngineFixture {
  protected:
    // A small content tree in the test's directory: one good sheet taken from the project.
    void SetUp() override {
        EngineFixture::SetUp();
        root_ = dataDir() + "/content";
        // Neither copy_file nor write() creates folders, so a test that writes elsewhere than the
        // root or UI/ has to create the folder first.
        fs::create_directories(root_ + "/UI");
        fs::copy_file(fs::path(CRYPTRAIL_RESOURCE_DIR) / "UI/UI_Game.png",
                      root_ + "/UI/UI_Game.png");
        // The sheet needs both its frame list and its picture. It supplies Yes-00.png, the one
        // frame in the broken page that must be found.
        fs::copy_file(fs::path(CRYPTRAIL_RESOURCE_DIR) / "UI/UI_Game.plist",
                      root_ + "/UI/UI_Game.plist");
    }
    void TearDown() override {
        // The linter points the file search at its directory; later suites set their own.
        EngineFixture::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root_ + "/" + name) << text;
    }
    std::string root_;
};

TEST_F(ContentLinterTest, TheProjectContentPasses) {
    // Each problem becomes a failure of its own, so one run shows them all.
    ContentLinter::Report report = ContentLinter::lintResources(CRYPTRAIL_RESOURCE_DIR);
    for (const std::string& problem : report.problems)
        ADD_FAILURE() << problem;
    // An empty problem list would also come from a linter that found nothing to read. These lower
    // bounds rule that out and leave room for more content.
    EXPECT_GE(report.layouts, 2);
    EXPECT_GE(report.sheets, 6);
}

TEST_F(ContentLinterTest, ReportsEveryKindOfProblemWithItsFile) {
    // The requirements hold faults of their own: a layout that doesn't exist, an entry that is an
    // array instead of an object, a lost file and a lost sheet. They also ask Page.csb for a node
    // and an animation it lacks.
    write("LayoutRequirements.json", R"({
      "layouts": {
        "Page.csb": {"nodes": {"page": "any", "page/Go": "button", "page/Title": "text", "page/Gone": "any"},
                     "animations": ["Start", "Close"]},
        "Missing.csb": {"nodes": {}},
        "Odd.csb": ["page"]
      },
      "files": ["Nowhere.png"],
      "sheets": [["UI_Game.plist", "UI_Game.png"], ["UI_Lost.plist", "UI_Lost.png"]]
    })");
    // One node can cause two problems: Title names a picture that doesn't exist, and it is an
    // image where the requirements ask for a text. The tracks add two more, one for a node that
    // isn't there and one that changes the frame of a button.
    write("UI/Page.csb", R"({"root": {"children": [{"kind": "panel", "name": "page", "children": [
        {"kind": "button", "name": "Go", "normal": "Resource/UI/Yes-00.png", "pressed": "Resource/UI/No.png"},
        {"kind": "image", "name": "Title", "picture": "Title.png", "source": "file"}]}]},
      "timeline": {"duration": 10, "animations": [{"name": "Start", "start": 0, "end": 10}],
        "tracks": [{"node": "page/Ghost", "property": "opacity", "keys": [{"frame": 0, "value": 0}]},
                   {"node": "page/Go", "property": "frame",
                    "keys": [{"frame": 0, "value": "Resource/UI/Yes-00.png"}]}]}})");
    // Neither this layout nor the sheet after it is named in the requirements, so both are
    // reported only if the linter goes through the folder itself.
    write("UI/Broken.csb", R"({"root": {"kind": "nonsense"}})");
    write("UI/Extra.plist", R"({"frames": {"a": {"x": 0, "y": 0, "w": 9999, "h": 1}}})");

    ContentLinter::Report report = ContentLinter::lintResources(root_);
    const char* expected[] = {
        "Nowhere.png\", which does not exist",
        "UI_Lost.plist: does not load",
        "Page.csb: root.children[0].children[0] \"Go\" pressed names sprite frame "
        "\"Resource/UI/No.png\"",
        "Page.csb: root.children[0].children[1] \"Title\" picture names picture file \"Title.png\"",
        "Page.csb: the timeline animates \"page/Ghost\"",
        "Page.csb: node \"page/Title\" is a image, the code needs a text",
        "Page.csb: the timeline changes the sprite frame of \"page/Go\", which is a button",
        "Page.csb: has no node \"page/Gone\"",
        "Page.csb: has no animation \"Close\"",
        "Missing.csb: required by the code but layout: Missing.csb not found",
        "UI/Broken.csb: layout: UI/Broken.csb is malformed: root.kind: unknown kind",
        "UI/Extra.plist: does not load",
        "LayoutRequirements.json: the entry of Odd.csb must be",
    };
    for (const char* text : expected)
        EXPECT_TRUE(mentions(report, text)) << text;
    // With every expected text found, the equal count shows that nothing else was reported. A new
    // fault in the tree needs a new line in the list.
    EXPECT_EQ(report.problems.size(), std::size(expected));
    // The page names this frame twice, as the button's normal picture and as a timeline key, and
    // neither use may be called missing.
    EXPECT_FALSE(mentions(report, "Yes-00"));
}

}  // namespace
