#pragma once

#include "engine/render/Renderer.h"

// Draws nothing: the node tree is still walked every frame (so drawing code runs), at the
// lowest cost. For the fastest headless runs.
class NullRenderer : public engine::Renderer {
  public:
    void beginFrame(const engine::Color4B&) override {}
    void endFrame() override {}
    void drawQuad(const engine::Quad&) override {}
    void pushClipRect(const engine::Rect&) override {}
    void popClipRect() override {}
};
