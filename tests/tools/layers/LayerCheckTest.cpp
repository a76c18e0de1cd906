/*
 * Builds a small source tree on disk and runs LayerCheck over it, to show that a tree which keeps
 * the rules gives no problems and that a broken rule is reported with its place. SetUp writes the
 * tree, check() hands its root and its include directory to the checker, and the helpers search or
 * print the problems that come back. The table test adds a file, checks, erases it and checks
 * again, so its cases share one tree and rely on erase() to put it back. Two more tests cover a
 * rule that takes two files and the folder order when there is a cycle.
 */
#include "tools/layers/LayerCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A small tree that keeps every rule: core below scene, physics on top with Chipmunk behind an
// internal header, a game file on public headers, a mirrored test folder and a staged include
// directory. Each case adds one file that breaks one rule.
class LayerCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the running test's name, so two tests of this suite running at the
        // same time don't write into each other's tree.
        root_ = fs::path(::testing::TempDir()) /
                ("layers_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short can leave its tree behind, and its extra file would show up as
        // a problem here.
        fs::remove_all(root_);
        write("engine/core/Ref.h", "#pragma once\n");
        write("engine/scene/Node.h",
              "#pragma once\n#include \"engine/core/Ref.h\"\n"
              "class Node {\n  public:\n    static Node& getInstance();\n"
              "    void addChild(Node* child);\n};\n");
        // The checker compares the names in this document with the engine headers, so both must be
        // declared in Node.h above. Renaming a method there means changing it here too.
        write("docs/engine.md", "| singletons | `Node::getInstance()` | `Node::addChild` |\n");
        // Body.cpp may include this header because it sits in the same engine folder. Body.h must
        // not, since it is public.
        write("engine/physics/internal/Native.h", "#pragma once\n#include <chipmunk/chipmunk.h>\n");
        write("engine/physics/Body.h", "#pragma once\n#include \"engine/scene/Node.h\"\n");
        write(
            "engine/physics/Body.cpp",
            "#include \"engine/physics/Body.h\"\n#include \"engine/physics/internal/Native.h\"\n");
        write("engine/render/Image.cpp", "#include <SDL.h>\n");
        write("Classes/Game.cpp",
              "#include \"engine/physics/Body.h\"\n#include <rapidjson/document.h>\n");
        write("platform/desktop/Host.cpp", "#include <SDL.h>\n");
        // The folder mirrors engine/scene/. Without this file the NodeTest.cpp beside it would be
        // reported, as the tests/engine/core/ case in the table shows.
        write("tests/engine/scene/CMakeLists.txt", "");
        write("tests/engine/scene/NodeTest.cpp", "#include \"engine/scene/Node.h\"\n");
        // These are the three engine headers outside internal/. They are staged as empty files, so
        // it is their presence that counts. A new public header in the tree above needs an entry
        // here, or the kept tree fails.
        for (const char* header : {"core/Ref.h", "scene/Node.h", "physics/Body.h"})
            write(fs::path("include/engine") / header, "");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates missing folders and replaces a file that is already there. The stream is a
    // temporary, so the text is flushed and closed before check() reads the tree.
    void write(const fs::path& relative, const std::string& text) {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Removes the file and the folders it leaves empty.
    void erase(const fs::path& relative) {
        fs::remove(root_ / relative);
        // A left-over folder can be a problem by itself, such as tests/engine/widgets/. The climb
        // stops at the first folder that still holds something: erasing
        // include/engine/physics/internal/Native.h removes internal/ and stops at physics/, where
        // Body.h remains.
        for (fs::path dir = (root_ / relative).parent_path(); dir != root_ && fs::is_empty(dir);
             dir = dir.parent_path())
            fs::remove(dir);
    }

    LayerCheck::Report check() { return LayerCheck::run(root_, root_ / "include"); }

    fs::path root_;
};

// Looks for part of a problem, so an expected text may leave out the line number or the end of the
// message.
bool mentions(const LayerCheck::Report& report, const std::string& text) {
    return std::any_of(report.problems.begin(), report.problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST_F(LayerCheckTest, AKeptTreePassesAndListsTheFoldersLowestFirst) {
    const LayerCheck::Report report = check();
    EXPECT_TRUE(report.problems.empty()) << joined(report.problems);
    const auto& order = report.folderOrder;
    // Gives a folder's position in the order; a folder that isn't listed gets order.size().
    auto at = [&](const std::string& folder) {
        return std::find(order.begin(), order.end(), folder) - order.begin();
    };
    // engine/render/ is in the tree too, but its one file includes no engine header, and the order
    // is expected without it.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_LT(at("core"), at("scene"));
    EXPECT_LT(at("scene"), at("physics"));
}

// One case of the table: the path below the root, the whole text of the file, and a part of the
// problem it must cause.
struct BrokenRule {
    const char* file;
    const char* text;
    const char* problem;
};

TEST_F(LayerCheckTest, EachBrokenRuleIsReportedWithWhereItIs) {
    const BrokenRule cases[] = {
        {"engine/core/Bad.cpp", "#include \"engine/scene/Node.h\"\n",
         "engine folders in a cycle: core -> scene (engine/core/Bad.cpp includes engine/scene/"
         "Node.h); scene -> core (engine/scene/Node.h includes engine/core/Ref.h);"},
        {"engine/scene/Reach.cpp", "#include \"engine/physics/internal/Native.h\"\n",
         "engine/scene/Reach.cpp:1: engine/physics/internal/Native.h is internal to "
         "engine/physics/"},
        {"engine/physics/World.h", "#pragma once\n#include \"engine/physics/internal/Native.h\"\n",
         "engine/physics/World.h:2: the public header includes the internal"},
        {"engine/physics/Step.cpp", "#include <chipmunk/chipmunk.h>\n",
         "engine/physics/Step.cpp:1: Chipmunk header <chipmunk/chipmunk.h> outside its backend"},
        {"engine/render/Image.h", "#include <SDL.h>\n", "engine/render/Image.h:1: SDL header"},
        {"engine/physics/Step.cpp", "#include \"engine/scene/Director.h\"\n",
         "engine/physics/Step.cpp:1: engine/physics/ reaches the director"},
        {"engine/scene/Game.cpp", "#include \"Classes/Frame/MyDebug.h\"\n",
         "the engine includes Classes/Frame/MyDebug.h"},
        {"Classes/Window.cpp", "#include <SDL.h>\n", "Classes/Window.cpp:1: SDL header <SDL.h>"},
        {"Classes/Image.cpp", "  #  include <SDL2/SDL_image.h>\n", "SDL header <SDL2/SDL_image.h>"},
        {"Classes/Phone.cpp", "#include <jni.h>\n", "JNI header <jni.h> outside its backend"},
        {"Classes/Shape.cpp", "#include \"engine/physics/internal/Native.h\"\n",
         "the game includes the internal engine header engine/physics/internal/Native.h"},
        {"Classes/Host.cpp", "#include \"platform/desktop/Host.h\"\n",
         "the game includes platform/desktop/Host.h"},
        {"engine/physics/Shape.h", "#pragma once\n",
         "engine/physics/Shape.h is public (outside internal/) but not staged"},
        {"include/engine/physics/internal/Native.h", "",
         "engine/physics/internal/Native.h is internal but staged"},
        {"tests/engine/NodeTest.cpp", "", "tests/engine/NodeTest.cpp is loose"},
        {"tests/engine/widgets/CMakeLists.txt", "",
         "tests/engine/widgets/ has no engine folder of that name"},
        {"tests/engine/core/RefTest.cpp", "", "tests/engine/core/ has no CMakeLists.txt"},
        {"engine/core/Pool.h", "class Pool {\n  public:\n    static Pool& instance();\n};\n",
         "engine/core/Pool.h:3: instance(): the engine's singletons are reached through "
         "getInstance()"},
        {"engine/core/App.h", "    static App* getInstance() { return app_; }\n",
         "engine/core/App.h:1: getInstance() returns a reference in the engine"},
        {"engine/scene/Shape.cpp",
         "Shape* Shape::create() {\n    auto* s = new Shape();\n"
         "    s->autorelease();\n    return s;\n}\n",
         "engine/scene/Shape.cpp:3: a factory autoreleases by hand"},
        {"docs/engine.md", "`Node::addChild`, `Node::removeChild()`\n",
         "docs/engine.md names Node::removeChild, which no engine header of Node declares"},
    };
    for (const BrokenRule& rule : cases) {
        SCOPED_TRACE(rule.file);
        write(rule.file, rule.text);
        const LayerCheck::Report report = check();
        EXPECT_TRUE(mentions(report, rule.problem)) << joined(report.problems);
        erase(rule.file);
        // The problem must go away with the file. This ties it to the case and proves the tree is
        // whole again for the next one.
        EXPECT_TRUE(check().problems.empty()) << joined(check().problems);
    }
}

// Stands outside the table because it takes two files: a header that is public by its place but
// not staged, and a game file that includes it.
TEST_F(LayerCheckTest, AGameIncludeOfAnUnstagedEngineHeaderIsReported) {
    write("engine/physics/Shape.h", "#pragma once\n");
    write("Classes/Use.cpp", "#include \"engine/physics/Shape.h\"\n");
    EXPECT_TRUE(mentions(check(),
                         "Classes/Use.cpp:1: engine/physics/Shape.h is not a public "
                         "engine header (not staged)"));
}

TEST_F(LayerCheckTest, ACycleLeavesNoFolderOrder) {
    // Closes a cycle through three folders: core includes physics, Body.h includes scene, and
    // Node.h includes core.
    write("engine/core/Bad.cpp", "#include \"engine/physics/Body.h\"\n");
    const LayerCheck::Report report = check();
    EXPECT_TRUE(mentions(report, "engine folders in a cycle"));
    // In a cycle no folder can be called the lowest, so the list must be empty rather than partly
    // filled.
    EXPECT_TRUE(report.folderOrder.empty());
}

}  // namespace
