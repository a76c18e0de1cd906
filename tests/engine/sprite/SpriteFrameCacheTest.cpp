#include "engine/sprite/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/FileUtils.h"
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
        std::ofstream(dataDir() + "/" + name) << text;
        engine::FileUtils::getInstance().purgeCachedEntries();
    }
};

TEST_F(SpriteFrameCacheTest, AddsLooksUpAndRemovesTheFramesOfASheet) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("UI_Wait.plist", "UI_Wait.png"));
    EXPECT_TRUE(cache().isSheetLoaded("UI_Wait.plist"));
    engine::SpriteFrame* start = cache().getSpriteFrameByName("Resource/UI/HeadPage/start-01.png");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getPixelRect(), engine::Rect(0, 98, 280, 96));
    EXPECT_EQ(start->getTexture()->getWidth(), 512);
    EXPECT_EQ(start->getTexture(),
              cache().getSpriteFrameByName("Resource/UI/Wait/musicc-00.png")->getTexture());

    // Frames handed out stay valid after their sheet goes.
    engine::RefPtr<engine::SpriteFrame> kept(start);
    cache().removeSpriteFramesFromFile("UI_Wait.plist");
    EXPECT_FALSE(cache().isSheetLoaded("UI_Wait.plist"));
    EXPECT_FALSE(cache().hasSpriteFrame("Resource/UI/HeadPage/start-01.png"));
    EXPECT_EQ(kept->getOriginalSize(), engine::Size(280, 96));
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
    const Case cases[] = {
        {"Gone.plist", nullptr, "UI_Wait.png", "sheet Gone.plist not found"},
        {"Deep.plist", deep.c_str(), "UI_Wait.png", "Deep.plist is not a sheet"},
        {"Text.plist", "frames!", "UI_Wait.png", "Text.plist is not a sheet"},
        {"Outside.plist",
         R"({"frames": {"ok": {"x": 0, "y": 0, "w": 4, "h": 4}, "far": {"x": 600, "y": 0, "w": 4, "h": 4}}})",
         "UI_Wait.png", "frame far of sheet Outside.plist"},
        {"NoPicture.plist", R"({"frames": {}})", "Nowhere.png",
         "texture Nowhere.png of sheet NoPicture.plist"},
    };
    for (const Case& c : cases) {
        if (c.text)
            write(c.sheet, c.text);
        LogCapture log;
        EXPECT_FALSE(cache().addSpriteFramesWithFile(c.sheet, c.texture)) << c.sheet;
        EXPECT_TRUE(log.contains(c.hint))
            << c.sheet << ": " << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_FALSE(cache().isSheetLoaded(c.sheet));
        EXPECT_FALSE(cache().hasSpriteFrame("ok"));
    }
}

TEST_F(SpriteFrameCacheTest, AMissingFrameIsLoggedOncePerName) {
    LogCapture log;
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
    EXPECT_EQ(engine::TextureCache::getInstance().addImage("Missing.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance().addImage("Missing.png"), nullptr);
    EXPECT_EQ(log.count("Missing.png"), 1u);
}

TEST_F(SpriteFrameCacheTest, ASpriteDrawsItsFrameThroughTheNodeTransform) {
    engine::Scene* scene = runEmptyScene();
    ASSERT_TRUE(cache().addSpriteFramesWithFile("UI_Wait.plist", "UI_Wait.png"));
    engine::Sprite* sprite =
        engine::Sprite::createWithSpriteFrameName("Resource/UI/HeadPage/start-01.png");
    sprite->setPosition(100, 200);  // anchored at its centre
    sprite->setOpacity(128);
    sprite->setColor(engine::Color3B(255, 0, 0));
    scene->addChild(sprite);

    RecordingRenderer renderer;
    scene->visit(renderer, engine::DrawContext());
    ASSERT_EQ(renderer.quads.size(), 1u);
    const engine::Quad& quad = renderer.quads[0].quad;
    EXPECT_EQ(quad.corners[0], engine::Vec2(-40, 152));
    EXPECT_EQ(quad.corners[2], engine::Vec2(240, 248));
    EXPECT_FLOAT_EQ(quad.uvs[0].y, 194.0f / 512.0f);  // bottom edge of the frame
    EXPECT_FLOAT_EQ(quad.uvs[2].y, 98.0f / 512.0f);   // top edge
    EXPECT_FLOAT_EQ(quad.uvs[2].x, 280.0f / 512.0f);
    EXPECT_EQ(quad.color, engine::Color4B(255, 0, 0, 128));

    sprite->setFlippedX(true);
    scene->visit(renderer, engine::DrawContext());
    EXPECT_FLOAT_EQ(renderer.quads.back().quad.uvs[0].x, 280.0f / 512.0f);

    EXPECT_EQ(engine::Sprite::create("Nothing.png"), nullptr);
    engine::Sprite* empty = engine::Sprite::createWithSpriteFrameName("no such frame");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), engine::Size());
}

}  // namespace
