#pragma once

#include <memory>

#include "platform/desktop/SdlRenderer.h"

// Draws into a picture in memory with SDL's software renderer: no display needed. Used for
// headless runs and their screenshots.
class OffscreenRenderer : public SdlRenderer {
  public:
    // Null (and one log line) when the picture cannot be made.
    static std::unique_ptr<OffscreenRenderer> create(int width, int height);
    ~OffscreenRenderer() override;

  private:
    explicit OffscreenRenderer(SDL_Surface* surface) : surface_(surface) {}

    SDL_Surface* surface_;
};
