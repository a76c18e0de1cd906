#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/View.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"

// The drawing path shared by the window and the offscreen picture: the design area is
// letterboxed into the target (black bars), every quad goes through SDL_RenderGeometry so any
// node transform (rotation, mirroring) is exact, and clip rectangles nest inside the design
// area. Subclasses own the target and hand their SDL renderer over with attach().
class SdlRenderer : public engine::Renderer {
  public:
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const engine::Color4B& clearColor) override;
    void endFrame() override;
    void drawQuad(const engine::Quad& quad) override;
    void pushClipRect(const engine::Rect& rect) override;
    void popClipRect() override;

    // The view whose frame size and letterbox the drawing follows (kept by reference count).
    void setView(engine::View* view) { view_.reset(view); }
    // The target's size in pixels.
    SDL_Point getOutputSize() const;
    // The next endFrame() writes the finished picture to `path` (PNG) before it is shown.
    void requestScreenshot(const std::string& path) { pendingScreenshot_ = path; }
    bool hasPendingScreenshot() const { return !pendingScreenshot_.empty(); }
    // Writes a requested screenshot now, from what the target holds (for frames that drew
    // nothing new); false when it could not be written.
    bool writePendingScreenshot();
    // False when the last requested screenshot could not be written.
    bool isLastScreenshotWritten() const { return lastScreenshotWritten_; }
    // The target's pixels now, straight RGBA, rows from the top; empty on failure.
    std::vector<std::uint8_t> readPixels() const;
    bool savePng(const std::string& path) const;

    // Pictures uploaded to the target and still held.
    std::size_t getUploadedTextureCount() const { return textures_.size(); }
    std::uint64_t getDrawnQuadCount() const { return drawnQuads_; }

    // A texture not drawn for this many frames is dropped from the target (it is uploaded
    // again when it comes back); the game's textures come and go with themes.
    static constexpr std::uint64_t kTextureIdleFrames = 300;

  protected:
    SdlRenderer() = default;
    // Takes ownership of `renderer`.
    void attach(SDL_Renderer* renderer);
    // Frees the uploaded pictures and the SDL renderer; subclasses call it before they free
    // their target.
    void detach();
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    // Shows the finished frame (the window flips; an offscreen picture does nothing).
    virtual void present() {}
    // How pictures are sampled when scaled: exact texels for pictures, smooth in a window
    // that may be any size.
    virtual SDL_ScaleMode getScaleMode() const { return SDL_ScaleModeNearest; }

  private:
    struct Upload {
        SDL_Texture* texture = nullptr;  // null: the upload failed for this version
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsedFrame = 0;
        SDL_Color tint{255, 255, 255, 255};  // the texture's colour and alpha modulation
    };

    // The uploaded copy of `texture`, or null when it cannot be uploaded.
    Upload* textureFor(const engine::Texture& texture);
    void modulate(Upload& upload, const SDL_Color& color);
    // An upright or mirrored rectangle as one copy; false when the quad is turned or sheared.
    bool drawUpright(const engine::Quad& quad, const SDL_Vertex* vertices, Upload* upload);
    bool drawTriangles(const SDL_Vertex* vertices, SDL_Texture* texture);
    void evictIdleTextures();
    SDL_FPoint toPixels(const engine::Vec2& point) const;
    SDL_Rect toPixels(const engine::Rect& rect) const;
    void applyClip();

    SDL_Renderer* renderer_ = nullptr;
    engine::RefPtr<engine::View> view_;
    std::unordered_map<std::uint64_t, Upload> textures_;
    // Clip rectangles in pixels; the first is the design area itself.
    std::vector<SDL_Rect> clips_;
    std::string pendingScreenshot_;
    bool lastScreenshotWritten_ = true;
    std::uint64_t frame_ = 0;
    std::uint64_t drawnQuads_ = 0;
};
