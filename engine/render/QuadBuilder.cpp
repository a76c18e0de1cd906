/*
 * Turns a rectangle in node space and a pixel area of a texture into four world corners with
 * matching texture coordinates.
 */
#include "engine/render/QuadBuilder.h"

#include <utility>

#include "engine/render/Texture.h"

namespace engine {

Quad makeQuad(const AffineTransform& nodeToWorld, const Rect& localRect, const Texture* texture,
              const Rect& pixelRect, const Color4B& color, bool flipX, bool flipY) {
    Quad quad;
    quad.texture = texture;
    quad.color = color;
    // Each corner is transformed on its own, so a rotated node gives a rotated quad, not its
    // bounding box.
    quad.corners[0] = nodeToWorld.apply(Vec2(localRect.minX(), localRect.minY()));
    quad.corners[1] = nodeToWorld.apply(Vec2(localRect.maxX(), localRect.minY()));
    quad.corners[2] = nodeToWorld.apply(Vec2(localRect.maxX(), localRect.maxY()));
    quad.corners[3] = nodeToWorld.apply(Vec2(localRect.minX(), localRect.maxY()));
    float u0 = 0.0f, u1 = 1.0f, vTop = 0.0f, vBottom = 1.0f;
    if (texture) {
        const float width = static_cast<float>(texture->getWidth());
        const float height = static_cast<float>(texture->getHeight());
        u0 = pixelRect.minX() / width;
        u1 = pixelRect.maxX() / width;
        // Pixel rows count down from the top, so minY is the top edge: rows 32 to 64 of a
        // 128-pixel-high texture give vTop 0.25 and vBottom 0.5.
        vTop = pixelRect.minY() / height;
        vBottom = pixelRect.maxY() / height;
    }
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);
    quad.uvs[0] = Vec2(u0, vBottom);
    quad.uvs[1] = Vec2(u1, vBottom);
    quad.uvs[2] = Vec2(u1, vTop);
    quad.uvs[3] = Vec2(u0, vTop);
    return quad;
}

}  // namespace engine
