// Draws a theme's shaft headless, the way the segment controller lays it out: wall and road
// segments drawn from the segment table by level (roads from level -2 on, each next one at the
// previous level plus its floors), stacked below each other from the top of the screen, and
// writes the picture as a PNG. It shows content before the game's own scenes can.
//
//   shaft-preview RESOURCE_DIR THEME_FOLDER OUT.png [SCREENS [SEED [FIRST_LEVEL]]]
//
// THEME_FOLDER "all" draws the four themes side by side, in the theme table's order;
// "effects" draws the five death and rescue effects instead, one row each, at five moments
// from their first frame to their last.
// SCREENS (default 1) screens of 640 x 1136 points are drawn one below the other. With
// FIRST_LEVEL the roads start at that level (the deeper rows are then unlocked too).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Data/MySegmentDataMgr.h"
#include "engine/app/View.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Director.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "platform/desktop/OffscreenRenderer.h"

namespace {

constexpr float kWidth = 640.0f;
constexpr float kScreenHeight = 1136.0f;

const std::vector<std::string> kBaseFolders = {"Anim",  "Combine",  "Data",  "Dafault", "Font",
                                               "Layer", "Particle", "Sound", "UI"};

// The y of the direct child with the tag, in the layout root's space.
bool markerY(engine::Node* root, int tag, float& y) {
    engine::Node* marker = root->getChildByTag(tag);
    if (!marker)
        return false;
    y = marker->getPositionY();
    return true;
}

// Lays segments of one type below each other until they pass `depth`; false when a row or a
// layout is missing.
bool stack(engine::Node* layer, SegmentType type, int firstLevel, float depth) {
    const int top = type == SegmentType_Wall ? 1000 : 1010;
    float y = 0.0f;
    int level = firstLevel;
    while (y > -depth - 5.0f) {
        SegmentData* row = MySegmentDataMgr::GetInstance()->GetDataByRandom(type, level);
        engine::Node* node = row->usID ? engine::LayoutReader::createNode(row->strPath) : nullptr;
        if (!node) {
            std::fprintf(stderr, "shaft-preview: no segment of type %d at level %d\n", type, level);
            return false;
        }
        // The layout's root node is the built tree's top; its direct children are the markers.
        engine::Node* root = node;
        float topY = 0.0f;
        float bottomY = 0.0f;
        if (!markerY(root, top, topY) || !markerY(root, top + 1, bottomY) || topY <= bottomY) {
            std::fprintf(stderr, "shaft-preview: %s lacks its markers\n", row->strPath.c_str());
            return false;
        }
        node->setPosition(0.0f, y - topY);
        layer->addChild(node);
        std::printf("%s %s at y %.0f, level %d\n", type == SegmentType_Wall ? "wall" : "road",
                    row->strPath.c_str(), kScreenHeight + y, level);
        y -= topY - bottomY;
        if (type == SegmentType_Road)
            level += row->UseLevel;
    }
    return true;
}

// The effects in a grid: one row per file, columns at 0, 1/4, 1/2, 3/4 and all of its timeline.
int drawEffects(const char* out) {
    const std::vector<std::string> effects = {"burn_1.csb", "elctric_1.csb", "G_butter-00.csb",
                                              "m_hurt-00.csb", "FX_Partner_01.csb"};
    const float cell = 180.0f;
    const int columns = 5;
    engine::FileUtils::getInstance().setSearchPaths(kBaseFolders);
    engine::RefPtr<engine::Node> world(engine::Node::create());
    for (std::size_t row = 0; row < effects.size(); ++row) {
        for (int column = 0; column < columns; ++column) {
            engine::Node* node = engine::LayoutReader::createNode(effects[row]);
            engine::Timeline* timeline = engine::LayoutReader::createTimeline(effects[row]);
            if (!node || !timeline) {
                std::fprintf(stderr, "shaft-preview: %s does not load\n", effects[row].c_str());
                return 1;
            }
            node->setPosition(cell * (static_cast<float>(column) + 0.5f),
                              cell * static_cast<float>(effects.size() - row) - cell * 0.6f);
            world->addChild(node);
            node->runAction(timeline);
            timeline->gotoFrameAndPause(timeline->getDuration() * column / (columns - 1));
        }
    }
    const float width = cell * columns;
    const float height = cell * static_cast<float>(effects.size());
    engine::RefPtr<engine::View> view(engine::View::create("shaft-preview", {width, height}));
    view->setDesignResolutionSize(width, height, engine::ResolutionPolicy::ShowAll);
    std::unique_ptr<OffscreenRenderer> renderer =
        OffscreenRenderer::create(static_cast<int>(width), static_cast<int>(height));
    bool ok = renderer != nullptr;
    if (ok) {
        renderer->setView(view.get());
        renderer->beginFrame(engine::Color4B{44, 34, 68, 255});
        world->visit(*renderer, engine::DrawContext());
        renderer->endFrame();
        ok = renderer->savePng(out);
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: shaft-preview RESOURCE_DIR THEME_FOLDER OUT.png [SCREENS [SEED "
                     "[FIRST_LEVEL]]]\n");
        return 2;
    }
    const std::string themeArgument = argv[2];
    const int screens = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    const long seed = argc > 5 ? std::atol(argv[5]) : 1;
    const int firstLevel = argc > 6 ? std::atoi(argv[6]) : -2;
    const float height = kScreenHeight * static_cast<float>(screens);

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(argv[1]);
    if (themeArgument == "effects") {
        int status = drawEffects(argv[3]);
        engine::AutoreleasePool::getInstance().drain();
        if (engine::Director::hasInstance())
            engine::Director::destroyInstance();
        return status;
    }
    std::vector<std::string> themes = {themeArgument};
    if (themeArgument == "all")
        themes = {"Theme_Thriller", "Theme_Girly", "Theme_USA", "Theme_KUSO"};

    engine::RefPtr<engine::Node> world(engine::Node::create());
    bool ok = true;
    for (std::size_t i = 0; ok && i < themes.size(); ++i) {
        std::vector<std::string> folders = kBaseFolders;
        folders.push_back(themes[i]);
        files.setSearchPaths(folders);
        // Sprites keep their frames, so each theme's sheet only has to be there while its
        // segments are built.
        engine::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        if (!engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Scene.plist",
                                                                             "Scene.pvr.ccz")) {
            std::fprintf(stderr, "shaft-preview: %s has no sheet\n", themes[i].c_str());
            ok = false;
            break;
        }
        srand48(seed);
        MySegmentDataMgr::GetInstance()->InitRandomMap();
        engine::Node* walls = engine::Node::create();
        engine::Node* roads = engine::Node::create();
        walls->setPosition(kWidth * static_cast<float>(i), height);
        roads->setPosition(kWidth * static_cast<float>(i), height);
        world->addChild(walls, 20001);
        world->addChild(roads, 20002);
        std::printf("%s\n", themes[i].c_str());
        ok = stack(walls, SegmentType_Wall, firstLevel, height) &&
             stack(roads, SegmentType_Road, firstLevel, height);
    }
    const float width = kWidth * static_cast<float>(themes.size());

    engine::RefPtr<engine::View> view(engine::View::create("shaft-preview", {width, height}));
    view->setDesignResolutionSize(width, height, engine::ResolutionPolicy::ShowAll);
    std::unique_ptr<OffscreenRenderer> renderer =
        OffscreenRenderer::create(static_cast<int>(width), static_cast<int>(height));
    if (ok && renderer) {
        renderer->setView(view.get());
        renderer->beginFrame(engine::Color4B{0, 0, 0, 255});
        world->visit(*renderer, engine::DrawContext());
        renderer->endFrame();
        ok = renderer->savePng(argv[3]);
    }
    renderer.reset();
    world.reset();
    MySegmentDataMgr::Release();
    engine::AutoreleasePool::getInstance().drain();
    if (engine::Director::hasInstance())
        engine::Director::destroyInstance();
    return ok ? 0 : 1;
}
