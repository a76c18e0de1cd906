#pragma once

#include "engine/math/Vec2.h"

namespace engine {
class Node;
}
class MainScene;

// A simple player for the desktop host: taps through the logo and title, presses Play, steers
// the leader toward the platform below (off the edge of the one it stands on), acknowledges
// new roles, declines video offers and the daily gift and presses Again on the results. It acts
// only through touches, one decision per frame (and types a name into the tutorial's name field),
// from what the game shows, so a run it plays is as deterministic as the game.
class AutoPlayer {
  public:
    // Called before every frame.
    void beforeFrame();

  private:
    enum class Side { None, Left, Right };
    void steer();
    // The tutorial of a fresh data directory: declines the Facebook link, types a name, ticks
    // the consent, presses each step's button, the summon's OK and the account dialog's yes.
    // True when it pressed something.
    bool playTutorial(MainScene* main);
    void hold(Side side);
    // Taps a visible widget found by name below `root`; false when there is none to tap.
    bool tapWidget(engine::Node* root, const char* name);
    void tap(const engine::Vec2& point);

    Side held_ = Side::None;
    long frame_ = 0;
    long nextTapFrame_ = 0;
    bool tapPending_ = false;
    engine::Vec2 tapPoint_;
};
