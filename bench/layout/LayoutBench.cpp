// What building screens costs: reading a layout file into nodes, stepping its timeline, and
// drawing a text offscreen.
#include <benchmark/benchmark.h>

#include "engine/app/View.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/text/TextRasterizer.h"

#ifndef CRYPTRAIL_RESOURCE_DIR
#define CRYPTRAIL_RESOURCE_DIR "Resources"
#endif

namespace {

void setUpContent() {
    static bool done = false;
    if (done)
        return;
    done = true;
    engine::FileUtils::getInstance().setResourceRoot(CRYPTRAIL_RESOURCE_DIR);
    engine::FileUtils::getInstance().setSearchPaths({"UI", "Dafault", "Font"});
    engine::Director::getInstance().setView(engine::View::create("bench", engine::Size(640, 1136)));
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("UI_Wait.plist", "UI_Wait.png");
}

// The title's second page: a panel, a picture, sprites, texts and a button.
void BM_BuildTitlePage(benchmark::State& state) {
    setUpContent();
    for (auto _ : state) {
        engine::Node* page = engine::LayoutReader::createNode("HeadPage_2.csb");
        benchmark::DoNotOptimize(page);
        engine::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_BuildTitlePage)->Unit(benchmark::kMicrosecond);

// One frame of the title's first-page timeline (six tracks).
void BM_StepTitleTimeline(benchmark::State& state) {
    setUpContent();
    engine::RefPtr<engine::Node> page(engine::LayoutReader::createNode("HeadPage_1.csb"));
    engine::RefPtr<engine::Timeline> timeline(
        engine::LayoutReader::createTimeline("HeadPage_1.csb"));
    timeline->startWithTarget(page.get());
    timeline->play("Start", true);
    for (auto _ : state)
        timeline->step(1.0f / 60.0f);
    timeline->stop();
}
BENCHMARK(BM_StepTitleTimeline);

// A panel's score text with outline and shadow, as set on every change.
void BM_RenderScoreText(benchmark::State& state) {
    setUpContent();
    engine::TextStyle style;
    style.fontName = "DFFN_Y8.TTC";
    style.fontSize = 36;
    style.outlineSize = 2;
    style.shadow = true;
    int score = 0;
    for (auto _ : state) {
        engine::Texture* text = engine::TextRasterizer::render(style, std::to_string(++score));
        benchmark::DoNotOptimize(text);
        engine::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_RenderScoreText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
