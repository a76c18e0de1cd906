#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"
#include "platform/desktop/BotPlanner.h"
#include "platform/desktop/KillTally.h"

namespace engine {
class Node;
}
class MainScene;

// A player for the desktop host: taps through the logo and title, presses Play, steers the
// leader, acknowledges new roles, declines video offers and the daily gift, plays through the
// tutorial (typing a name) and presses Again on the results. It acts only through touches, one
// decision per frame, from what the game shows, so a run it plays is as deterministic as the game.
//
// The careful style reads the world (platforms, traps, keys, partners, the fence) and steers
// where BotPlanner says. The random style, for comparison, holds a side or nothing for a
// while at random; its draws come from its own generator seeded at construction, never from
// the game's.
class AutoPlayer {
  public:
    enum class Style { Careful, Random };

    explicit AutoPlayer(Style style = Style::Careful, std::uint64_t seed = 1);

    // Called before every frame.
    void beforeFrame();

    // Deaths of every run so far, by cause.
    const KillTally& kills() const { return kills_; }

  private:
    enum class Side { None, Left, Right };
    void steer();
    // The tutorial of a fresh data directory: declines the Facebook link, types a name, ticks
    // the consent, presses each step's button, the summon's OK and the account dialog's yes.
    // True when it pressed something.
    bool playTutorial(MainScene* main);
    void steerCarefully();
    void steerAtRandom();
    void tally(bool playing);
    void hold(Side side);
    // Taps a visible widget found by name below `root`; false when there is none to tap.
    bool tapWidget(engine::Node* root, const char* name);
    void tap(const engine::Vec2& point);
    std::uint32_t draw();

    Style style_;
    std::uint64_t random_;
    BotPlanner planner_;
    KillTally kills_;
    bool tallying_ = false;
    Side held_ = Side::None;
    long frame_ = 0;
    long nextTapFrame_ = 0;
    long nextRandomTurn_ = 0;
    bool tapPending_ = false;
    engine::Vec2 tapPoint_;
};
