#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
// where BotPlanner says. With foresight (headless only) it chooses by playing: at every
// landing it plays each candidate step out in a copy of the game (Foresight), each copy
// choosing again at its own next landing, and takes the first step of the best line found;
// the planner plays the rest of each line. The random style, for comparison, holds a side or
// nothing for a while at random; its draws come from its own generator seeded at construction,
// never from the game's.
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

    // A move the bot may commit to: keep to the planner, walk one way until the leader
    // leaves its platform, or hold nothing for a while. It ends when it has lasted its frames
    // or the walk went over an edge; then the planner steers until the next choice.
    struct Step {
        enum class Kind { Planner, Left, Right, Wait };
        Kind kind = Kind::Planner;
        long frames = 0;       // at most this long
        bool air = false;      // a walk that goes on while the leader falls, until it lands
        bool reverse = false;  // in the air, that walk turns back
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
    // The side the step in force asks for this frame.
    Side stepSide(const BotWorld& world);
    void startStep(const Step& step);
    // The steps worth trying from here; the first choice also keeps to the planner.
    std::vector<Step> candidates(const BotWorld& world, bool first) const;
    // Plays every step out in a copy of the game, each copy choosing again at its next
    // choice while the search goes deeper.
    std::vector<Foresight::Outcome> branch(const BotWorld& world, const std::vector<Step>& steps);
    static std::size_t best(const std::vector<Foresight::Outcome>& outcomes);
    // What the planner makes of the moment a look ahead ends on.
    double judge();
    void steerAtRandom();
    void tally(bool playing);
    // The world as it stands before this frame, read once for the tally and the steering;
    // null when there is no run to read.
    const BotWorld* frameWorld();
    void hold(Side side);
    // Taps a visible widget found by name below `root`; false when there is none to tap.
    bool tapWidget(engine::Node* root, const char* name);
    void tap(const engine::Vec2& point);
    std::uint32_t draw();

    Style style_;
    std::uint64_t random_;
    BotPlanner planner_;
    bool foresight_ = false;
    // Looking ahead: 0 in the process that plays for real, else how many choices deep this
    // copy of the game is; the frame every copy stops at; whether a copy plays on with the
    // planner alone.
    int depth_ = 0;
    std::uint64_t endFrame_ = 0;
    bool tail_ = false;
    Step step_;
    long stepAge_ = 0;
    bool stepDone_ = true;
    bool fell_ = false;  // the step's walk has been through a fall
    KillTally kills_;
    bool tallying_ = false;
    Side held_ = Side::None;
    long frame_ = 0;
    BotWorld world_;
    long worldFrame_ = -1;
    bool worldRead_ = false;
    std::vector<float> roleXs_;  // the team's places for the tally, kept for their room
    std::vector<float> roleYs_;
    long nextTapFrame_ = 0;
    long nextRandomTurn_ = 0;
    bool tapPending_ = false;
    engine::Vec2 tapPoint_;
};
