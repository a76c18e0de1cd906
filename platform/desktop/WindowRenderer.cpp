/*
 * Opens an SDL window, gives its renderer to the shared drawing code and flips it at the end of
 * each frame. create() is the only way in, because the constructor is private; it hands out an
 * object only once both window and renderer exist.
 */
#include "platform/desktop/WindowRenderer.h"

#include "engine/core/Log.h"

std::unique_ptr<WindowRenderer> WindowRenderer::create(
    const std::string& title, int width, int height, const engine::ContextAttributes& attributes) {
    // Only an OpenGL-backed renderer reads these; the others ignore them.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);

    // The GL attributes above have to be set before this call, since SDL applies them when it
    // creates the window and its context.
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        engine::logf("display: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        engine::logf("display: no accelerated renderer (%s), drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        engine::logf("display: no renderer for the window: %s", SDL_GetError());
        // No object owns the window yet, so it is freed by hand here.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        engine::logf("display: %dx%d window on %s, drawn by %s", width, height,
                     SDL_GetCurrentVideoDriver(), info.name);
    }
    // From here on the object owns the window, and after attach() the renderer too.
    std::unique_ptr<WindowRenderer> windowRenderer(new WindowRenderer(window));
    windowRenderer->attach(renderer);
    return windowRenderer;
}

WindowRenderer::~WindowRenderer() {
    // The base destructor runs only after this body, when the window is already gone, so the
    // renderer and its textures are released here first.
    detach();
    SDL_DestroyWindow(window_);
}

SDL_FPoint WindowRenderer::getPixelsPerWindowUnit() const {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_Point output = getOutputSize();
    if (windowWidth <= 0 || windowHeight <= 0)
        return SDL_FPoint{1.0f, 1.0f};
    // An 800x600 window with a 1600x1200 output gives 2 for both axes. The check above avoids
    // dividing by zero and falls back to 1.
    return SDL_FPoint{static_cast<float>(output.x) / windowWidth,
                      static_cast<float>(output.y) / windowHeight};
}

bool WindowRenderer::isMinimized() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void WindowRenderer::present() {
    // Anything that reads the frame's pixels has to do so before this call.
    SDL_RenderPresent(getSdlRenderer());
}
