/*
 * Checks how sheets become sprite frames and how frames become quads. A test writes a JSON sheet,
 * and for the fixture sheet a PNG, into the data directory, loads them through the frame cache,
 * then looks frames up by name or draws a sprite into a renderer that records its quads. The frame
 * and texture caches are singletons shared by the tests, so the fixture empties both before and
 * after each one.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/FileUtils.h"
#include "engine/render/ImageFile.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/Sprite.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingRenderer.h"

namespace {

class SpriteFrameCacheTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({dataDir(), "UI", "Dafault"});
        cache().removeAllSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        cache().removeAllSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        EngineFixture::TearDown();
    }
    static engine::SpriteFrameCache& cache() { return engine::SpriteFrameCache::getInstance(); }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the file lookup forgets what it had cached.
        std::ofstream(dataDir() + "/" + name) << text;
        engine::FileUtils::getInstance().purgeCachedEntries();
    }
    // A 64 x 32 texture with a whole frame and a frame trimmed out of a 30 x 20 picture.
    void writeFixtureSheet() {
        engine::Texture* texture =
            engine::Texture::createWithPixels(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
        // A failed ASSERT returns from this helper only, not from the test that called it; the
        // test then stops at its own check that the sheet loaded.
        ASSERT_TRUE(engine::ImageFile::savePng(*texture, dataDir() + "/Fixture.png"));
        // sw and sh give the picture's size before trimming, ox and oy where the kept part starts
        // from its left and top. Both frames fit the 64 x 32 texture: 8 + 20 = 28 rows, 48 + 10 =
        // 58 columns.
        write("Fixture.plist", R"({"texture": "Fixture.png", "frames": {
            "whole.png": {"x": 0, "y": 8, "w": 40, "h": 20},
            "trimmed.png": {"x": 48, "y": 0, "w": 10, "h": 6, "sw": 30, "sh": 20, "ox": 4, "oy": 2}
        }})");
    }
};

TEST_F(SpriteFrameCacheTest, AddsLooksUpAndRemovesTheFramesOfASheet) {
    writeFixtureSheet();
    ASSERT_TRUE(cache().addSpriteFramesWithFile("Fixture.plist", "Fixture.png"));
    EXPECT_TRUE(cache().isSheetLoaded("Fixture.plist"));
    engine::SpriteFrame* whole = cache().getSpriteFrameByName("whole.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getPixelRect(), engine::Rect(0, 8, 40, 20));
    EXPECT_EQ(whole->getOriginalSize(), engine::Size(40, 20));
    EXPECT_EQ(whole->getTexture()->getWidth(), 64);
    EXPECT_EQ(whole->getTexture(), cache().getSpriteFrameByName("trimmed.png")->getTexture());

    // Frames handed out stay valid after their sheet goes.
    engine::RefPtr<engine::SpriteFrame> kept(whole);
    // kept has to take its reference before this call, since the cache lets go of the frames here.
    cache().removeSpriteFramesFromFile("Fixture.plist");
    EXPECT_FALSE(cache().isSheetLoaded("Fixture.plist"));
    EXPECT_FALSE(cache().hasSpriteFrame("whole.png"));
    EXPECT_EQ(kept->getOriginalSize(), engine::Size(40, 20));
}

TEST_F(SpriteFrameCacheTest, ATrimmedFrameMeasuresAsTheWholePicture) {
    writeFixtureSheet();
    ASSERT_TRUE(cache().addSpriteFramesWithFile("Fixture.plist", "Fixture.png"));
    engine::SpriteFrame* trimmed = cache().getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getPixelRect(), engine::Rect(48, 0, 10, 6));
    EXPECT_EQ(trimmed->getOriginalSize(), engine::Size(30, 20));
    // 4 from the left and 2 from the top of a 30 x 20 picture, in node space (y up).
    EXPECT_EQ(trimmed->placeIn(engine::Size(30, 20)), engine::Rect(4, 12, 10, 6));
    // Mirroring swaps the gaps at the two sides: x becomes 30 - 4 - 10 = 16. In the same way y is
    // 20 - 2 - 6 = 12 upright and 2 when flipped.
    EXPECT_EQ(trimmed->placeIn(engine::Size(30, 20), true, false), engine::Rect(16, 12, 10, 6));
    EXPECT_EQ(trimmed->placeIn(engine::Size(30, 20), false, true), engine::Rect(4, 2, 10, 6));
    // Stretched to twice the size, the pixels keep their place in the picture.
    EXPECT_EQ(trimmed->placeIn(engine::Size(60, 40)), engine::Rect(8, 24, 20, 12));
}

TEST_F(SpriteFrameCacheTest, ASheetThatCannotLoadAddsNothingAndSaysWhichFile) {
    struct Case {
        const char* sheet;
        const char* text;
        const char* texture;
        const char* hint;
    };
    // Nesting deep enough to exhaust the stack of a recursive reader.
    const std::string deep = "{\"frames\": {\"a\": " + std::string(1000000, '[');
    // deep must outlive this table, which keeps only a pointer to its characters. In the trim
    // cases, wide ends at 3 + 8 = 11 in a picture 10 wide, half gives a size without an offset,
    // and word gives a size as text. NoPicture.plist is well formed, but its texture can't be
    // found.
    const Case cases[] = {
        {"Gone.plist", nullptr, "UI_Wait.png", "sheet Gone.plist not found"},
        {"Deep.plist", deep.c_str(), "UI_Wait.png", "Deep.plist is not a sheet"},
        {"Text.plist", "frames!", "UI_Wait.png", "Text.plist is not a sheet"},
        {"Outside.plist",
         R"({"frames": {"ok": {"x": 0, "y": 0, "w": 4, "h": 4}, "far": {"x": 5000, "y": 0, "w": 4, "h": 4}}})",
         "UI_Wait.png", "frame far of sheet Outside.plist"},
        {"TrimOutside.plist",
         R"({"frames": {"ok": {"x": 0, "y": 0, "w": 4, "h": 4},
                        "wide": {"x": 0, "y": 0, "w": 8, "h": 4, "sw": 10, "sh": 4, "ox": 3, "oy": 0}}})",
         "UI_Wait.png", "frame wide of sheet TrimOutside.plist"},
        {"TrimPartial.plist",
         R"({"frames": {"ok": {"x": 0, "y": 0, "w": 4, "h": 4},
                        "half": {"x": 0, "y": 0, "w": 4, "h": 4, "sw": 8, "sh": 8}}})",
         "UI_Wait.png", "frame half of sheet TrimPartial.plist"},
        {"TrimText.plist",
         R"({"frames": {"ok": {"x": 0, "y": 0, "w": 4, "h": 4},
                        "word": {"x": 0, "y": 0, "w": 4, "h": 4, "sw": "8", "sh": 8, "ox": 0, "oy": 0}}})",
         "UI_Wait.png", "frame word of sheet TrimText.plist"},
        {"NoPicture.plist", R"({"frames": {}})", "Nowhere.png",
         "texture Nowhere.png of sheet NoPicture.plist"},
    };
    for (const Case& c : cases) {
        if (c.text)
            write(c.sheet, c.text);
        // Made anew for each case, so that a message from an earlier case can't satisfy this one.
        LogCapture log;
        EXPECT_FALSE(cache().addSpriteFramesWithFile(c.sheet, c.texture)) << c.sheet;
        EXPECT_TRUE(log.contains(c.hint))
            << c.sheet << ": " << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_FALSE(cache().isSheetLoaded(c.sheet));
        // In the sheets with a bad frame, a good one named ok comes with it, so a loader that kept
        // frames as it read them would leave ok behind.
        EXPECT_FALSE(cache().hasSpriteFrame("ok"));
    }
}

TEST_F(SpriteFrameCacheTest, AMissingFrameIsLoggedOncePerName) {
    LogCapture log;
    // The two names alternate, so a cache that remembered only the last missing name would log
    // each of them three times.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache().getSpriteFrameByName("a.png"), nullptr);
        EXPECT_EQ(cache().getSpriteFrameByName("b.png"), nullptr);
    }
    EXPECT_EQ(log.count("no sprite frame named a.png"), 1u);
    EXPECT_EQ(log.count("no sprite frame named b.png"), 1u);
}

TEST_F(SpriteFrameCacheTest, TheTextureCacheDecodesEachFileOnce) {
    LogCapture log;
    engine::Texture* logo = engine::TextureCache::getInstance().addImage("Logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getWidth(), 360);
    EXPECT_EQ(engine::TextureCache::getInstance().addImage("Logo.png"), logo);
    // Failures are remembered as well: the second request gives null again but adds no second
    // message.
    EXPECT_EQ(engine::TextureCache::getInstance().addImage("Missing.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance().addImage("Missing.png"), nullptr);
    EXPECT_EQ(log.count("Missing.png"), 1u);
}

TEST_F(SpriteFrameCacheTest, ASpriteDrawsItsFrameThroughTheNodeTransform) {
    engine::Scene* scene = runEmptyScene();
    writeFixtureSheet();
    ASSERT_TRUE(cache().addSpriteFramesWithFile("Fixture.plist", "Fixture.png"));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("whole.png");
    sprite->setPosition(100, 200);  // anchored at its centre
    sprite->setOpacity(128);
    sprite->setColor(engine::Color3B(255, 0, 0));
    scene->addChild(sprite);

    RecordingRenderer renderer;
    scene->visit(renderer, engine::DrawContext());
    ASSERT_EQ(renderer.quads.size(), 1u);
    const engine::Quad& quad = renderer.quads[0].quad;
    // The 40 x 20 frame is centred on (100, 200), so it reaches 20 to each side and 10 up and
    // down. Corner 0 is the bottom left and corner 2 the top right. Texture rows count downwards,
    // so the lower corner has the larger v, (8 + 20) / 32.
    EXPECT_EQ(quad.corners[0], engine::Vec2(80, 190));
    EXPECT_EQ(quad.corners[2], engine::Vec2(120, 210));
    EXPECT_FLOAT_EQ(quad.uvs[0].y, 28.0f / 32.0f);  // bottom edge of the frame
    EXPECT_FLOAT_EQ(quad.uvs[2].y, 8.0f / 32.0f);   // top edge
    EXPECT_FLOAT_EQ(quad.uvs[2].x, 40.0f / 64.0f);
    EXPECT_EQ(quad.color, engine::Color4B(255, 0, 0, 128));

    sprite->setFlippedX(true);
    scene->visit(renderer, engine::DrawContext());
    // The recorder keeps the quads of earlier visits, so the newest is the last one. Flipped, the
    // left corner takes the right edge of the frame.
    EXPECT_FLOAT_EQ(renderer.quads.back().quad.uvs[0].x, 40.0f / 64.0f);

    // A trimmed frame: the sprite is as big as the whole picture, its pixels sit where they
    // were in it, and a mirrored sprite mirrors their place too.
    engine::Sprite* part = engine::Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(part->getContentSize(), engine::Size(30, 20));
    // Centred on the origin, the picture starts at (-15, -10). Its pixels lie at (4, 12) inside
    // it, so the quad starts at (-11, 2); mirrored, they lie at (16, 12) and the quad starts at
    // (1, 2).
    part->setPosition(0, 0);
    // Taken out so that the next visit records a single quad. sprite isn't used after this, as
    // leaving its parent may destroy it.
    sprite->removeFromParent();
    scene->addChild(part);
    RecordingRenderer trimmed;
    scene->visit(trimmed, engine::DrawContext());
    ASSERT_EQ(trimmed.quads.size(), 1u);
    EXPECT_EQ(trimmed.quads[0].quad.corners[0], engine::Vec2(-11, 2));
    EXPECT_EQ(trimmed.quads[0].quad.corners[2], engine::Vec2(-1, 8));
    part->setFlippedX(true);
    scene->visit(trimmed, engine::DrawContext());
    EXPECT_EQ(trimmed.quads.back().quad.corners[0], engine::Vec2(1, 2));
    EXPECT_EQ(trimmed.quads.back().quad.corners[2], engine::Vec2(11, 8));

    // The two ways to fail differ: a missing image file gives null, while an unknown frame name
    // still gives a sprite, of zero size.
    EXPECT_EQ(engine::Sprite::create("Nothing.png"), nullptr);
    engine::Sprite* empty = engine::Sprite::createWithSpriteFrameName("no such frame");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), engine::Size());
}

}  // namespace
