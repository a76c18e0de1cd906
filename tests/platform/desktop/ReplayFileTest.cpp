/*
 * Checks that a recording survives being written and read back, and that damaged or unplayable
 * content is refused with a status and a reason. Nearly every test turns a ReplayFile into bytes
 * with serializeReplay() and hands them to parseBytes(). Damage enters at two levels: in the
 * finished bytes, where fixChecksum() has to come after the edit if the checks behind the checksum
 * are to be reached, or in the ReplayFile before it is written, where the writer supplies a
 * matching checksum itself. The last test goes through files on disk instead.
 */
#include "platform/desktop/ReplayFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Kind = ReplayEvent::Kind;

ReplayEvent touch(std::uint64_t frame, Kind kind, int id, float x, float y) {
    ReplayEvent event;
    event.frame = frame;
    event.kind = kind;
    event.touchId = id;
    event.x = x;
    event.y = y;
    return event;
}

ReplayEvent other(std::uint64_t frame, Kind kind, const std::string& text = "") {
    ReplayEvent event;
    event.frame = frame;
    event.kind = kind;
    event.text = text;
    return event;
}

// A file with something of every part: every event kind, a save holding zero bytes, a
// negative seed and a result line.
ReplayFile sampleFile() {
    ReplayFile file;
    file.buildFingerprint = "cryptrail 1.0.0 gcc x86_64";
    file.dataFingerprint = 0x0123456789ABCDEFull;
    file.dataFileCount = 305;
    file.seed = -42;
    file.options = {{"offline", "1"}, {"autoplay", "0"}, {"runs", "-1"}};
    // The length of 7 has to be given: built from the bare literal, the string would end at its
    // leading zero byte and be empty.
    file.savedFiles = {{"Pdf.bin", std::string("\0\1\2save", 7)}, {"UserDefault.json", "{}"}};
    // Other tests edit these events by index, so their order matters: [2] is the TouchUp at frame
    // 4, [5] the Foreground, [6] the Text. Frames may repeat but not fall, and the window goes
    // away and comes back within frame 9, as the reader demands.
    file.events = {touch(3, Kind::TouchDown, 0, 320.5f, 100.25f),
                   touch(3, Kind::TouchMove, 0, -0.0f, 1e-30f),
                   touch(4, Kind::TouchUp, 0, 330.0f, 99.0f),
                   touch(5, Kind::TouchCancel, 7, 1.0f, 2.0f),
                   other(9, Kind::Background),
                   other(9, Kind::Foreground),
                   other(12, Kind::Text, "h\xC3\xA9"),
                   other(12, Kind::DeleteBackward)};
    file.checkpoints = {{600, "run 1: floors 4 keys 1 rescued 2", 0xFEEDFACEull},
                        {900, "scene=main state=5 frames=900", 7}};
    file.finalFrame = 900;
    return file;
}

ReplayReadStatus parseBytes(const std::string& bytes, ReplayFile& file, std::string& error) {
    return parseReplay(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file,
                       error);
}

// Puts a correct checksum on bytes edited by hand, so that the checks behind it are reached.
void fixChecksum(std::string& bytes) {
    // The last 8 bytes hold the checksum and are left out of the sum. `bytes` must have at least 8
    // bytes, or the subtraction wraps around.
    std::uint64_t sum =
        replayChecksum(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - 8);
    for (int i = 0; i < 8; ++i)
        bytes[bytes.size() - 8 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
}

void putU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    // Lowest byte first, whatever the host's own order: 0x7FFFFFFF is stored as FF FF FF 7F. Four
    // existing bytes are overwritten, so the size stays the same.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The header before the body has the magic at 0, the version at 8 and the body's length at 12.
constexpr std::size_t kBodyStart = 20;

TEST(ReplayFileTest, EveryPartReadsBackExactly) {
    ReplayFile written = sampleFile();
    std::string bytes = serializeReplay(written);
    ReplayFile read;
    std::string error;
    ASSERT_EQ(parseBytes(bytes, read, error), ReplayReadStatus::Ok) << error;
    EXPECT_EQ(read.buildFingerprint, written.buildFingerprint);
    EXPECT_EQ(read.dataFingerprint, written.dataFingerprint);
    EXPECT_EQ(read.dataFileCount, written.dataFileCount);
    EXPECT_EQ(read.seed, -42);
    EXPECT_EQ(read.options, written.options);
    EXPECT_EQ(read.savedFiles, written.savedFiles);
    EXPECT_EQ(read.events, written.events);  // bit for bit: -0.0 stays negative
    // Ordinary float comparison takes -0.0 and 0.0 as equal, so only the sign bit proves that the
    // sign was kept.
    EXPECT_TRUE(std::signbit(read.events[1].x));
    EXPECT_EQ(read.checkpoints, written.checkpoints);
    EXPECT_EQ(read.finalFrame, 900u);
    EXPECT_EQ(read.option("autoplay"), "0");
    EXPECT_EQ(read.option("missing", "fallback"), "fallback");
    // Writing the result again must give the same bytes, which also covers whatever the
    // comparisons above leave out.
    EXPECT_EQ(serializeReplay(read), bytes);
}

TEST(ReplayFileTest, EveryCutShortFileIsRefused) {
    std::string bytes = serializeReplay(sampleFile());
    // Runs from the empty file up to one byte short of the whole. A refusal must also leave no
    // events or saves in `read`, so a caller never sees half a recording.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        ReplayFile read;
        std::string error;
        ReplayReadStatus status = parseBytes(bytes.substr(0, size), read, error);
        EXPECT_NE(status, ReplayReadStatus::Ok) << "cut at " << size;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(read.events.empty() && read.savedFiles.empty());
    }
}

TEST(ReplayFileTest, AnyFlippedByteIsRefused) {
    std::string bytes = serializeReplay(sampleFile());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        // XOR with a nonzero mask changes the byte whatever its value, and the loop reaches the
        // stored checksum too. Which status comes back depends on the place, so the test only asks
        // that it is not Ok.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        ReplayFile read;
        std::string error;
        EXPECT_NE(parseBytes(damaged, read, error), ReplayReadStatus::Ok) << "byte " << at;
    }
}

// Damage that carries a correct checksum: the structure checks must catch it on their own.
TEST(ReplayFileTest, DamageBehindAGoodChecksumIsRefusedWithItsReason) {
    const std::string good = serializeReplay(sampleFile());
    // The body starts with the build fingerprint's length; its fields follow in order.
    const std::size_t fingerprintLength = sampleFile().buildFingerprint.size();
    // Skips the 4-byte length and the fingerprint's text, then the data fingerprint (8), the file
    // count (4) and the seed (8). With the sample's 26-character fingerprint this is 20 + 4 + 26 +
    // 8 + 4 + 8 = 70.
    const std::size_t optionCountAt = kBodyStart + 4 + fingerprintLength + 8 + 4 + 8;
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
        ReplayReadStatus status;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"bad magic", [](std::string& b) { b[0] = 'X'; }, ReplayReadStatus::BadMagic, "magic"},
        {"other version", [](std::string& b) { putU32(b, 8, 2); }, ReplayReadStatus::BadVersion,
         "version 2"},
        {"body longer than the file", [](std::string& b) { putU32(b, 12, 0x7FFFFFFF); },
         ReplayReadStatus::Truncated, "truncated"},
        {"bytes after the records", [](std::string& b) { b.insert(b.size() - 8, "xx"); },
         ReplayReadStatus::BadData, "follow the records"},
        {"fingerprint above its limit", [](std::string& b) { putU32(b, kBodyStart, 1u << 30); },
         ReplayReadStatus::BadData, "above the limit"},
        {"absurd option count", [&](std::string& b) { putU32(b, optionCountAt, 0xFFFFFFFF); },
         ReplayReadStatus::BadData, "absurd count of options"},
    };
    for (Case& c : cases) {
        std::string bytes = good;
        c.edit(bytes);
        // A wrong magic must be reported even though the checksum no longer matches either. The
        // other edits need a matching one, or the checksum could be blamed in place of the
        // intended reason.
        if (c.status != ReplayReadStatus::BadMagic)
            fixChecksum(bytes);
        ReplayFile read;
        std::string error;
        EXPECT_EQ(parseBytes(bytes, read, error), c.status) << c.name << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayFileTest, ContentThatCannotBePlayedIsRefused) {
    struct Case {
        const char* name;
        std::function<void(ReplayFile&)> edit;
        const char* reason;
    };
    // Each edit should break one rule and keep those checked before it. Moving the Foreground from
    // frame 9 to 10, for example, still leaves the frames in order, since the next event is at 12;
    // only the window's absence is left to complain about.
    std::vector<Case> cases = {
        {"events out of order", [](ReplayFile& f) { f.events[2].frame = 1; }, "back in time"},
        {"unknown event kind", [](ReplayFile& f) { f.events[0].kind = static_cast<Kind>(9); },
         "unknown kind"},
        {"event after the last frame", [](ReplayFile& f) { f.finalFrame = 10; },
         "after the last frame"},
        {"window back in a later frame than it went away",
         [](ReplayFile& f) { f.events[5].frame = 10; }, "while the window is away"},
        {"save outside the data directory",
         [](ReplayFile& f) { f.savedFiles[0].first = "../Pdf.bin"; }, "unsafe name"},
        {"save named as the directory", [](ReplayFile& f) { f.savedFiles[0].first = ".."; },
         "unsafe name"},
        {"typed text above its limit",
         [](ReplayFile& f) { f.events[6].text.assign(ReplayFile::kMaxTextBytes + 1, 'a'); },
         "above the limit"},
    };
    for (Case& c : cases) {
        ReplayFile file = sampleFile();
        c.edit(file);
        ReplayFile read;
        std::string error;
        EXPECT_EQ(parseBytes(serializeReplay(file), read, error), ReplayReadStatus::BadData)
            << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayFileTest, AnAbsurdEventCountAllocatesNothing) {
    // An empty file's event count sits just before the checkpoint count and the frame count.
    ReplayFile empty;
    std::string bytes = serializeReplay(empty);
    // Counted back from the end: checksum (8), final frame (8), checkpoint count (4), then the
    // event count's own 4 bytes. This holds only while the file has no events and no checkpoints.
    const std::size_t eventCountAt = bytes.size() - 8 - 8 - 4 - 4;
    putU32(bytes, eventCountAt, 0xFFFFFFFF);
    fixChecksum(bytes);
    ReplayFile read;
    std::string error;
    EXPECT_EQ(parseBytes(bytes, read, error), ReplayReadStatus::BadData);
    EXPECT_NE(error.find("absurd count of events"), std::string::npos) << error;
    // Size alone would not show a reserve() made from the untrusted count; the capacity does.
    EXPECT_EQ(read.events.capacity(), 0u);
}

TEST(ReplayFileTest, FilesAreReadWithinTheirLimit) {
    std::string dir = ::testing::TempDir();
    std::string error;
    std::string bytes;
    EXPECT_EQ(readReplayBytes(dir + "/no-such-replay", bytes, error), ReplayReadStatus::Unreadable);
    // A directory exists but has no bytes to read as a file, and it must not pass for an empty
    // recording.
    EXPECT_EQ(readReplayBytes(dir, bytes, error), ReplayReadStatus::Unreadable);
    std::string path = dir + "/sample.replay";
    ASSERT_TRUE(saveReplay(path, sampleFile()));
    ReplayFile read;
    ASSERT_EQ(loadReplay(path, read, error), ReplayReadStatus::Ok) << error;
    EXPECT_EQ(read.events, sampleFile().events);
}

}  // namespace
