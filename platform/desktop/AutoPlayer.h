#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"
#include "platform/desktop/BotPlanner.h"
#include "platform/desktop/Foresight.h"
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

    // Headless only: before each choice, play the candidates out in copies of the game (see
    // Foresight) and keep the one whose copy fared best.
    void setForesight(bool on) { foresight_ = on; }
    bool hasForesight() const { return foresight_; }

    // Deaths of every run so far, by cause.
    const KillTally& kills() const { return kills_; }

    // Moves the bot may commit to, one after the other: keep to the planner, walk one way
    // until the leader leaves its platform, or hold nothing for a while. A step ends when it
    // has lasted its frames or the walk went over an edge; the next starts once the leader
    // stands again, and after the last the planner steers.
    struct Step {
        enum class Kind { Planner, Left, Right, Wait };
        Kind kind = Kind::Planner;
        long frames = 0;  // at most this long
    };
    struct Plan {
        Step steps[2];
        int count = 1;
    };
    // What an outcome of a look ahead is worth: the team alive first, then depth, then room.
    static double worth(const Foresight::Outcome& outcome);

  private:
    enum class Side { None, Left, Right };
    void steer();
    // The tutorial of a fresh data directory: declines the Facebook link, types a name, ticks
    // the consent, presses each step's button, the summon's OK and the account dialog's yes.
    // True when it pressed something.
    bool playTutorial(MainScene* main);
    void steerCarefully();
    // The planner's side for this frame, kept from turning round for a small gain.
    Side plannerSide(const BotWorld& world);
    // The side the plan in force asks for this frame.
    Side planSide(const BotWorld& world);
    void startPlan(const Plan& plan);
    // Plays every candidate out in a copy of the game and starts the best.
    void decide(const BotWorld& world);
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
    bool foresight_ = false;
    bool inCopy_ = false;  // this process is a copy playing a candidate out
    Plan plan_;
    int stepIndex_ = 0;
    long stepAge_ = 0;
    bool stepDone_ = true;
    KillTally kills_;
    bool tallying_ = false;
    Side held_ = Side::None;
    long frame_ = 0;
    long nextTapFrame_ = 0;
    long nextRandomTurn_ = 0;
    bool tapPending_ = false;
    engine::Vec2 tapPoint_;
};
