#pragma once

#include <functional>
#include <memory>

#include "platform/desktop/Options.h"
#include "platform/desktop/ReplayFile.h"

union SDL_Event;
namespace engine {
class Application;
}
class ReplaySession;
class SdlRenderer;
class SdlInput;
class WindowRenderer;

// Runs the application on the desktop: in a window when a display is there (and not asked
// otherwise), headless with the software renderer when not. Owns SDL for the run.
class DesktopHost {
  public:
    explicit DesktopHost(const Options& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Launches `app` and runs frames until the frame count is reached or the window closes.
    // Returns the program's exit status: 0, or 1 when launching or a screenshot failed.
    int run(engine::Application& app);
    bool isHeadless() const { return !window_; }
    // Recording: every input handed to the game goes to the session too. Replaying: the
    // session's inputs are fed before every frame and live input is ignored (only quitting and
    // resizing the window count). Not owned; null: neither.
    void setReplaySession(ReplaySession* session) { replay_ = session; }
    // Called before every frame; returning false makes that frame the last one. With
    // `endsRun` and no frame count, a headless run goes on until the hook ends it.
    void setFrameHook(std::function<bool()> hook, bool endsRun) {
        frameHook_ = std::move(hook);
        hookEndsRun_ = endsRun;
    }

  private:
    bool openWindow();
    void openAudio();
    void runHeadless(engine::Application& app);
    void runWindowed(engine::Application& app);
    void followWindowSize();
    bool isReplaying() const;
    void noteLifecycle(ReplayEvent::Kind kind);
    // Replaying in a window: what a live event still does (quit, resize).
    bool handleDuringReplay(const SDL_Event& event);
    // The renderer frames are drawn with (window or offscreen); null when nothing is drawn.
    SdlRenderer* drawingRenderer() const;
    void saveScreenshotIfDue(long frame, bool isLast);
    // After a frame: writes a request the frame left pending and notes a failed write.
    void finishScreenshot();

    Options options_;
    bool sdlVideo_ = false;
    bool sdlAudio_ = false;
    std::unique_ptr<WindowRenderer> window_;
    std::unique_ptr<SdlRenderer> offscreen_;
    std::unique_ptr<SdlInput> input_;
    bool screenshotFailed_ = false;
    ReplaySession* replay_ = nullptr;
    std::function<bool()> frameHook_;
    bool hookEndsRun_ = false;
};
