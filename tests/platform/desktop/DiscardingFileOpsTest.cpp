/*
 * Checks that an atomic save made through the discarding file operations reports success while the
 * disk stays as it was. The operations are installed for the whole process, so the test puts the
 * system's own back and proves it with a real save.
 */
#include "platform/desktop/DiscardingFileOps.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/io/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DiscardingFileOpsTest, ASaveReportsSuccessAndLeavesEveryFileAsItWas) {
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/cryptrail-discard-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const fs::path kept = dir / "Pdf.bin";
    const fs::path fresh = dir / "RoleAch.bin";
    std::ofstream(kept, std::ios::binary) << "the real run's save";

    DiscardingFileOps discard;
    engine::FileOps::install(&discard);
    const std::string data = "a copy's imagined future";
    const bool replaced = engine::writeFileAtomically(kept.string(), data.data(), data.size(),
                                                      kept.string() + ".prev");
    const bool created = engine::writeFileAtomically(fresh.string(), data.data(), data.size());
    // Must come before discard goes out of scope, as the installed pointer refers to that local
    // object.
    engine::FileOps::install(nullptr);

    EXPECT_TRUE(replaced);
    EXPECT_TRUE(created);
    EXPECT_EQ(readAll(kept), "the real run's save");
    std::size_t files = 0;
    // Walking the whole directory also catches a leftover temporary file or a ".prev" copy.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        ++files;
        EXPECT_EQ(entry.path(), kept) << "left behind: " << entry.path();
    }
    EXPECT_EQ(files, 1u);

    // The system's calls are back: the next save is real.
    EXPECT_TRUE(engine::writeFileAtomically(fresh.string(), data.data(), data.size()));
    EXPECT_EQ(readAll(fresh), data);
    fs::remove_all(dir);
}

}  // namespace
