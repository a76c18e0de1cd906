// Every role figure the role table names and the content has: its three looping animations
// stay inside the role's box with the feet on its floor, face left, and end each pass as they
// start, so a loop never jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <rapidjson/document.h>

#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingRenderer.h"

namespace {

struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    float headX = 0.0f;  // where the top-most part is, across
    bool empty() const { return maxX < minX; }
};

// What the figure, with its origin at (0, 0), covers on screen.
Bounds drawnBounds(engine::Scene& scene) {
    RecordingRenderer renderer;
    scene.visit(renderer, engine::DrawContext());
    Bounds bounds;
    for (const RecordingRenderer::DrawnQuad& drawn : renderer.quads) {
        float top = -1e9f, topX = 0.0f;
        for (const engine::Vec2& corner : drawn.quad.corners) {
            bounds.minX = std::min(bounds.minX, corner.x);
            bounds.maxX = std::max(bounds.maxX, corner.x);
            bounds.minY = std::min(bounds.minY, corner.y);
            bounds.maxY = std::max(bounds.maxY, corner.y);
            if (corner.y > top) {
                top = corner.y;
                topX = corner.x;
            }
        }
        if (top >= bounds.maxY)
            bounds.headX = topX;
    }
    return bounds;
}

class RoleFigureTest : public EngineFixture {
  protected:
    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        EngineFixture::TearDown();
    }
};

TEST_F(RoleFigureTest, EveryFigureLoopsStandRunAndFlyInsideItsBox) {
    std::string text = engine::FileUtils::getInstance().getStringFromFile("Data/Role.json");
    rapidjson::Document roles;
    roles.Parse(text.c_str(), text.size());
    ASSERT_TRUE(roles.IsArray());
    int figures = 0;
    for (const auto& row : roles.GetArray()) {
        const std::string path = row["Role_path"].GetString();
        if (!engine::FileUtils::getInstance().isFileExist(path))
            continue;  // not drawn yet
        ++figures;
        SCOPED_TRACE(path);
        const float width = row["Role_X"].GetFloat(), height = row["Role_Y"].GetFloat();

        engine::Scene* scene = runEmptyScene();
        LogCapture log;
        engine::Node* figure = engine::LayoutReader::createNode(path);
        engine::Timeline* timeline = engine::LayoutReader::createTimeline(path);
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(timeline, nullptr);
        scene->addChild(figure);
        figure->runAction(timeline);
        EXPECT_EQ(log.count("sprites:"), 0u) << "a part's picture is missing";

        for (const char* animation : {"Stand", "Run", "Fly"}) {
            SCOPED_TRACE(animation);
            ASSERT_TRUE(timeline->play(animation, true));
            const int length = timeline->getEndFrame() - timeline->getStartFrame();
            ASSERT_GT(length, 0);
            Bounds first = drawnBounds(*scene);
            ASSERT_FALSE(first.empty());
            float lowest = 1e9f;
            for (int frame = 0; frame < length; ++frame) {
                Bounds now = drawnBounds(*scene);
                // Parts may reach a little past the box (a swinging arm, a hat), never far.
                EXPECT_GE(now.minX, -width / 2 - width * 0.35f) << "frame " << frame;
                EXPECT_LE(now.maxX, width / 2 + width * 0.35f) << "frame " << frame;
                // A raised prop may stand above the head.
                EXPECT_LE(now.maxY, height / 2 + height * 0.25f) << "frame " << frame;
                // Quads are rectangles: a turned leg's corner dips a little below its sole.
                EXPECT_GE(now.minY, -height / 2 - height * 0.06f)
                    << "frame " << frame << ": below the floor";
                lowest = std::min(lowest, now.minY);
                stepFrames(1);
            }
            if (std::string(animation) != "Fly") {
                // Feet on the floor of the box while standing and running.
                EXPECT_LE(lowest, -height / 2 + 3.0f) << "the figure floats above its box";
            }
            // A full pass later the figure looks as it did.
            Bounds again = drawnBounds(*scene);
            EXPECT_NEAR(again.minX, first.minX, 0.01f);
            EXPECT_NEAR(again.maxY, first.maxY, 0.01f);
            EXPECT_NEAR(again.minY, first.minY, 0.01f);
        }
        // Unflipped, the figure faces left: its face reaches further left than its back.
        timeline->play("Stand", true);
        Bounds standing = drawnBounds(*scene);
        EXPECT_LT(standing.minX + standing.maxX, 0.0f + width * 0.25f);
        figure->removeFromParent();
    }
    EXPECT_GT(figures, 0) << "no role figure exists yet";
}

}  // namespace
