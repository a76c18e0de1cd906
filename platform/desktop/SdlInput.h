#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <utility>

#include "engine/events/Touch.h"
#include "engine/math/Vec2.h"
#include "platform/desktop/ReplayFile.h"

namespace engine {
class Director;
}

// Turns SDL's input and window events into the game's touches and the host's lifecycle. The
// mouse is one finger; touch-screen fingers keep ids of their own; the left and right arrow
// keys hold a finger on the left or right half of the screen while pressed. Typed text and
// Backspace go to the focused text field (Enter closes the keyboard).
class SdlInput {
  public:
    enum class HostAction { None, Quit, EnterBackground, EnterForeground, Resize };

    static constexpr int kMouseTouchId = 0;
    static constexpr int kLeftKeyTouchId = 1;
    static constexpr int kRightKeyTouchId = 2;
    static constexpr int kFirstFingerTouchId = 3;

    // Touches are queued on `director`, which must outlive this object.
    explicit SdlInput(engine::Director& director) : director_(director) {}

    // Queues the touches an event carries and says what the host has to do about it.
    HostAction handle(const SDL_Event& event);
    // Mouse positions arrive in window units; on high-density screens a unit is several
    // frame pixels.
    void setPixelsPerWindowUnit(SDL_FPoint scale) { pixelsPerUnit_ = scale; }
    // Hears every input handed to the game (touches in design points, text), for recording;
    // the frame is left for the listener to fill. Empty: nobody listens.
    void setRecorder(std::function<void(const ReplayEvent&)> recorder) {
        recorder_ = std::move(recorder);
    }
    // Lifts every held finger, so nothing stays pressed while the window is away.
    void releaseAll();
    bool isInBackground() const { return background_; }
    std::size_t getHeldCount() const { return held_.size(); }

  private:
    HostAction handleWindowEvent(const SDL_WindowEvent& event);
    // Backspace and Enter edit the focused text field; false when there is none.
    bool handleEditingKey(SDL_Keycode key);
    HostAction enterBackground();
    HostAction enterForeground();
    void press(int id, const engine::Vec2& designPoint);
    void move(int id, const engine::Vec2& designPoint);
    void lift(int id, const engine::Vec2& designPoint);
    void queue(engine::TouchPhase phase, int id, const engine::Vec2& designPoint);
    void typeText(const char* text);
    void deleteBackward();
    engine::Vec2 windowToDesign(int x, int y) const;
    engine::Vec2 normalizedToDesign(float x, float y) const;
    engine::Vec2 keyFingerPoint(bool left) const;
    int fingerIdFor(SDL_TouchID device, SDL_FingerID finger, bool allocate);

    engine::Director& director_;
    SDL_FPoint pixelsPerUnit_{1.0f, 1.0f};
    // Held touches by id, with their last point in design space.
    std::map<int, engine::Vec2> held_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    bool background_ = false;
    bool minimized_ = false;
    std::function<void(const ReplayEvent&)> recorder_;
};
