#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture;

// Builds the quad that shows `pixelRect` of `texture` (pixels, origin top left) over `localRect`
// (node space), mapped to the world by `nodeToWorld`. A null texture gives a flat colour.
Quad makeQuad(const AffineTransform& nodeToWorld, const Rect& localRect, const Texture* texture,
              const Rect& pixelRect, const Color4B& color, bool flipX = false, bool flipY = false);

}  // namespace engine
