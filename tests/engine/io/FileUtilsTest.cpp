/*
 * Runs the file look-up, the atomic writer and the key-value store against real files in the
 * fixture's data directory. Small files are put on disk with the write helper or a plain stream,
 * read back through the FileUtils singleton or the store, and compared with what was put there.
 * SetUp points the resource root at that directory, so relative search paths lead into it. The
 * store tests depend on order: a value is set or a file replaced, then reload runs, and only then
 * do the reads tell what the file holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::FileUtils;

class FileUtilsTest : public EngineFixture {
  protected:
    // Makes the parent directories first, because an output stream does not create them. The
    // joined path has at least one slash, so find_last_of finds one. The unnamed stream closes at
    // the end of its statement, so the text is on disk before the caller goes on.
    void write(const std::string& relative, const std::string& text) {
        std::string path = dataDir() + "/" + relative;
        FileUtils::createDirectories(path.substr(0, path.find_last_of('/')));
        std::ofstream(path) << text;
    }
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance().setResourceRoot(dataDir());
    }
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    write("A/x.txt", "from A");
    write("B/x.txt", "from B");
    write("B/y.txt", "y in B");
    write("z.txt", "root");
    auto& files = FileUtils::getInstance();
    files.setSearchPaths({"A", "B"});
    // x.txt lies in both directories and A is listed first, so B's copy must stay hidden. The next
    // two reads go one place further each: y.txt to B, z.txt to the root.
    EXPECT_EQ(files.getStringFromFile("x.txt"), "from A");
    EXPECT_EQ(files.getStringFromFile("y.txt"), "y in B");
    EXPECT_EQ(files.getStringFromFile("z.txt"), "root");
    EXPECT_EQ(files.getStringFromFile("missing.txt"), "");
    EXPECT_FALSE(files.isFileExist("missing.txt"));
}

TEST_F(FileUtilsTest, ChangingSearchPathsDropsCachedResolutions) {
    write("A/x.txt", "from A");
    write("B/x.txt", "from B");
    auto& files = FileUtils::getInstance();
    files.setSearchPaths({"A"});
    EXPECT_EQ(files.getStringFromFile("x.txt"), "from A");
    // With true the new path goes in front of A. If the earlier answer for x.txt were still
    // remembered, the read below would give "from A" again.
    files.addSearchPath("B", true);
    EXPECT_EQ(files.getStringFromFile("x.txt"), "from B");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    std::string path = dataDir() + "/save.bin";
    ASSERT_TRUE(engine::writeFileAtomically(path, "first version", 13));
    // The second text is shorter on purpose of the check: written over the first in place, 6 bytes
    // onto 13, it would leave "secondversion".
    ASSERT_TRUE(engine::writeFileAtomically(path, "second", 6));
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(path), "second");
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(path + ".tmp"));
    // A missing parent directory is a failure reported by the return value; the writer does not
    // create it.
    EXPECT_FALSE(engine::writeFileAtomically(dataDir() + "/no/such/dir/file", "x", 1));
}

// A link left where the temporary goes (planted, or from an older build) must not carry the
// write to the file it names.
TEST_F(FileUtilsTest, AtomicWriteNeverWritesThroughALinkLeftAsTheTemporary) {
    std::string outside = dataDir() + "/outside.txt";
    std::string path = dataDir() + "/save.bin";
    for (bool symbolic : {true, false}) {
        std::ofstream(outside, std::ios::trunc) << "not yours";
        // Clears the name for the next link, since symlink and link both fail when it already
        // exists. The outside file is written before this because a hard link needs an existing
        // target. A hard link looks like an ordinary file, so declining to follow symbolic links
        // would not be enough to pass the second round.
        std::remove((path + ".tmp").c_str());
        ASSERT_EQ(symbolic ? ::symlink(outside.c_str(), (path + ".tmp").c_str())
                           : ::link(outside.c_str(), (path + ".tmp").c_str()),
                  0);
        ASSERT_TRUE(engine::writeFileAtomically(path, "new save", 8)) << symbolic;
        EXPECT_EQ(FileUtils::getInstance().getStringFromFile(outside), "not yours") << symbolic;
        EXPECT_EQ(FileUtils::getInstance().getStringFromFile(path), "new save") << symbolic;
    }
}

TEST_F(FileUtilsTest, KeyValueStoreKeepsValuesAcrossReloads) {
    auto& store = engine::KeyValueStore::getInstance();
    EXPECT_EQ(store.getIntegerForKey("Rate", 7), 7);
    store.setIntegerForKey("Rate", 1);
    store.setFloatForKey("MusicVolume", 0.25f);
    store.setStringForKey("Name", "bone");
    store.setBoolForKey("Flag", true);
    // Reads the file again, so the checks below pass only if the setters' values reached the disk.
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("Rate"), 1);
    EXPECT_FLOAT_EQ(store.getFloatForKey("MusicVolume"), 0.25f);
    EXPECT_EQ(store.getStringForKey("Name"), "bone");
    EXPECT_TRUE(store.getBoolForKey("Flag"));
}

TEST_F(FileUtilsTest, CorruptKeyValueFileFallsBackToDefaults) {
    auto& store = engine::KeyValueStore::getInstance();
    // Not JSON, and nested far deeper than the stack of a recursive parser allows.
    for (const std::string& text :
         {std::string("{ not json"), "{\"a\":" + std::string(1000000, '[')}) {
        write("UserDefault.json", text);
        store.reload();
        EXPECT_FLOAT_EQ(store.getFloatForKey("EffectVolume", 0.5f), 0.5f);
    }
    // A file that could not be read must not block later writes: this value has to replace it and
    // survive the reload.
    store.setFloatForKey("EffectVolume", 1.0f);
    store.reload();
    EXPECT_FLOAT_EQ(store.getFloatForKey("EffectVolume"), 1.0f);
}

TEST_F(FileUtilsTest, KeyValueStoreRefusesValuesItCannotKeep) {
    auto& store = engine::KeyValueStore::getInstance();
    // Numbers beyond int in the file read as the default, never as a wrapped value.
    write("UserDefault.json", R"({"Rate": 1e300, "Big": 3000000000, "Small": -3000000000.5})");
    store.reload();
    // As a wrapped 32-bit int, 3000000000 would read as -1294967296. The value 7 is the default
    // passed here and stands nowhere in the file.
    for (const char* key : {"Rate", "Big", "Small"})
        EXPECT_EQ(store.getIntegerForKey(key, 7), 7) << key;
    // A float JSON cannot hold is refused; what was stored before still reads after a reload.
    store.setFloatForKey("MusicVolume", 0.5f);
    LogCapture log;
    store.setFloatForKey("EffectVolume", std::nanf(""));
    // MusicVolume already holds 0.5, so the refused infinity must leave that value alone.
    // EffectVolume was never stored, so after its refused NaN it reads as the default 1.0.
    store.setFloatForKey("MusicVolume", INFINITY);
    EXPECT_TRUE(log.contains("store: EffectVolume is not a finite number"));
    store.reload();
    EXPECT_FLOAT_EQ(store.getFloatForKey("MusicVolume"), 0.5f);
    EXPECT_FLOAT_EQ(store.getFloatForKey("EffectVolume", 1.0f), 1.0f);
    EXPECT_EQ(store.getIntegerForKey("Rate", 7), 7);
}

}  // namespace
