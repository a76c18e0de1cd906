/*
 * Translates SDL events into touches queued on the Director, edits of the focused text field, and
 * an action returned to the host. Mouse, arrow keys and fingers all pass through press, move and
 * lift, which use held_ to keep each touch a proper sequence of one start, moves and one end.
 * Those reach queue, which hands the touch to the game first and then to the recorder. Window and
 * app events go through enterBackground and enterForeground, which report a change only once even
 * when SDL sends several events for it.
 */
#include "platform/desktop/SdlInput.h"

#include "engine/app/View.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextField.h"

SdlInput::HostAction SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return HostAction::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return enterBackground();
        case SDL_APP_DIDENTERFOREGROUND:
            return enterForeground();
        case SDL_WINDOWEVENT:
            return handleWindowEvent(event.window);
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                return HostAction::Quit;
            }
            // Comes before the repeat check so that holding Backspace keeps deleting, while a held
            // arrow key presses its finger just once.
            if (handleEditingKey(event.key.keysym.sym))
                break;
            if (event.key.repeat)
                break;
            if (event.key.keysym.sym == SDLK_LEFT)
                press(kLeftKeyTouchId, keyFingerPoint(true));
            if (event.key.keysym.sym == SDLK_RIGHT)
                press(kRightKeyTouchId, keyFingerPoint(false));
            break;
        case SDL_TEXTINPUT:
            typeText(event.text.text);
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_LEFT)
                lift(kLeftKeyTouchId, keyFingerPoint(true));
            if (event.key.keysym.sym == SDLK_RIGHT)
                lift(kRightKeyTouchId, keyFingerPoint(false));
            break;
        // Touch screens also send made-up mouse events; the finger events already carry them.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                press(kMouseTouchId, windowToDesign(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion is passed on with no button check; move drops it unless the mouse touch is
            // held.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                move(kMouseTouchId, windowToDesign(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                lift(kMouseTouchId, windowToDesign(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN: {
            // Only a finger going down may claim an id. Motion and release of an unknown finger
            // get -1 and are ignored, which covers fingers still on the screen after releaseAll.
            int id = fingerIdFor(event.tfinger.touchId, event.tfinger.fingerId, true);
            press(id, normalizedToDesign(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            int id = fingerIdFor(event.tfinger.touchId, event.tfinger.fingerId, false);
            if (id >= 0)
                move(id, normalizedToDesign(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            int id = fingerIdFor(event.tfinger.touchId, event.tfinger.fingerId, false);
            if (id >= 0) {
                lift(id, normalizedToDesign(event.tfinger.x, event.tfinger.y));
                // Frees the id for the next finger. The lift comes first, while the id still
                // belongs to this one.
                fingers_.erase({event.tfinger.touchId, event.tfinger.fingerId});
            }
            break;
        }
        default:
            break;
    }
    return HostAction::None;
}

bool SdlInput::handleEditingKey(SDL_Keycode key) {
    engine::ui::TextField* field = engine::ui::TextField::getFocusedField();
    if (!field)
        return false;
    if (key == SDLK_BACKSPACE) {
        deleteBackward();
        return true;
    }
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        field->detachWithIME();
        return true;
    }
    return false;
}

// Minimizing is remembered apart from losing focus, so a focus or show event that arrives while
// minimized does not wake the game. Restoring or maximizing clears the flag first, because
// enterForeground refuses while it is set.
SdlInput::HostAction SdlInput::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            return enterBackground();
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
            return enterBackground();
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            return enterForeground();
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_SHOWN:
            return enterForeground();
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return HostAction::Resize;
        case SDL_WINDOWEVENT_CLOSE:
            return HostAction::Quit;
        default:
            return HostAction::None;
    }
}

// Minimizing may bring both a minimize and a focus event; the second finds background_ set and
// returns None. Touches are released before the host is told, so their ends are queued ahead of
// the pause.
SdlInput::HostAction SdlInput::enterBackground() {
    if (background_)
        return HostAction::None;
    background_ = true;
    releaseAll();
    return HostAction::EnterBackground;
}

SdlInput::HostAction SdlInput::enterForeground() {
    if (!background_ || minimized_)
        return HostAction::None;
    background_ = false;
    return HostAction::EnterForeground;
}

void SdlInput::releaseAll() {
    // held_ is emptied before anything is queued, so a recorder that calls back into this object
    // finds no held touches and cannot disturb the loop.
    std::map<int, engine::Vec2> held;
    held.swap(held_);
    for (const auto& touch : held) {
        queue(engine::TouchPhase::Ended, touch.first, touch.second);
    }
    fingers_.clear();
}

// emplace inserts nothing for an id already held, so a repeated press neither starts a second
// touch nor moves the first.
void SdlInput::press(int id, const engine::Vec2& designPoint) {
    if (!held_.emplace(id, designPoint).second)
        return;
    queue(engine::TouchPhase::Began, id, designPoint);
}

// Motion that ends on the same design point is dropped, which keeps it out of recordings too.
void SdlInput::move(int id, const engine::Vec2& designPoint) {
    auto it = held_.find(id);
    if (it == held_.end() || it->second == designPoint)
        return;
    it->second = designPoint;
    queue(engine::TouchPhase::Moved, id, designPoint);
}

// A release without a held touch is ignored, such as the button coming up after releaseAll has
// already ended the touch.
void SdlInput::lift(int id, const engine::Vec2& designPoint) {
    if (held_.erase(id) == 0)
        return;
    queue(engine::TouchPhase::Ended, id, designPoint);
}

void SdlInput::queue(engine::TouchPhase phase, int id, const engine::Vec2& designPoint) {
    director_.queueTouchInDesignSpace(phase, id, designPoint);
    if (!recorder_)
        return;
    ReplayEvent event;
    switch (phase) {
        case engine::TouchPhase::Began:
            event.kind = ReplayEvent::Kind::TouchDown;
            break;
        case engine::TouchPhase::Moved:
            event.kind = ReplayEvent::Kind::TouchMove;
            break;
        case engine::TouchPhase::Ended:
            event.kind = ReplayEvent::Kind::TouchUp;
            break;
        case engine::TouchPhase::Cancelled:
            event.kind = ReplayEvent::Kind::TouchCancel;
            break;
    }
    event.touchId = id;
    event.x = designPoint.x;
    event.y = designPoint.y;
    recorder_(event);
}

// Recorded even with no field focused; playback looks up the focus again and drops the text in the
// same way.
void SdlInput::typeText(const char* text) {
    if (engine::ui::TextField* field = engine::ui::TextField::getFocusedField())
        field->insertText(text);
    if (recorder_) {
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::Text;
        event.text = text;
        recorder_(event);
    }
}

void SdlInput::deleteBackward() {
    if (engine::ui::TextField* field = engine::ui::TextField::getFocusedField())
        field->deleteBackward();
    if (recorder_) {
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::DeleteBackward;
        recorder_(event);
    }
}

// With 2 pixels per unit, a mouse at (100, 50) becomes frame pixel (200, 100) before the view maps
// it. Without a view the pixel itself is returned.
engine::Vec2 SdlInput::windowToDesign(int x, int y) const {
    engine::Vec2 pixel(x * pixelsPerUnit_.x, y * pixelsPerUnit_.y);
    engine::View* view = director_.getView();
    return view ? view->frameToDesign(pixel) : pixel;
}

// SDL gives finger positions as fractions of the window, so they are scaled by the frame size and
// need no pixelsPerUnit_: 0.5 on a frame 1080 wide is pixel 540.
engine::Vec2 SdlInput::normalizedToDesign(float x, float y) const {
    engine::View* view = director_.getView();
    if (!view)
        return engine::Vec2(x, y);
    const engine::Size& frame = view->getFrameSize();
    return view->frameToDesign(engine::Vec2(x * frame.width, y * frame.height));
}

// The middle of each half: on a visible area of 800 by 600, left is (200, 300) and right is (600,
// 300).
engine::Vec2 SdlInput::keyFingerPoint(bool left) const {
    engine::Size visible = director_.getVisibleSize();
    return engine::Vec2(visible.width * (left ? 0.25f : 0.75f), visible.height * 0.5f);
}

// Keyed by device and finger together, since two touch devices may use the same finger number.
int SdlInput::fingerIdFor(SDL_TouchID device, SDL_FingerID finger, bool allocate) {
    auto key = std::make_pair(device, finger);
    auto it = fingers_.find(key);
    if (it != fingers_.end())
        return it->second;
    if (!allocate)
        return -1;
    // Phones hand out the lowest free id; so do we.
    auto isTaken = [this](int candidate) {
        for (const auto& entry : fingers_) {
            if (entry.second == candidate)
                return true;
        }
        return false;
    };
    // Starts above the mouse and key ids so they cannot collide. With 3, 4 and 5 in use and 4
    // lifted, the next finger gets 4.
    int id = kFirstFingerTouchId;
    while (isTaken(id))
        ++id;
    fingers_.emplace(key, id);
    return id;
}
