#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing: the node tree is still walked every frame (so drawing code runs), at the
// lowest cost. For measuring that walk and for tests; the fastest runs set no renderer at all,
// so the director does not walk the tree.
class NullRenderer : public Renderer {
  public:
    void beginFrame(const Color4B&) override {}
    void endFrame() override {}
    void drawQuad(const Quad&) override {}
    void pushClipRect(const Rect&) override {}
    void popClipRect() override {}
};

}  // namespace engine
