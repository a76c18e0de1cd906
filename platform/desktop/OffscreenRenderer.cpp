/*
 * Sets up SDL's software renderer on a surface in memory and hands it to the base class. The
 * object owns the surface, and each failure path returns null after releasing what was already
 * made.
 */
#include "platform/desktop/OffscreenRenderer.h"

#include "engine/core/Log.h"

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::logf("render: no offscreen picture of %dx%d pixels", width, height);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine::logf("render: cannot make a %dx%d offscreen picture: %s", width, height,
                     SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        engine::logf("render: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<OffscreenRenderer> offscreen(new OffscreenRenderer(surface));
    offscreen->attach(renderer);
    return offscreen;
}

// detach() must come first: the renderer attached in create() draws into surface_, so those pixels
// have to outlast it.
OffscreenRenderer::~OffscreenRenderer() {
    detach();
    SDL_FreeSurface(surface_);
}
