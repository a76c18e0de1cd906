// What one frame of drawing costs on the desktop backends: a scene of textured, rotated and
// translucent quads, drawn by the software renderer into a picture, or walked by the null one.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/View.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/render/NullRenderer.h"
#include "platform/desktop/OffscreenRenderer.h"

namespace {

// A sprite-sized quad with a picture.
class PictureNode : public engine::Node {
  public:
    static PictureNode* create(engine::Texture* texture) {
        auto* node = new PictureNode();
        node->texture_.reset(texture);
        node->setContentSize(texture->getContentSize());
        node->autorelease();
        return node;
    }
    // Place, turn, colour and opacity reach the quad through the context, so what buildScene sets
    // on a node needs no handling here.
    void draw(engine::Renderer& renderer, const engine::DrawContext& context) override {
        const engine::Size& size = getContentSize();
        renderer.drawQuad(engine::makeQuad(
            context.nodeToWorld, engine::Rect(0, 0, size.width, size.height), texture_.get(),
            engine::Rect(engine::Vec2(), texture_->getContentSize()),
            engine::Color4B(context.color, context.opacity)));
    }

  private:
    engine::RefPtr<engine::Texture> texture_;
};

// Upright and opaque like most sprites, or (`worstCase`) turned and with changing opacity.
engine::Scene* buildScene(int quads, bool worstCase) {
    std::vector<std::uint8_t> rgba(64 * 64 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // The cast keeps the low eight bits, so the colours form repeating ramps: pixel 10 has i =
        // 40, and its red is 280 - 256 = 24.
        rgba[i] = static_cast<std::uint8_t>(i * 7);
        rgba[i + 1] = static_cast<std::uint8_t>(i * 3);
        rgba[i + 2] = 200;
        // i / 4 is the pixel's number and its remainder by 64 the column, so columns 0 to 7 are
        // fully transparent and the other 56 opaque. Even the upright scene has see-through
        // pixels.
        rgba[i + 3] = (i / 4) % 64 < 8 ? 0 : 255;
    }
    engine::Texture* texture = engine::Texture::createWithPixels(64, 64, rgba);
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < quads; ++i) {
        PictureNode* node = PictureNode::create(texture);
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Both products wrap inside the 640 by 1136 view, scattering the quads the same way on
        // every run: quad 20 lands at 740 % 640 = 100 and 1060.
        node->setPosition((i * 37) % 640, (i * 53) % 1136);
        if (worstCase) {
            // Angles cycle through 0, 15, 30 and 45 degrees and every third quad gets opacity 160,
            // so quad 3 is turned and translucent while quad 4 stays upright and opaque.
            node->setRotation(static_cast<float>(i % 4) * 15.0f);
            node->setOpacity(i % 3 ? 255 : 160);
        }
        scene->addChild(node);
    }
    return scene;
}

void runFrames(benchmark::State& state, engine::Renderer* renderer, OffscreenRenderer* picture) {
    engine::Director& director = engine::Director::getInstance();
    director.setView(engine::View::create("bench", engine::Size(640, 1136)));
    director.getView()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
    if (picture)
        picture->setView(director.getView());
    director.setRenderer(renderer);
    director.runWithScene(buildScene(static_cast<int>(state.range(0)), state.range(1) != 0));
    // One frame before the timed loop enters the scene, which keeps that cost out of the result.
    director.mainLoop(0.0f);
    for (auto _ : state)
        director.mainLoop(1.0f / 60.0f);
    state.SetLabel(std::to_string(state.range(0)) + " quads per frame, " +
                   (state.range(1) ? "turned and translucent" : "upright and opaque"));
    // The renderer belongs to the caller and dies after this returns, so the director lets go of
    // it first.
    director.setRenderer(nullptr);
    engine::Director::destroyInstance();
}

void BM_SoftwareRendererFrame(benchmark::State& state) {
    std::unique_ptr<OffscreenRenderer> picture = OffscreenRenderer::create(640, 1136);
    runFrames(state, picture.get(), picture.get());
}

void BM_NullRendererFrame(benchmark::State& state) {
    engine::NullRenderer nothing;
    runFrames(state, &nothing, nullptr);
}

}  // namespace

// The pairs are the quad count and the worst-case flag; zero quads gives the cost of an empty
// frame to compare against.
BENCHMARK(BM_SoftwareRendererFrame)
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({400, 0})
    ->Args({100, 1})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NullRendererFrame)->Args({400, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
