/*
 * Checks that a layout file is read once, kept as a definition, and used to build separate node
 * trees and timelines. Calls go in through LayoutReader, while LayoutCache tells what was kept.
 * Rewriting a file between two reads shows where the second result came from: the old position
 * means the kept definition, the new one means the disk. The cache is a singleton shared by the
 * tests, so TearDown empties it; otherwise a Dancer.csb kept by one test could answer for the
 * next.
 */
#include "engine/layout/LayoutCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// The dancer rests at (1, 2), while its track moves x from 0 to 100 over frames 0 to 10, which is
// 10 per frame. A position therefore tells whether it came from the layout or from a playing
// timeline.
const char* const kDancer = R"({
  "root": {"name": "Root", "children": [{"name": "dancer", "position": [1, 2]}]},
  "timeline": {"duration": 10, "animations": [{"name": "spin", "start": 0, "end": 10}],
    "tracks": [{"node": "dancer", "property": "position",
      "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 0]}]}]}
})";

// Files written straight to disk: unlike the reader's tests, a rewrite does not tell the file
// look-up, as nothing in a running game rewrites its content.
class LayoutCacheTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({dataDir()});
    }
    void TearDown() override {
        engine::LayoutCache::getInstance().removeAllLayouts();
        EngineFixture::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dataDir() + "/" + name) << text;
    }
    // The result of the search is used without a null check, so the tree must contain a node named
    // dancer, as those built from kDancer do.
    static engine::Vec2 dancerPlace(engine::Node* root) {
        return engine::LayoutReader::findNodeByPath(root, "dancer")->getPosition();
    }
};

TEST_F(LayoutCacheTest, AFileIsReadOnceAndEveryTreeIsBuiltFromWhatWasRead) {
    write("Dancer.csb", kDancer);
    engine::RefPtr<engine::Node> first(engine::LayoutReader::createNode("Dancer.csb"));
    ASSERT_NE(first.get(), nullptr);
    EXPECT_TRUE(engine::LayoutCache::getInstance().isCached("Dancer.csb"));
    // A second read would see the moved dancer; the kept definition still builds the first.
    write("Dancer.csb",
          std::string(kDancer).replace(std::string(kDancer).find("[1, 2]"), 6, "[7, 8]"));
    engine::RefPtr<engine::Node> second(engine::LayoutReader::createNode("Dancer.csb"));
    ASSERT_NE(second.get(), nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(dancerPlace(second.get()), engine::Vec2(1, 2));
    // The trees are separate: moving one leaves the other and later ones alone.
    engine::LayoutReader::findNodeByPath(first.get(), "dancer")->setPosition(50, 50);
    EXPECT_EQ(dancerPlace(second.get()), engine::Vec2(1, 2));
    // Built after the first tree was moved to (50, 50), so it would show any change that had
    // leaked from a tree into the kept definition.
    engine::RefPtr<engine::Node> third(engine::LayoutReader::createNode("Dancer.csb"));
    EXPECT_EQ(dancerPlace(third.get()), engine::Vec2(1, 2));
}

TEST_F(LayoutCacheTest, ChangingTheFileLookUpReadsFilesAgain) {
    write("Dancer.csb", kDancer);
    ASSERT_NE(engine::LayoutReader::createNode("Dancer.csb"), nullptr);
    write("Dancer.csb",
          std::string(kDancer).replace(std::string(kDancer).find("[1, 2]"), 6, "[7, 8]"));
    // As a theme change does: another search path, so a name may mean another file.
    engine::FileUtils::getInstance().addSearchPath("Theme");
    // Asked before the next createNode: the change of search paths alone has made the kept entry
    // invalid.
    EXPECT_FALSE(engine::LayoutCache::getInstance().isCached("Dancer.csb"));
    engine::Node* root = engine::LayoutReader::createNode("Dancer.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(dancerPlace(root), engine::Vec2(7, 8));
    // The fresh definition takes the place of the old one and does not sit beside it.
    EXPECT_EQ(engine::LayoutCache::getInstance().getCount(), 1u);
}

TEST_F(LayoutCacheTest, AFileThatFailsIsNotKeptAndIsLoggedOnEveryTry) {
    LogCapture log;
    EXPECT_EQ(engine::LayoutReader::createNode("Late.csb"), nullptr);
    EXPECT_EQ(engine::LayoutReader::createTimeline("Late.csb"), nullptr);
    // One line from each of the two calls. A failure that was remembered would leave the second
    // call silent.
    EXPECT_EQ(log.count("layout: Late.csb not found"), 2u);
    write("Broken.csb", R"({"root": {"kind": "nosuchkind"}})");
    EXPECT_EQ(engine::LayoutReader::createNode("Broken.csb"), nullptr);
    EXPECT_EQ(engine::LayoutReader::createNode("Broken.csb"), nullptr);
    EXPECT_EQ(log.count("layout: Broken.csb is malformed"), 2u);
    EXPECT_EQ(engine::LayoutCache::getInstance().getCount(), 0u);
    // Written later (a file the game creates before it reads), it is found.
    write("Late.csb", kDancer);
    // No purge comes before this, so neither the cache nor the file look-up may remember that the
    // name was missing.
    EXPECT_NE(engine::LayoutReader::createNode("Late.csb"), nullptr);
}

TEST_F(LayoutCacheTest, TimelinesOfOneFileShareItsDefinitionButPlayApart) {
    write("Dancer.csb", kDancer);
    engine::RefPtr<engine::Node> a(engine::LayoutReader::createNode("Dancer.csb"));
    engine::RefPtr<engine::Node> b(engine::LayoutReader::createNode("Dancer.csb"));
    engine::Timeline* ta = engine::LayoutReader::createTimeline("Dancer.csb");
    engine::Timeline* tb = engine::LayoutReader::createTimeline("Dancer.csb");
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(engine::LayoutCache::getInstance().getCount(), 1u);
    // Running the timeline on a tree ties it to that tree's nodes. Each tree gets its own
    // timeline, although both were made from one definition.
    a->runAction(ta);
    b->runAction(tb);
    ASSERT_TRUE(ta->play("spin", false));
    ASSERT_TRUE(tb->play("spin", false));
    // At 60 frames per second, 5/60 of a second is 5 frames, so x becomes 100 * 5 / 10 = 50. The
    // other timeline is not stepped and must stay at frame 0, where its track puts x at 0 in place
    // of the layout's 1.
    ta->step(5.0f / 60.0f);
    EXPECT_EQ(ta->getCurrentFrame(), 5);
    EXPECT_EQ(tb->getCurrentFrame(), 0);
    EXPECT_NEAR(dancerPlace(a.get()).x, 50.0f, 0.01f);
    EXPECT_NEAR(dancerPlace(b.get()).x, 0.0f, 0.01f);
    // Emptying the cache leaves running timelines their definition.
    engine::LayoutCache::getInstance().removeAllLayouts();
    // The second timeline still needs its keys here, after the cache has let go of them: 10 frames
    // on, x must reach 100.
    tb->step(10.0f / 60.0f);
    EXPECT_NEAR(dancerPlace(b.get()).x, 100.0f, 0.01f);
}

TEST_F(LayoutCacheTest, TheCacheKeepsABoundedNumberOfFiles) {
    engine::LayoutCache& cache = engine::LayoutCache::getInstance();
    // The loop runs up to and including the limit, so one more file is loaded than the cache may
    // hold. The count is checked after each load, as going over the limit for a moment would also
    // be an error.
    for (std::size_t i = 0; i <= engine::LayoutCache::kMaxLayouts; ++i) {
        const std::string name = "Many" + std::to_string(i) + ".csb";
        write(name, kDancer);
        ASSERT_NE(engine::LayoutReader::createNode(name), nullptr) << name;
        EXPECT_LE(cache.getCount(), engine::LayoutCache::kMaxLayouts);
    }
    EXPECT_TRUE(cache.isCached("Many" + std::to_string(engine::LayoutCache::kMaxLayouts) + ".csb"));
    // The first file had to give way to the later ones; asking for it again below simply reads it
    // anew.
    EXPECT_FALSE(cache.isCached("Many0.csb"));
    // What was built before the cache was emptied stays whole.
    EXPECT_NE(engine::LayoutReader::createNode("Many0.csb"), nullptr);
}

}  // namespace
