#pragma once

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "platform/desktop/SdlRenderer.h"

// A resizable desktop window showing the design area scaled to fit, with black bars where the
// window's shape differs. Needs SDL's video subsystem to be initialised.
class WindowRenderer : public SdlRenderer {
  public:
    // Null (and one log line) when no window can be opened. The context attributes are the
    // application's bit depths for the drawing surface.
    static std::unique_ptr<WindowRenderer> create(const std::string& title, int width, int height,
                                                  const engine::ContextAttributes& attributes);
    ~WindowRenderer() override;

    SDL_Window* getWindow() const { return window_; }
    // Window coordinates (mouse) to drawable pixels: more than 1 on high-density screens.
    SDL_FPoint getPixelsPerWindowUnit() const;
    bool isMinimized() const;

  protected:
    void present() override;
    SDL_ScaleMode getScaleMode() const override { return SDL_ScaleModeLinear; }

  private:
    explicit WindowRenderer(SDL_Window* window) : window_(window) {}

    SDL_Window* window_;
};
