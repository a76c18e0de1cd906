/*
 * Checks how SDL events become game touches, typed text and actions for the host program. Small
 * helpers build zeroed SDL events with just the fields a test needs. feed() hands them in order to
 * input_ and then steps one frame, which makes the listener from SetUp append to seen_;
 * expectSeen() compares that list and empties it, so it belongs after the feed() it checks. The
 * text field tests at the end use a plainer fixture without a listener, because they read the
 * field directly.
 */
#include "platform/desktop/SdlInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/View.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextField.h"
#include "platform/desktop/ReplaySession.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vec2;
using HostAction = SdlInput::HostAction;

struct Delivered {
    std::string phase;
    int id;
    Vec2 location;
};

// Every touch the game would see, through a multi-touch listener, over a letterboxed
// 800 x 1136 frame (the design area starts 80 pixels from the left).
class SdlInputTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The 640 x 1136 design fits this frame at scale min(800 / 640, 1136 / 1136) = 1, which
        // leaves (800 - 640) / 2 = 80 pixels on each side. It has to follow the base SetUp, which
        // creates the view.
        engine::Director::getInstance().getView()->setFrameSize(engine::Size(800, 1136));
        runEmptyScene();
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        // Makes one callback per phase. The inner lambda keeps the phase as a bare pointer, which
        // stays valid because string literals are passed in.
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<engine::Touch*>& touches) {
                for (engine::Touch* t : touches)
                    seen_.push_back({phase, t->getId(), t->getLocation()});
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
            listener, 1);
    }

    // Handles the events, then runs a frame so queued touches reach the listener.
    std::vector<HostAction> feed(std::initializer_list<SDL_Event> events) {
        std::vector<HostAction> actions;
        for (const SDL_Event& event : events)
            actions.push_back(input_.handle(event));
        stepFrames(1);
        return actions;
    }

    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    // The button state inside the event stays 0, so whether this is a drag has to be known from an
    // earlier button event.
    static SDL_Event mouseMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat ? 1 : 0;
        return event;
    }
    // SDL gives finger positions as fractions of the window, not as pixels: x = 0.9 in the
    // 800-pixel frame is pixel 720.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    void expectSeen(std::initializer_list<Delivered> expected) {
        // On a size mismatch the ASSERT leaves this helper before the loop can index past the end
        // of seen_; the calling test itself carries on.
        ASSERT_EQ(seen_.size(), expected.size());
        std::size_t i = 0;
        for (const Delivered& e : expected) {
            EXPECT_EQ(seen_[i].phase, e.phase) << "touch " << i;
            EXPECT_EQ(seen_[i].id, e.id) << "touch " << i;
            EXPECT_NEAR(seen_[i].location.x, e.location.x, 0.01f) << "touch " << i;
            EXPECT_NEAR(seen_[i].location.y, e.location.y, 0.01f) << "touch " << i;
            ++i;
        }
        seen_.clear();
    }

    // The fixture object is built before SetUp runs, so input_ gets the director before SetUp sets
    // its view.
    SdlInput input_{engine::Director::getInstance()};
    std::vector<Delivered> seen_;
};

TEST_F(SdlInputTest, MouseIsOneFingerInDesignPoints) {
    feed({mouseMotion(100, 100),  // not pressed: nothing
          mouseButton(SDL_MOUSEBUTTONDOWN, 80, 0), mouseMotion(400, 568),
          mouseMotion(400, 568),  // no movement: nothing
          mouseButton(SDL_MOUSEBUTTONUP, 720, 1136)});
    // x loses the 80-pixel bar and y is turned over, since design points count upwards: (80, 0)
    // gives (0, 1136) and (720, 1136) gives (640, 0).
    expectSeen({{"began", SdlInput::kMouseTouchId, {0, 1136}},
                {"moved", SdlInput::kMouseTouchId, {320, 568}},
                {"ended", SdlInput::kMouseTouchId, {640, 0}}});
}

// SDL can report one finger a second time as a mouse event marked SDL_TOUCH_MOUSEID. Taking both
// would give the game two touches for one finger.
TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreIgnored) {
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 400, 568, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONUP, 400, 568, SDL_TOUCH_MOUSEID)});
    expectSeen({});
}

TEST_F(SdlInputTest, HighDensityWindowUnitsAreScaledToPixels) {
    input_.setPixelsPerWindowUnit(SDL_FPoint{2.0f, 2.0f});
    // 200 x 2 = 400 pixels, less the 80-pixel bar, is 320; 284 x 2 = 568, and 1136 - 568 is 568
    // again.
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 200, 284), mouseButton(SDL_MOUSEBUTTONUP, 200, 284)});
    expectSeen({{"began", 0, {320, 568}}, {"ended", 0, {320, 568}}});
}

TEST_F(SdlInputTest, FingersKeepTheirOwnIdsAndFreedIdsAreReused) {
    // Finger 77 takes the first id and 99 the next. Lifting 77 frees its id, so finger 12 gets
    // first and not first + 2. Moving 99 to y = 0.25 lands at 1136 - 284 = 852.
    feed({finger(SDL_FINGERDOWN, 77, 0.1f, 0.5f), finger(SDL_FINGERDOWN, 99, 0.9f, 0.5f),
          finger(SDL_FINGERMOTION, 99, 0.5f, 0.25f), finger(SDL_FINGERUP, 77, 0.1f, 0.5f),
          finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});  // never went down: nothing
    const int first = SdlInput::kFirstFingerTouchId;
    expectSeen({{"began", first, {0, 568}},
                {"began", first + 1, {640, 568}},
                {"moved", first + 1, {320, 852}},
                {"ended", first, {0, 568}},
                {"began", first, {320, 568}}});
}

TEST_F(SdlInputTest, ArrowKeysHoldAFingerOnTheirHalf) {
    // The key repeat and the second key up must add nothing, so six events give four touches. x =
    // 160 and 480 are the middles of the two halves of the 640-point width.
    feed({key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_LEFT, true),
          key(SDL_KEYDOWN, SDLK_RIGHT), key(SDL_KEYUP, SDLK_RIGHT), key(SDL_KEYUP, SDLK_LEFT),
          key(SDL_KEYUP, SDLK_LEFT)});
    expectSeen({{"began", SdlInput::kLeftKeyTouchId, {160, 568}},
                {"began", SdlInput::kRightKeyTouchId, {480, 568}},
                {"ended", SdlInput::kRightKeyTouchId, {480, 568}},
                {"ended", SdlInput::kLeftKeyTouchId, {160, 568}}});
}

TEST_F(SdlInputTest, EscapeAndClosingQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(feed({key(SDL_KEYDOWN, SDLK_ESCAPE), quit, window(SDL_WINDOWEVENT_CLOSE),
                    key(SDL_KEYDOWN, SDLK_a)}),
              (std::vector<HostAction>{HostAction::Quit, HostAction::Quit, HostAction::Quit,
                                       HostAction::None}));
}

TEST_F(SdlInputTest, LosingTheWindowIsOneBackgroundAndLiftsHeldFingers) {
    // Losing focus already sends the game away and lifts both held fingers, so minimizing adds no
    // second EnterBackground and the later key up finds nothing to end. Restoring brings the game
    // back, so the last focus event changes nothing.
    std::vector<HostAction> actions =
        feed({key(SDL_KEYDOWN, SDLK_RIGHT), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100),
              window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED),
              // Focus without being restored: still away.
              window(SDL_WINDOWEVENT_FOCUS_GAINED), key(SDL_KEYUP, SDLK_RIGHT),
              window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(actions, (std::vector<HostAction>{HostAction::None, HostAction::None,
                                                HostAction::EnterBackground, HostAction::None,
                                                HostAction::None, HostAction::None,
                                                HostAction::EnterForeground, HostAction::None}));
    EXPECT_EQ(input_.getHeldCount(), 0u);
    // The mouse is lifted before the key although the key went down first: lifting does not follow
    // the order of pressing.
    expectSeen({{"began", SdlInput::kRightKeyTouchId, {480, 568}},
                {"began", SdlInput::kMouseTouchId, {20, 1036}},
                {"ended", SdlInput::kMouseTouchId, {20, 1036}},
                {"ended", SdlInput::kRightKeyTouchId, {480, 568}}});
}

TEST_F(SdlInputTest, ResizingAsksTheHostToFollow) {
    EXPECT_EQ(feed({window(SDL_WINDOWEVENT_SIZE_CHANGED)}),
              std::vector<HostAction>{HostAction::Resize});
}

// An application that only counts how often the game was sent away and back.
class CountingApp : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++away; }
    void applicationWillEnterForeground() override { ++back; }
    int away = 0;
    int back = 0;
};

// What the recorder hears, handed to the game again, is what the game got live: the same
// touches with the same ids, points and phases, and the same typing.
TEST_F(SdlInputTest, RecordedInputGivesTheGameTheSameInputAgain) {
    std::vector<ReplayEvent> recorded;
    input_.setRecorder([&](const ReplayEvent& event) { recorded.push_back(event); });
    engine::ui::TextField* field = engine::ui::TextField::create();
    // The field is not added to any scene, so the test holds its own reference until the release
    // at the end.
    field->retain();
    field->attachWithIME();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The last two bytes are one UTF-8 character. Two deletions, the second from a key repeat,
    // must therefore remove that character and then the b, leaving "a".
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "ab\xC3\xA9");
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 400, 568), mouseMotion(420, 500),
          key(SDL_KEYDOWN, SDLK_LEFT), finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), text,
          key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYDOWN, SDLK_BACKSPACE, true),
          key(SDL_KEYUP, SDLK_LEFT), window(SDL_WINDOWEVENT_FOCUS_LOST)});
    std::vector<Delivered> live = seen_;
    seen_.clear();
    EXPECT_EQ(field->getString(), "a") << "typing reaches the focused field";
    ASSERT_EQ(live.size(), 7u) << "down, move, key down, finger down, key up, two lifted";
    // 7 + 3 = 10 events: the focus loss shows up as the two lifted touches and not as an event of
    // its own.
    EXPECT_EQ(recorded.size(), live.size() + 3) << "the touches, the text and two deletions";

    // The field still has the keyboard, so emptying it is enough to start the replay from the same
    // text.
    field->setString("");
    CountingApp app;
    // The events do not pass through input_ again; its recorder is still set and would append to
    // the vector this loop walks.
    for (const ReplayEvent& event : recorded)
        applyReplayEvent(event, app);
    stepFrames(1);
    ASSERT_EQ(seen_.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(seen_[i].phase, live[i].phase) << "touch " << i;
        EXPECT_EQ(seen_[i].id, live[i].id) << "touch " << i;
        EXPECT_EQ(seen_[i].location, live[i].location) << "touch " << i;
    }
    EXPECT_EQ(field->getString(), "a");
    field->detachWithIME();
    field->release();
}

}  // namespace

namespace {

SDL_Event textInput(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    return event;
}

SDL_Event keyDown(SDL_Keycode sym) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    return event;
}

class SdlTextInputTest : public EngineFixture {
  protected:
    SdlInput input_{engine::Director::getInstance()};
};

TEST_F(SdlTextInputTest, TypedTextGoesIntoTheFocusedFieldWithinItsLimit) {
    engine::Scene* scene = runEmptyScene();
    auto* field = engine::ui::TextField::create("name", "DFFN_Y8.TTC", 24);
    scene->addChild(field);
    field->setMaxBytes(16);

    input_.handle(textInput("lost"));  // nobody has the keyboard yet
    EXPECT_EQ(field->getString(), "");
    field->attachWithIME();
    // Three characters but four bytes, as the last one takes two. The next text has 14 bytes, of
    // which 16 - 4 = 12 fit. Typing acts within handle(), so no frame is stepped before the check.
    input_.handle(textInput("Zo\xC3\xAB"));
    input_.handle(textInput("lle the Undead"));  // cut at 16 bytes
    EXPECT_EQ(field->getString(), "Zo\xC3\xABlle the Unde");
    EXPECT_EQ(input_.handle(keyDown(SDLK_BACKSPACE)), HostAction::None);
    EXPECT_EQ(field->getString(), "Zo\xC3\xABlle the Und");
    // Return gives up the keyboard, so the backspace after it must leave the text alone.
    input_.handle(keyDown(SDLK_RETURN));
    EXPECT_FALSE(field->isAttached());
    // Without a focused field the arrow keys steer again.
    input_.handle(keyDown(SDLK_BACKSPACE));
    EXPECT_EQ(field->getString(), "Zo\xC3\xABlle the Und");
}

}  // namespace
