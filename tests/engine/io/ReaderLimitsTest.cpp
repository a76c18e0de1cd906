// Every content reader refuses what no content of the game can be, before it costs memory or
// time: files above the byte limit, pictures above the pixel limit, texts the font library
// cannot lay out, fonts too large to map. Each refusal is one line naming what was refused.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/ImageFile.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/text/internal/FontLibrary.h"
#include "engine/text/TextLimits.h"
#include "engine/text/TextRasterizer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::FileUtils;

class ReaderLimitsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The data directory comes first, so a file written by a test is found before one of the
        // same name in the other directories. Those stay listed because some tests also load
        // shipped pictures and fonts.
        FileUtils::getInstance().setSearchPaths({dataDir(), "UI", "Dafault"});
    }
    // Writes the bytes unchanged, making parent directories as needed, then purges the look-up's
    // remembered entries. Without the purge, a name that was looked up earlier could still give
    // its old answer. The path returned is the one writeSparse goes on to resize.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::string path = dataDir() + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        FileUtils::getInstance().purgeCachedEntries();
        return path;
    }
    // A file of `size` bytes that starts with `start`; the rest is a hole, so it costs nothing.
    void writeSparse(const std::string& name, const std::string& start, long long size) const {
        // The write has to finish and close the file before it is resized. Growing a file this way
        // makes the added part read as zero bytes. A size below the length of the start would cut
        // the start off instead.
        std::filesystem::resize_file(write(name, start), static_cast<std::uintmax_t>(size));
    }
};

TEST_F(ReaderLimitsTest, ContentFilesAboveTheByteLimitAreRefusedUnread) {
    // One byte above the limit: 16777216 + 1 = 16777217, the number the log line must carry.
    const long long tooLarge = FileUtils::kMaxFileBytes + 1;
    // Pairs a file name with a call that reads it and returns true if the content was taken, so
    // that unlike readers can share one loop.
    struct Reader {
        const char* file;
        std::function<bool()> read;
    };
    const std::vector<Reader> readers = {
        {"Big.csb", [] { return engine::LayoutReader::createNode("Big.csb") != nullptr; }},
        {"Big.plist",
         [] {
             return engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Big.plist",
                                                                                    "UI_Wait.png");
         }},
        {"UserDefault.json",
         [] {
             // The file says Rate is 1, so getting the default -7 back means that nothing was
             // loaded from it.
             engine::KeyValueStore::getInstance().reload();
             return engine::KeyValueStore::getInstance().getIntegerForKey("Rate", -7) != -7;
         }},
    };
    for (const Reader& reader : readers) {
        // One JSON text serves the three readers. The zero bytes after it could also make a parser
        // fail, so a failed read alone proves little; the log line with the byte count shows that
        // the size was the cause.
        writeSparse(reader.file, R"({"Rate": 1, "frames": {}, "root": {}})", tooLarge);
        LogCapture log;
        EXPECT_FALSE(reader.read()) << reader.file;
        EXPECT_TRUE(log.contains(std::string(reader.file) + " is 16777217 bytes, more than the "
                                                            "16777216"))
            << reader.file;
    }
    // At the limit a file is still read whole.
    writeSparse("Edge.bin", "x", FileUtils::kMaxFileBytes);
    // The limit itself is allowed. Comparing the full length also catches a read that succeeds but
    // stops early.
    EXPECT_EQ(static_cast<long long>(FileUtils::getInstance().getStringFromFile("Edge.bin").size()),
              FileUtils::kMaxFileBytes);
}

// The 8-byte signature and the header chunk of a PNG of the given size; nothing follows.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The length 16 is given because the text contains zero bytes, at which a plain C string would
    // end. It covers the 8-byte signature, the 4-byte chunk length 13 and the 4 letters of the
    // chunk type.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t value : {width, height}) {
        // PNG stores numbers with the highest byte first, so the shift runs from 24 down to 0:
        // 8193 becomes 00 00 20 01.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    // Bit depth 8, colour type 6 (red, green, blue, alpha), then zero for compression, filter and
    // interlace. With the two 4-byte sizes this makes the 13 bytes announced above.
    bytes += std::string("\x08\x06\0\0\0", 5);
    bytes += std::string(4, '\0');  // the chunk's check value; never reached
    return bytes + std::string(40, '\0');
}

TEST_F(ReaderLimitsTest, PicturesAboveThePixelLimitAreRefusedFromTheirHeader) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
    };
    // The cases break different limits. 8193 x 1 and 1 x 8193 hold few pixels but have one side
    // too long. In 4097 x 4096 both sides are shorter than that, so its 16781312 pixels, 4096 more
    // than 4096 x 4096, must be what is refused.
    for (const Case& c : {Case{65535, 65535}, Case{8193, 1}, Case{1, 8193}, Case{4097, 4096}}) {
        write("Huge.png", pngHeader(c.width, c.height));
        LogCapture log;
        EXPECT_EQ(engine::ImageFile::loadTexture("Huge.png"), nullptr)
            << c.width << "x" << c.height;
        EXPECT_TRUE(log.contains("image: " + std::string("Huge.png claims ") +
                                 std::to_string(c.width) + " x " + std::to_string(c.height)))
            << c.width << "x" << c.height;
    }
    // Only PNG pictures are decoded; other formats are not guessed from their bytes.
    write("Picture.bmp", "BM" + std::string(60, '\0'));
    LogCapture log;
    EXPECT_EQ(engine::ImageFile::loadTexture("Picture.bmp"), nullptr);
    EXPECT_TRUE(log.contains("Picture.bmp is not a PNG picture"));
    // A real PNG must still load, or a loader that refused everything would pass the checks above.
    engine::Texture* logo = engine::ImageFile::loadTexture("Logo.png");
    ASSERT_NE(logo, nullptr);
}

// A picture whose chunk claims more bytes than the file holds once kept the decoder reading
// past the end for ever (found by the picture fuzzer; kept in its corpus). Every picture cut
// short is refused before decoding, and the shipped pictures still load.
TEST_F(ReaderLimitsTest, PicturesCutShortAreRefusedBeforeDecoding) {
    std::ifstream in(CRYPTRAIL_SOURCE_DIR "/fuzz/corpus/picture_fuzzer/chunk-past-the-end.png",
                     std::ios::binary);
    const std::string found((std::istreambuf_iterator<char>(in)), {});
    // A file that cannot be opened reads as an empty string, which would be refused for the wrong
    // reason. Stopping here keeps the cases below meaningful.
    ASSERT_GT(found.size(), 100u);
    std::ifstream logoIn(CRYPTRAIL_RESOURCE_DIR "/Dafault/Logo.png", std::ios::binary);
    const std::string logo((std::istreambuf_iterator<char>(logoIn)), {});
    ASSERT_GT(logo.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The closing chunk of a PNG takes 12 bytes: 4 for the length, 4 for the type and 4 for the
    // check value. Dropping 12 removes it whole and leaves the picture data complete; dropping 1
    // leaves the chunk one byte short. Both must be refused although the pixels are there.
    const std::vector<Case> cases = {
        {"found by the fuzzer", found},
        {"cut in its data", logo.substr(0, logo.size() / 2)},
        {"without its closing chunk", logo.substr(0, logo.size() - 12)},
        {"cut in the closing chunk", logo.substr(0, logo.size() - 1)},
    };
    for (const Case& c : cases) {
        write("Cut.png", c.bytes);
        LogCapture log;
        EXPECT_EQ(engine::ImageFile::loadTexture("Cut.png"), nullptr) << c.name;
        EXPECT_TRUE(log.contains("Cut.png is cut or damaged")) << c.name;
    }
    // The same bytes uncut must load, which ties the refusals above to the cuts and not to this
    // picture.
    write("Whole.png", logo);
    EXPECT_NE(engine::ImageFile::loadTexture("Whole.png"), nullptr);
}

TEST_F(ReaderLimitsTest, TextsTheFontLibraryCannotLayOutAreRefused) {
    engine::TextStyle style;
    style.fontName = "Font/DejaVuSans.ttf";
    style.fontSize = 24;
    // The last field is a piece of the expected log line, not the whole of it.
    struct Case {
        const char* name;
        std::string text;
        float fontSize;
        const char* line;
    };
    std::string manyLines(100000, '\n');
    // Line feeds separate lines, so 256 of them make 257 lines, one too many. The text with
    // 100,000 breaks exceeds both the byte and the line limit, so only "not drawn" is asked of its
    // message. The last two cases stay within both limits, at 2000 bytes in one line and 255 bytes
    // in 256 lines, and fail only through their size in pixels.
    const std::vector<Case> cases = {
        {"ten megabytes", std::string(10 << 20, 'a'), 24, "bytes, more than the 16384"},
        {"one byte too many", std::string(engine::kMaxTextBytes + 1, 'a'), 24, "bytes"},
        {"100,000 line breaks", "a" + manyLines, 24, "not drawn"},
        {"257 lines", std::string(256, '\n'), 24, "257 lines"},
        {"wider than a picture", std::string(2000, 'W'), 200, "pixels, more than a picture"},
        {"taller than a picture", std::string(255, '\n'), 400, "pixels, more than a picture"},
    };
    for (const Case& c : cases) {
        style.fontSize = c.fontSize;
        LogCapture log;
        EXPECT_EQ(engine::TextRasterizer::measure(style, c.text).width, 0) << c.name;
        EXPECT_EQ(engine::TextRasterizer::render(style, c.text), nullptr) << c.name;
        // Measuring and rendering each check the text for themselves and log one line each, hence
        // two.
        EXPECT_EQ(log.count(c.line), 2u) << c.name;
    }
    style.fontSize = 24;
    // 255 line feeds and an x make 256 lines, the most allowed. The height must exceed 256 * 20 =
    // 5120 pixels, so the lines are really laid out and not cut down to fit.
    engine::Size size = engine::TextRasterizer::measure(style, std::string(255, '\n') + "x");
    EXPECT_GT(size.height, 256 * 20);
    EXPECT_NE(engine::TextRasterizer::render(style, "two\nlines"), nullptr);
}

TEST_F(ReaderLimitsTest, ALayoutWithATextTooLongToDrawIsRefusedByName) {
    std::string longText(engine::kMaxTextBytes + 1, 'a');
    write("Long.csb", R"({"root": {"children": [{"kind": "text", "name": "note", "text": ")" +
                          longText + R"("}]}})");
    std::string manyLines;
    // The doubled backslash puts a backslash and an n into the file, which JSON reads as a line
    // feed; a raw line feed inside a JSON string would be a syntax error. One break per allowed
    // line gives one line too many, while the bytes stay far below their limit.
    for (int i = 0; i < engine::kMaxTextLines; ++i)
        manyLines += "a\\n";
    write("Tall.csb",
          R"({"root": {"children": [{"kind": "textField", "name": "field", "placeholder": ")" +
              manyLines + R"("}]}})");
    for (const char* file : {"Long.csb", "Tall.csb"}) {
        LogCapture log;
        EXPECT_EQ(engine::LayoutReader::createNode(file), nullptr) << file;
        EXPECT_TRUE(
            log.contains(std::string("layout: ") + file + " is malformed: the text of node"))
            << file;
    }
}

TEST_F(ReaderLimitsTest, AFontFileTooLargeToMapIsPassedOver) {
    writeSparse("Font/Huge.ttf", "\0\1\0\0", engine::FontLibrary::kMaxFontBytes + 1);
    LogCapture log;
    // A font that is too large does not fail the call: the path of another font comes back, so
    // text can still be drawn.
    std::string path = engine::FontLibrary::resolveFontPath("Font/Huge.ttf");
    EXPECT_NE(path.find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_TRUE(log.contains("Huge.ttf is 33554433 bytes, more than the 33554432"));
    // Asking for the same font again must not log again, so the count stays at one.
    engine::FontLibrary::resolveFontPath("Font/Huge.ttf");
    EXPECT_EQ(log.count("Huge.ttf is"), 1u);
}

}  // namespace
