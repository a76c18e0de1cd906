#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {

class Texture;

// One textured quad in design-area points. Corners go bottom-left, bottom-right, top-right,
// top-left; texture coordinates are in [0, 1] with v = 0 at the top of the picture.
struct Quad {
    const Texture* texture = nullptr;  // null draws a flat colour
    Vec2 corners[4];
    Vec2 uvs[4];
    Color4B color;
};

// Where the node tree is drawn. Backends: a window, an offscreen picture, or nothing.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    // Clip rectangles nest: drawing is limited to the intersection of every pushed rectangle,
    // given in design-area points.
    virtual void pushClipRect(const Rect& rect) = 0;
    virtual void popClipRect() = 0;
};

}  // namespace engine
