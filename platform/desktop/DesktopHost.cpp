/*
 * Runs the game on a desktop, either in an SDL window or headless, from set-up to exit code. run
 * tries for a window, picks the audio, clock and renderer according to whether it got one, starts
 * the application and then hands over to runWindowed or runHeadless. In both loops a frame feeds
 * the replay if there is one, calls the frame hook, asks for a due screenshot, steps the director
 * by a fixed time and finishes the screenshot. A null window_ is what marks a headless run
 * everywhere after openWindow, whatever the options asked for.
 */
#include "platform/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/MixerAudioBackend.h"
#include "platform/desktop/OffscreenRenderer.h"
#include "platform/desktop/ReplaySession.h"
#include "platform/desktop/ScreenshotPlan.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/WindowRenderer.h"

namespace {

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 1136;
constexpr long kHeadlessDefaultFrames = 600;
// What a headless run takes for now: noon of 1 March 2027 (UTC), so that runs repeat.
constexpr long long kHeadlessClock = 1803902400;
// A safety bound for runs that a frame hook ends (about 55 hours of game time).
constexpr long kHookedFrameLimit = 12000000;

// The design area scaled down to fit the desktop, when no size was asked for.
SDL_Point defaultWindowSize() {
    // The design size stands in when SDL cannot tell the usable area.
    SDL_Rect usable{0, 0, kDesignWidth, kDesignHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return SDL_Point{kDesignWidth, kDesignHeight};
    // The smallest of three factors keeps the shape, never enlarges, and leaves a tenth of the
    // desktop free. On a usable area of 1920 by 1040 they are 1, 2.7 and about 0.82, so the window
    // is about 527 by 936.
    float scale = std::min({1.0f, 0.9f * usable.w / kDesignWidth, 0.9f * usable.h / kDesignHeight});
    return SDL_Point{std::max(1, static_cast<int>(kDesignWidth * scale)),
                     std::max(1, static_cast<int>(kDesignHeight * scale))};
}

// SDL falls back to drivers that show nothing ("offscreen", "dummy") when there is no desktop;
// those count as a display only when asked for by name.
bool isDisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = SDL_getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// Whether the video driver SDL settled on shows nothing and was not named in SDL_VIDEODRIVER
// (a list separated by commas): a DISPLAY naming a desktop that is not there ends up so.
bool isUnaskedStandIn(const char* driver) {
    if (!driver)
        return false;
    std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev")
        return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string list = asked ? asked : "";
    // Walks the comma-separated list piece by piece. For "x11,dummy" the pieces are 0 to 3 and 4
    // to 9, and a driver called dummy matches the second. The last piece ends at the list's size,
    // so `start` then passes it and the loop stops; an unset variable gives one empty piece that
    // matches nothing.
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = std::min(list.find(',', start), list.size());
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0)
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

DesktopHost::DesktopHost(const Options& options) : options_(options) {}

DesktopHost::~DesktopHost() {
    // The game may still hold handles; the device goes before SDL does.
    engine::AudioEngine::getInstance().setBackend(nullptr);
    // Both renderers are released while SDL's video is still up.
    window_.reset();
    offscreen_.reset();
    // The flags are set only after a subsystem was started and kept, so each start is matched by
    // one quit.
    if (sdlAudio_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (sdlVideo_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// False means the run goes on headless, which is no error; run ignores the result and looks at
// window_ instead.
bool DesktopHost::openWindow() {
    if (!isDisplayNamed()) {
        engine::writeLog("display: no display, running headless");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::logf("display: no display (%s), running headless", SDL_GetError());
        return false;
    }
    if (isUnaskedStandIn(SDL_GetCurrentVideoDriver())) {
        // A window there would be invisible and could never be closed.
        engine::logf("display: no display (SDL offers only its %s driver), running headless",
                     SDL_GetCurrentVideoDriver());
        // Closed here because sdlVideo_ is not set yet, so the destructor would not do it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    sdlVideo_ = true;
    SDL_Point size =
        options_.width > 0 ? SDL_Point{options_.width, options_.height} : defaultWindowSize();
    window_ = WindowRenderer::create("Cryptrail", size.x, size.y,
                                     engine::Application::getContextAttributes());
    if (!window_) {
        engine::writeLog("display: running headless");
        return false;
    }
    // Making the window and its renderer shows, hides and shows it again on some drivers; those
    // events are not the player leaving the game.
    SDL_PumpEvents();
    // Flushing drops only events already in the queue, so the pump before it has to collect them
    // first.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return true;
}

// Must follow openWindow, since the lack of a window is what keeps a run silent. Each failure just
// leaves the game without sound.
void DesktopHost::openAudio() {
    if (!window_) {
        engine::writeLog("audio: headless run, sounds are silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::logf("audio: no audio (%s), sounds are silent", SDL_GetError());
        return;
    }
    sdlAudio_ = true;
    std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::create();
    if (mixer)
        engine::AudioEngine::getInstance().setBackend(std::move(mixer));
}

int DesktopHost::run(engine::Application& app) {
    engine::Director& director = engine::Director::getInstance();
    // Comes before openWindow, which reads these attributes when it makes the window.
    app.initContextAttributes();
    if (!options_.headless)
        openWindow();
    openAudio();
    // Only a run with a window has a person to show a web page to.
    auto device = std::make_unique<DesktopDevice>(window_ ? "xdg-open" : "");
    // A clock given in the options wins even with a window; otherwise only headless runs get a
    // fixed time.
    if (options_.hasClock) {
        device->setFixedTime(options_.clock);
    } else if (!window_) {
        device->setFixedTime(kHeadlessClock);
    }
    engine::Device::getInstance().setBackend(std::move(device));
    if (window_)
        SDL_StartTextInput();

    // The size asked for, or the design size, holds for headless runs. A window reports its real
    // output size, which can differ from the requested one on a dense display.
    SDL_Point frame{options_.width > 0 ? options_.width : kDesignWidth,
                    options_.height > 0 ? options_.height : kDesignHeight};
    if (window_)
        frame = window_->getOutputSize();
    director.setView(engine::View::create("Cryptrail", engine::Size(frame.x, frame.y)));

    // Lives on this stack frame, so the director has to let go of its renderer before every return
    // below.
    engine::NullRenderer nothing;
    if (window_) {
        window_->setView(director.getView());
        director.setRenderer(window_.get());
    } else if (options_.noRender) {
        director.setRenderer(&nothing);
    } else {
        offscreen_ = OffscreenRenderer::create(frame.x, frame.y);
        if (offscreen_) {
            offscreen_->setView(director.getView());
            director.setRenderer(offscreen_.get());
        } else {
            engine::writeLog("render: nothing is drawn in this run");
        }
    }
    input_ = std::make_unique<SdlInput>(director);
    // Input is noted only while recording; a replay gets its events from feedFrame.
    if (replay_ && replay_->mode() == ReplaySession::Mode::Record)
        input_->setRecorder([this](const ReplayEvent& event) { replay_->noteEvent(event); });

    if (!app.applicationDidFinishLaunching()) {
        director.setRenderer(nullptr);
        return 1;
    }
    if (window_) {
        runWindowed(app);
    } else {
        runHeadless(app);
    }
    director.setRenderer(nullptr);
    // A picture that could not be written fails the run through its exit code, so a script can
    // notice.
    return screenshotFailed_ ? 1 : 0;
}

// The cast gives both branches one type; the result is null when neither renderer exists.
SdlRenderer* DesktopHost::drawingRenderer() const {
    return window_ ? static_cast<SdlRenderer*>(window_.get()) : offscreen_.get();
}

// Only asks for the picture, so it must come before the director's mainLoop that draws the frame;
// finishScreenshot checks the result after it.
void DesktopHost::saveScreenshotIfDue(long frame, bool isLast) {
    ScreenshotPlan plan(options_.screenshot, options_.every);
    if (!plan.isDue(frame, isLast))
        return;
    SdlRenderer* drawing = drawingRenderer();
    if (!drawing) {
        // Logged once, although a plan may ask for many pictures in one run.
        if (!screenshotFailed_)
            engine::writeLog("screenshot: nothing is drawn, no picture written");
        screenshotFailed_ = true;
        return;
    }
    drawing->requestScreenshot(plan.fileFor(frame));
}

void DesktopHost::finishScreenshot() {
    SdlRenderer* drawing = drawingRenderer();
    if (!drawing)
        return;
    // A frame that drew nothing (no scene yet, loop stopped) never reached endFrame().
    drawing->writePendingScreenshot();
    if (!drawing->isLastScreenshotWritten())
        screenshotFailed_ = true;
}

void DesktopHost::noteLifecycle(ReplayEvent::Kind kind) {
    if (!replay_)
        return;
    ReplayEvent event;
    event.kind = kind;
    replay_->noteEvent(event);
}

bool DesktopHost::isReplaying() const {
    return replay_ && replay_->mode() == ReplaySession::Mode::Replay;
}

// Returns true when the run should end. Closing the window and the Escape or back key still work,
// and size changes are followed, but other live input is dropped so that it cannot disturb the
// replay.
bool DesktopHost::handleDuringReplay(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return true;
        case SDL_KEYDOWN:
            return event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                followWindowSize();
            return event.window.event == SDL_WINDOWEVENT_CLOSE;
        default:
            return false;
    }
}

void DesktopHost::runHeadless(engine::Application& app) {
    engine::Director& director = engine::Director::getInstance();
    const float dt = static_cast<float>(director.getAnimationInterval());
    // An explicit count wins, and 0 runs no frame at all. Without one, a hook that ends the run
    // gets the large limit in place of the default 600, and can still stop either kind of run
    // sooner.
    long frames = options_.frames >= 0 ? options_.frames : kHeadlessDefaultFrames;
    if (frameHook_ && hookEndsRun_ && options_.frames < 0)
        frames = kHookedFrameLimit;
    for (long frame = 1; frame <= frames; ++frame) {
        if (isReplaying())
            replay_->feedFrame(app);
        // A hook that ends the run leaves this frame as the last one (for its screenshot).
        bool isLast = frame == frames || (frameHook_ && !frameHook_());
        saveScreenshotIfDue(frame, isLast);
        director.mainLoop(dt);
        finishScreenshot();
        if (isLast)
            break;
    }
}

void DesktopHost::followWindowSize() {
    engine::Director& director = engine::Director::getInstance();
    SDL_Point output = window_->getOutputSize();
    // An output without area is not passed on, so the view keeps its last real size.
    if (output.x > 0 && output.y > 0 && director.getView()) {
        director.getView()->setFrameSize(engine::Size(output.x, output.y));
    }
    input_->setPixelsPerWindowUnit(window_->getPixelsPerWindowUnit());
}

void DesktopHost::runWindowed(engine::Application& app) {
    if (options_.frames == 0)
        return;
    engine::Director& director = engine::Director::getInstance();
    followWindowSize();
    const double interval = director.getAnimationInterval();
    const float dt = static_cast<float>(interval);
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    double nextFrameAt = SDL_GetPerformanceCounter() / ticksPerSecond;
    long frame = 0;
    bool quit = false;
    while (!quit) {
        SDL_Event event;
        // In the background the loop sleeps up to 100 ms for an event instead of spinning;
        // otherwise it polls without waiting.
        bool haveEvent = input_->isInBackground() ? SDL_WaitEventTimeout(&event, 100) != 0
                                                  : SDL_PollEvent(&event) != 0;
        // Empties the queue during a replay, so the normal handling below finds nothing. An
        // earlier request to quit is kept by the `|| quit`.
        while (haveEvent && isReplaying()) {
            quit = handleDuringReplay(event) || quit;
            haveEvent = SDL_PollEvent(&event) != 0;
        }
        while (haveEvent) {
            switch (input_->handle(event)) {
                case SdlInput::HostAction::Quit:
                    quit = true;
                    break;
                case SdlInput::HostAction::EnterBackground:
                    engine::writeLog("host: the window is away, the game pauses");
                    noteLifecycle(ReplayEvent::Kind::Background);
                    app.applicationDidEnterBackground();
                    break;
                case SdlInput::HostAction::EnterForeground:
                    engine::writeLog("host: the window is back, the game goes on");
                    noteLifecycle(ReplayEvent::Kind::Foreground);
                    app.applicationWillEnterForeground();
                    // The time spent away is not owed, so pacing starts again from now.
                    nextFrameAt = SDL_GetPerformanceCounter() / ticksPerSecond;
                    break;
                case SdlInput::HostAction::Resize:
                    followWindowSize();
                    break;
                case SdlInput::HostAction::None:
                    break;
            }
            haveEvent = SDL_PollEvent(&event) != 0;
        }
        // No frame is run or counted while away. A quit passes through, so the last frame below
        // still happens.
        if (input_->isInBackground() && !quit)
            continue;

        if (isReplaying())
            replay_->feedFrame(app);
        // Ends the run before this frame is counted or drawn, whereas runHeadless still draws the
        // frame on which its hook stops.
        if (frameHook_ && !frameHook_())
            break;
        ++frame;
        // A quit still gets one full frame, which lets a screenshot due on the last frame be
        // taken.
        bool isLast = quit || (options_.frames >= 0 && frame >= options_.frames);
        saveScreenshotIfDue(frame, isLast);
        director.mainLoop(dt);
        finishScreenshot();
        if (isLast)
            break;

        // Fixed steps at the frame interval; after a long stall the clock is not chased.
        nextFrameAt += interval;
        double now = SDL_GetPerformanceCounter() / ticksPerSecond;
        // Targets are absolute times, so rounding the delay down to whole milliseconds does not
        // add up over many frames. When 0.1 s late, frames run without delay until they catch up;
        // when 0.5 s late, the target moves to now and the lost frames are skipped.
        if (nextFrameAt > now) {
            SDL_Delay(static_cast<Uint32>((nextFrameAt - now) * 1000.0));
        } else if (now - nextFrameAt > 0.25) {
            nextFrameAt = now;
        }
    }
}
