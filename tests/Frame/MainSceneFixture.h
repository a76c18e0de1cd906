#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/Frame/MyGameDefine.h"
#include "engine/math/Vec2.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingJniItf.h"

namespace engine {
class EventListenerCustom;
class Node;
}  // namespace engine
class AppDelegate;
class MainScene;

// The game launched as on the device with the real content, taken through the logo and the
// title into the main scene's menu; touches are queued in design points and every frame is
// one fixed game step. Records the game states sent from then on.
class MainSceneFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Launches and waits for the menu; `beforeMain` runs on the title, before the tap.
    void Launch(const std::function<void()>& beforeMain = {});
    // Deletes the application (all singletons released) as at exit.
    void Quit();

    MainScene* Main() const;
    // A node of the main scene by name (depth first), or null.
    engine::Node* Find(const char* szName) const;
    // Whether the node and all its ancestors are visible.
    static bool Shown(const engine::Node* poNode);
    // A touch down and up on the named widget, one frame each; false when it is not found.
    bool TapWidget(const char* szName);
    void Tap(const engine::Vec2& oPoint);
    void Press(int iId, const engine::Vec2& oPoint);
    void Release(int iId, const engine::Vec2& oPoint);
    bool StepUntil(const std::function<bool()>& fnCondition, int iLimit);
    GameState State() const;
    // The text of a text widget of the main scene.
    std::string TextOf(const char* szName) const;
    // The frame at which each state was sent, in order.
    struct Sent {
        GameState eState;
        long lFrame;
    };
    const std::vector<Sent>& SentStates() const { return _vecSent; }
    std::size_t CallCount(const std::string& strPrefix) const;

    // A player without a name gets the tutorial over the menu; the fixture names the player
    // on the title unless this is false (or `beforeMain` clears the name).
    bool _bNamedPlayer = true;
    RecordingJniItf _oJava;
    LogCapture _oLog;
    AppDelegate* _poApp = nullptr;
    long _lFrame = 0;

  private:
    void Step();
    engine::EventListenerCustom* _poRecorder = nullptr;
    std::vector<Sent> _vecSent;
};
