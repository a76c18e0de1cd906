/*
 * Checks that a picture's size is read from its header and held against limits on bytes, width and
 * height before it is decoded, and that each refusal says why. The inputs are PNGs saved by the
 * engine and read back as bytes, then cut or altered to make the bad cases. A second test needs no
 * engine fixture: it feeds short hand-made JPEG and GIF headers straight to the size reader.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ImageFile::ImageLimits;

class ImageDecodeTest : public EngineFixture {
  protected:
    // A PNG of the given size, written by the engine and read back as bytes.
    std::vector<std::uint8_t> Png(int width, int height) {
        // Four bytes for each pixel. The cast comes first so that the whole product is worked out
        // in std::size_t.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 200);
        engine::Texture* texture = engine::Texture::createWithPixels(width, height, pixels);
        // Each call overwrites the same file, which is fine because the bytes are read back before
        // the next call.
        std::string path = dataDir() + "/p.png";
        EXPECT_TRUE(engine::ImageFile::savePng(*texture, path));
        std::ifstream file(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
    }
};

TEST_F(ImageDecodeTest, PicturesWithinTheLimitsDecodeAndOthersAreRefusedBeforeDecoding) {
    // The first number limits the bytes of the file, the others width and height. A width of
    // exactly 512 passes and 513 does not.
    const ImageLimits limits{1024 * 1024, 512, 512};
    std::vector<std::uint8_t> fits = Png(512, 100);
    engine::Texture* texture =
        engine::ImageFile::decodeTexture(fits.data(), fits.size(), limits, "fits");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), 512);
    EXPECT_EQ(texture->getHeight(), 100);

    std::vector<std::uint8_t> wide = Png(513, 2);
    std::vector<std::uint8_t> tall = Png(2, 600);
    // A header that announces a huge picture: refused from the header alone.
    std::vector<std::uint8_t> bomb = Png(4, 4);
    // A PNG keeps its width in bytes 16 to 19, highest byte first: 0x00010000 is 65536. The height
    // stays 4.
    bomb[16] = 0x00, bomb[17] = 0x01, bomb[18] = 0x00, bomb[19] = 0x00;  // 65536 wide
    // The first half keeps the header, so the size passes and the refusal has to come from the
    // missing data.
    std::vector<std::uint8_t> truncated(fits.begin(), fits.begin() + fits.size() / 2);
    std::vector<std::uint8_t> text = {'<', 'h', 't', 'm', 'l', '>'};
    std::vector<std::uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* szName;
        const std::vector<std::uint8_t>* pvecBytes;
        ImageLimits oLimits;
        const char* szReason;
    } aoCases[] = {
        {"too wide", &wide, limits, "513x2 pixels"},
        {"too tall", &tall, limits, "2x600 pixels"},
        {"announced huge", &bomb, limits, "65536x4 pixels"},
        {"too many bytes", &fits, ImageLimits{100, 512, 512}, "bytes, above 100"},
        {"cut short", &truncated, limits, "runs past the end"},
        {"not a picture", &text, limits, "not a PNG, JPEG or GIF"},
        {"another format", &bmp, limits, "not a PNG, JPEG or GIF"},
    };
    for (const Case& roCase : aoCases) {
        // New for each case, so a reason left by the one before can't satisfy the search.
        std::string error;
        EXPECT_EQ(
            engine::ImageFile::decodeTexture(roCase.pvecBytes->data(), roCase.pvecBytes->size(),
                                             roCase.oLimits, roCase.szName, &error),
            nullptr)
            << roCase.szName;
        EXPECT_NE(error.find(roCase.szReason), std::string::npos) << roCase.szName << ": " << error;
    }
    // No data at all gives null too, here without asking for the reason.
    EXPECT_EQ(engine::ImageFile::decodeTexture(nullptr, 0, limits, "none"), nullptr);
}

TEST(ImageSize, HeadersOfJpegAndGifTellTheirSize) {
    // A JPEG start: SOI, an APP0 segment of 16 bytes, then a baseline frame of 300 x 200.
    std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
    // The segment's 16 bytes include the two of its length, so 14 more follow and the frame starts
    // at byte 20.
    jpeg.resize(jpeg.size() + 14, 0);
    // Height comes before width, high byte first: 0x00C8 is 200 and 0x012C is 300.
    for (std::uint8_t byte : {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0xC8, 0x01, 0x2C, 0x03})
        jpeg.push_back(byte);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(engine::ImageFile::readImageSize(jpeg.data(), jpeg.size(), width, height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
    // Ends right after the frame's marker, before its size.
    std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + 22);
    EXPECT_FALSE(engine::ImageFile::readImageSize(cut.data(), cut.size(), width, height));
    // A segment length that points past the end, or of less than its own two bytes.
    std::vector<std::uint8_t> zeroLength = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xC0};
    EXPECT_FALSE(
        engine::ImageFile::readImageSize(zeroLength.data(), zeroLength.size(), width, height));

    // GIF stores the low byte first and the width before the height: 0x40, 0x01 is 0x0140, or 320.
    const std::uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 0x40, 0x01, 0x20, 0x00};
    ASSERT_TRUE(engine::ImageFile::readImageSize(gif, sizeof(gif), width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 32);
}

}  // namespace
