/*
 * Draws the engine's quads, given in design coordinates with y upwards, through an SDL renderer
 * whose y runs downwards. A frame is beginFrame(), then drawQuad() mixed with nested clip pushes
 * and pops, then endFrame(), which saves a requested screenshot before presenting. drawQuad()
 * fetches the uploaded copy of the picture, tries one rectangle copy and falls back to two
 * triangles. The frame counter links drawing and caching: each use stamps an upload with it, and a
 * periodic sweep drops those whose stamp is too old.
 */
#include "platform/desktop/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace {

// SDL reports no overlap by returning false; the result is then an empty rectangle at a's corner.
// With a = {10,20,100,100} and b = {200,20,50,50} that is {10,20,0,0}. Intersecting it again stays
// empty, so clips nested inside an empty one are empty too.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect result{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &result))
        result = SDL_Rect{a.x, a.y, 0, 0};
    return result;
}

bool isEmpty(const SDL_Rect& rect) {
    return rect.w <= 0 || rect.h <= 0;
}

}  // namespace

// Does nothing more when a subclass has already detached, because detach() leaves an empty map and
// a null renderer.
SdlRenderer::~SdlRenderer() {
    detach();
}

// The previous renderer goes together with its textures, since an SDL texture can be used only
// with the renderer that created it.
void SdlRenderer::attach(SDL_Renderer* renderer) {
    detach();
    renderer_ = renderer;
}

// Textures go before the renderer: SDL_DestroyRenderer also frees the textures that belong to it,
// so destroying them afterwards would touch freed memory.
void SdlRenderer::detach() {
    for (auto& entry : textures_) {
        if (entry.second.texture)
            SDL_DestroyTexture(entry.second.texture);
    }
    textures_.clear();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

SDL_Point SdlRenderer::getOutputSize() const {
    SDL_Point size{0, 0};
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
    return size;
}

// Without a view, one design unit is one pixel, measured from the bottom left. With a viewport
// origin of (100, 0), a scale of 0.5 and a design height of 800, the point (200, 600) lands at x =
// 100 + 100 = 200 and y = (800 - 600) * 0.5 = 100.
SDL_FPoint SdlRenderer::toPixels(const engine::Vec2& point) const {
    if (!view_) {
        return SDL_FPoint{point.x, static_cast<float>(getOutputSize().y) - point.y};
    }
    const engine::Rect& viewport = view_->getViewport();
    float designHeight = view_->getDesignResolutionSize().height;
    return SDL_FPoint{viewport.origin.x + point.x * view_->getScaleX(),
                      viewport.origin.y + (designHeight - point.y) * view_->getScaleY()};
}

SDL_Rect SdlRenderer::toPixels(const engine::Rect& rect) const {
    // Opposite corners: design y grows upwards, pixel y downwards.
    SDL_FPoint topLeft = toPixels(engine::Vec2(rect.minX(), rect.maxY()));
    SDL_FPoint bottomRight = toPixels(engine::Vec2(rect.maxX(), rect.minY()));
    // The edges are rounded, not the size, so rectangles that share a design edge also share a
    // pixel edge, without gap or overlap. Edges at 10.4 and 20.6 become 10 and 21, a width of 11.
    int x0 = static_cast<int>(std::lround(topLeft.x));
    int y0 = static_cast<int>(std::lround(topLeft.y));
    int x1 = static_cast<int>(std::lround(bottomRight.x));
    int y1 = static_cast<int>(std::lround(bottomRight.y));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SdlRenderer::beginFrame(const engine::Color4B& clearColor) {
    if (!renderer_)
        return;
    ++frame_;
    // A clip rectangle left by the last frame would otherwise cut off the fill of the design area
    // below.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // With blending off, the clear colour replaces the black, alpha included, instead of mixing
    // with it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    SDL_Point output = getOutputSize();
    SDL_Rect designArea{0, 0, output.x, output.y};
    if (view_) {
        const engine::Size& design = view_->getDesignResolutionSize();
        designArea = intersect(toPixels(engine::Rect(0, 0, design.width, design.height)),
                               SDL_Rect{0, 0, output.x, output.y});
    }
    // The whole target is black by now; filling only the design area leaves the bars black.
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderFillRect(renderer_, &designArea);
    // Quads without a picture use the renderer's own blend mode, so it must be back on before the
    // first drawQuad().
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // Nothing is drawn into the bars, whatever the nodes' positions.
    clips_.assign(1, designArea);
    applyClip();
}

void SdlRenderer::endFrame() {
    if (!renderer_)
        return;
    // The bottom entry is the design area from beginFrame(), so only entries above it are pushes
    // that were never popped.
    if (clips_.size() > 1) {
        engine::logf("render: %zu clip rectangles still pushed at the end of the frame",
                     clips_.size() - 1);
    }
    clips_.clear();
    // The picture must be read before present(), because SDL does not keep the back buffer's
    // contents defined after presenting.
    if (hasPendingScreenshot())
        writePendingScreenshot();
    present();
    // The sweep runs on every 60th frame, so an upload can outlive its idle limit a little. One
    // last used in frame 10 is 290 frames old at frame 300 and stays; at frame 360 it is 350 old
    // and goes.
    if (frame_ % 60 == 0)
        evictIdleTextures();
}

void SdlRenderer::pushClipRect(const engine::Rect& rect) {
    if (!renderer_)
        return;
    // Outside a frame the stack is empty, and the whole target is the outer limit. Otherwise the
    // new clip can only shrink the one around it.
    SDL_Rect outer =
        clips_.empty() ? SDL_Rect{0, 0, getOutputSize().x, getOutputSize().y} : clips_.back();
    clips_.push_back(intersect(outer, toPixels(rect)));
    applyClip();
}

void SdlRenderer::popClipRect() {
    assert(clips_.size() > 1 && "popClipRect() without a matching pushClipRect()");
    // The design area at the bottom must stay, or the rest of the frame could draw into the bars.
    // This guard still holds where assert is compiled out.
    if (clips_.size() <= 1)
        return;
    clips_.pop_back();
    applyClip();
}

// For an empty clip SDL keeps the rectangle it had before. That is harmless because drawQuad()
// looks at the top of the stack itself and draws nothing until a pop uncovers a clip with some
// area.
void SdlRenderer::applyClip() {
    if (clips_.empty() || isEmpty(clips_.back()))
        return;  // empty clips skip drawing instead
    SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void SdlRenderer::drawQuad(const engine::Quad& quad) {
    if (!renderer_ || quad.color.a == 0)
        return;
    if (!clips_.empty() && isEmpty(clips_.back()))
        return;
    // Stays null for a quad without a picture, which is then drawn in its plain colour.
    Upload* upload = nullptr;
    if (quad.texture) {
        upload = textureFor(*quad.texture);
        if (!upload)
            return;  // said once in the log; drawn as nothing
    }
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = toPixels(quad.corners[i]);
        vertices[i].color = SDL_Color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
        vertices[i].tex_coord = SDL_FPoint{quad.uvs[i].x, quad.uvs[i].y};
    }
    // A false result means the quad is not a plain rectangle or SDL refused the copy; in both
    // cases the triangles below are tried.
    if (drawUpright(quad, vertices, upload)) {
        ++drawnQuads_;
        return;
    }
    // The triangles carry the colour in their vertices, so a tint that drawUpright() left on the
    // texture for an earlier quad is set back to neutral.
    if (upload)
        modulate(*upload, SDL_Color{255, 255, 255, 255});
    if (drawTriangles(vertices, upload ? upload->texture : nullptr))
        ++drawnQuads_;
}

void SdlRenderer::modulate(Upload& upload, const SDL_Color& color) {
    // Changing a texture's tint makes the software renderer prepare its copy again, so it is
    // changed only when it differs.
    if (upload.tint.r == color.r && upload.tint.g == color.g && upload.tint.b == color.b &&
        upload.tint.a == color.a) {
        return;
    }
    SDL_SetTextureColorMod(upload.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(upload.texture, color.a);
    // Must mirror what SDL holds, or the comparison above would skip a change that is needed.
    upload.tint = color;
}

// True means the quad is dealt with, even when it has no area. Vertices come in the order bottom
// left, bottom right, top right, top left, named before any mirroring. A half turn also passes the
// tests here and comes out as both flips together, while a quarter turn fails and goes to the
// triangles.
bool SdlRenderer::drawUpright(const engine::Quad& quad, const SDL_Vertex* v, Upload* upload) {
    // Most sprites are neither turned nor sheared: a rectangle copy is exact for them and many
    // times faster than triangles in the software renderer.
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    const SDL_FPoint& bl = v[0].position;
    const SDL_FPoint& br = v[1].position;
    const SDL_FPoint& tr = v[2].position;
    const SDL_FPoint& tl = v[3].position;
    if (!same(bl.y, br.y) || !same(tl.y, tr.y) || !same(bl.x, tl.x) || !same(br.x, tr.x)) {
        return false;
    }
    // Minimum and absolute difference give a positive size for mirrored quads as well; the
    // mirroring comes back as a flip further down.
    SDL_FRect target{std::min(bl.x, br.x), std::min(bl.y, tl.y), std::fabs(br.x - bl.x),
                     std::fabs(bl.y - tl.y)};
    if (target.w <= 0.0f || target.h <= 0.0f)
        return true;  // nothing to cover
    // One vertex is enough, since drawQuad() gives all four the same colour.
    const SDL_Color& color = v[0].color;
    if (!upload) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        return SDL_RenderFillRectF(renderer_, &target) == 0;
    }
    const engine::Vec2* uv = quad.uvs;
    if (!same(uv[0].y, uv[1].y) || !same(uv[3].y, uv[2].y) || !same(uv[0].x, uv[3].x) ||
        !same(uv[1].x, uv[2].x)) {
        return false;
    }
    int width = quad.texture->getWidth();
    int height = quad.texture->getHeight();
    float u0 = std::min(uv[0].x, uv[1].x);
    float u1 = std::max(uv[0].x, uv[1].x);
    float v0 = std::min(uv[0].y, uv[3].y);
    float v1 = std::max(uv[0].y, uv[3].y);
    // The part of the picture to copy, in whole texels and again with rounded edges: u from 0.25
    // to 0.5 on a picture 256 wide gives x0 = 64 and a width of 128 - 64 = 64.
    int x0 = static_cast<int>(std::lround(u0 * width));
    int y0 = static_cast<int>(std::lround(v0 * height));
    SDL_Rect source{x0, y0, static_cast<int>(std::lround(u1 * width)) - x0,
                    static_cast<int>(std::lround(v1 * height)) - y0};
    // A part narrower than a texel can round to nothing; the triangles can still sample it, so
    // they take over.
    if (source.w <= 0 || source.h <= 0)
        return false;
    // The picture runs left to right along u and top to bottom along v unless mirrored.
    bool mirrorX = (br.x < bl.x) != (uv[1].x < uv[0].x);
    // Mirrored corners and mirrored texture coordinates cancel each other out. With tl.y = 300
    // below bl.y = 100 and v running from 0 at the top corner to 1 at the bottom one, only the
    // corners are mirrored, so the copy is flipped.
    bool mirrorY = (tl.y > bl.y) != (uv[3].y > uv[0].y);
    int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    modulate(*upload, color);
    if (flip == 0)
        return SDL_RenderCopyF(renderer_, upload->texture, &source, &target) == 0;
    return SDL_RenderCopyExF(renderer_, upload->texture, &source, &target, 0.0, nullptr,
                             static_cast<SDL_RendererFlip>(flip)) == 0;
}

bool SdlRenderer::drawTriangles(const SDL_Vertex* vertices, SDL_Texture* texture) {
    // One triangle per call: handed a whole quad, SDL's software renderer takes a shortcut for
    // rectangles that ignores a quarter-turned picture.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    // Both triangles share the diagonal from corner 0 to corner 2. If the first call fails, the
    // second is not made and the quad is not counted.
    return SDL_RenderGeometry(renderer_, texture, vertices, 4, kQuad, 3) == 0 &&
           SDL_RenderGeometry(renderer_, texture, vertices, 4, kQuad + 3, 3) == 0;
}

SdlRenderer::Upload* SdlRenderer::textureFor(const engine::Texture& texture) {
    // Creates an entry on first sight of the id. The returned pointer stays good while other
    // entries are added, but not after the entry is evicted or the renderer detached, so it is
    // used only within one draw.
    Upload& upload = textures_[texture.getId()];
    upload.lastUsedFrame = frame_;
    // A matching version covers success and remembered failure alike. A new entry starts at
    // version 0, so a texture's version has to be something else for its first upload to happen.
    if (upload.version == texture.getVersion())
        return upload.texture ? &upload : nullptr;

    // New pixels of the same size go into the existing SDL texture, which keeps its tint; a change
    // of size needs a new one.
    bool reuse = upload.texture && upload.width == texture.getWidth() &&
                 upload.height == texture.getHeight();
    if (!reuse && upload.texture) {
        SDL_DestroyTexture(upload.texture);
        upload.texture = nullptr;
    }
    if (!upload.texture) {
        // A new SDL texture starts without modulation, so the recorded tint must restart at white
        // with it.
        upload.tint = SDL_Color{255, 255, 255, 255};
        upload.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              texture.getWidth(), texture.getHeight());
    }
    // Recorded before the upload is tried, so that a failure counts for this version too.
    upload.version = texture.getVersion();
    upload.width = texture.getWidth();
    upload.height = texture.getHeight();
    // A picture measured without pixels (loaded while nothing was drawn) uploads nothing.
    if (!upload.texture || !texture.hasPixels() ||
        SDL_UpdateTexture(upload.texture, nullptr, texture.getPixels().data(),
                          texture.getWidth() * 4) != 0) {
        // Logged once per version: a failed upload is not retried every frame.
        engine::logf(
            "render: cannot upload the picture %s (%dx%d): %s",
            texture.getSourceName().empty() ? "(generated)" : texture.getSourceName().c_str(),
            texture.getWidth(), texture.getHeight(), SDL_GetError());
        if (upload.texture)
            SDL_DestroyTexture(upload.texture);
        // The entry stays with a null texture and blocks further tries until the version changes
        // or the entry is evicted as idle.
        upload.texture = nullptr;
        return nullptr;
    }
    SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(upload.texture, getScaleMode());
    return &upload;
}

void SdlRenderer::evictIdleTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The subtraction is unsigned but cannot wrap: stamps are copied from frame_, which only
        // grows.
        if (frame_ - it->second.lastUsedFrame > kTextureIdleFrames) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlRenderer::writePendingScreenshot() {
    if (!hasPendingScreenshot())
        return false;
    lastScreenshotWritten_ = savePng(pendingScreenshot_);
    // Cleared after a failure too, so one request makes one attempt; the outcome stays in
    // lastScreenshotWritten_.
    pendingScreenshot_.clear();
    return lastScreenshotWritten_;
}

std::vector<std::uint8_t> SdlRenderer::readPixels() const {
    SDL_Point size = getOutputSize();
    if (!renderer_ || size.x <= 0 || size.y <= 0)
        return {};
    // The cast comes first so that the whole product is computed as size_t: 1920 x 1080 pixels
    // take 8,294,400 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             size.x * 4) != 0) {
        engine::logf("render: cannot read the picture back: %s", SDL_GetError());
        return {};
    }
    return pixels;
}

bool SdlRenderer::savePng(const std::string& path) const {
    SDL_Point size = getOutputSize();
    std::vector<std::uint8_t> pixels = readPixels();
    if (pixels.empty())
        return false;
    // The surface borrows the memory of `pixels`, so the vector must live until the surface is
    // freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32,
                                                              size.x * 4, SDL_PIXELFORMAT_RGBA32);
    bool written = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!written)
        engine::logf("render: cannot write the screenshot %s: %s", path.c_str(), SDL_GetError());
    if (surface)
        SDL_FreeSurface(surface);
    return written;
}
