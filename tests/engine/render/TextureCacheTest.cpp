/*
 * Writes small PNG files, loads them through the shared texture cache and checks what comes back
 * when pixels are decoded and when pictures are merely measured. A case puts its files in the
 * test's directory, switches the mode with setPixelsNeeded and asks for pictures by bare name. The
 * cache is one instance for all tests, so SetUp empties it and TearDown restores the mode as well
 * as the empty state.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Pictures written into the test's directory, found through a search path.
class TextureCacheTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({dataDir()});
        cache().removeAllTextures();
    }
    void TearDown() override {
        cache().setPixelsNeeded(true);
        cache().removeAllTextures();
        EngineFixture::TearDown();
    }
    static engine::TextureCache& cache() { return engine::TextureCache::getInstance(); }
    void writePng(const std::string& name, int width, int height) {
        // Four bytes per pixel, so 37 x 5 needs 740; the cast comes first so that the product is
        // not computed in int.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 90);
        engine::Texture* texture = engine::Texture::createWithPixels(width, height, pixels);
        ASSERT_TRUE(engine::ImageFile::savePng(*texture, dataDir() + "/" + name));
    }
};

TEST_F(TextureCacheTest, WithoutPixelsNeededPicturesAreMeasuredAsIfDecoded) {
    writePng("Wide.png", 37, 5);
    engine::Texture* decoded = cache().addImage("Wide.png");
    ASSERT_NE(decoded, nullptr);
    const engine::Size decodedSize = decoded->getContentSize();
    EXPECT_TRUE(decoded->hasPixels());
    // Without emptying the cache, the next addImage could hand back the decoded texture instead of
    // measuring the file.
    cache().removeAllTextures();

    cache().setPixelsNeeded(false);
    engine::Texture* measured = cache().addImage("Wide.png");
    ASSERT_NE(measured, nullptr);
    EXPECT_FALSE(measured->hasPixels());
    EXPECT_EQ(measured->getContentSize(), decodedSize);
    EXPECT_EQ(measured->getSourceName(), "Wide.png");
    EXPECT_EQ(cache().addImage("Wide.png"), measured);
    // Nothing to write from a measured picture.
    EXPECT_FALSE(engine::ImageFile::savePng(*measured, dataDir() + "/copy.png"));
}

TEST_F(TextureCacheTest, WithoutPixelsNeededBadFilesAreStillRefused) {
    cache().setPixelsNeeded(false);
    std::ofstream(dataDir() + "/Fake.png") << "not a picture at all, only words";
    // The length 24 is given because the literal holds zero bytes, at which a plain C string would
    // end.
    std::ofstream(dataDir() + "/Cut.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24);
    LogCapture log;
    EXPECT_EQ(cache().addImage("Fake.png"), nullptr);
    EXPECT_EQ(cache().addImage("Cut.png"), nullptr);
    EXPECT_EQ(cache().addImage("Missing.png"), nullptr);
    EXPECT_EQ(log.count("image: Fake.png is not a PNG picture"), 1u);
    EXPECT_EQ(log.count("image: Cut.png is cut or damaged"), 1u);
    EXPECT_EQ(log.count("image: Missing.png not found"), 1u);
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, NeedingPixelsAgainDecodesWhatWasOnlyMeasured) {
    writePng("A.png", 4, 4);
    writePng("B.png", 8, 2);
    engine::Texture* decoded = cache().addImage("A.png");
    ASSERT_NE(decoded, nullptr);
    cache().setPixelsNeeded(false);
    ASSERT_NE(cache().addImage("B.png"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), 2u);
    cache().setPixelsNeeded(true);
    // The decoded picture is kept; the measured one is read again, with its pixels.
    EXPECT_EQ(cache().getTextureCount(), 1u);
    // The same pointer shows that A.png was not loaded a second time.
    EXPECT_EQ(cache().addImage("A.png"), decoded);
    engine::Texture* b = cache().addImage("B.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->hasPixels());
    EXPECT_EQ(b->getWidth(), 8);
    EXPECT_EQ(b->getHeight(), 2);
}

}  // namespace
