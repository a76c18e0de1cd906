#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/layout/TimelineDef.h"
#include "engine/scene/Action.h"

namespace engine {

class Sprite;
namespace ui {
class ImageView;
}

// Plays the keyframe animations of a layout file. Run it on a node (Node::runAction) whose
// subtree holds the tree built from the same file; it then animates those nodes and never
// finishes by itself. Pausing the node pauses it.
//
// Frame arithmetic: frame k of an animation from s to e is shown from (k - s) / fps seconds
// after the start; playing shows frame s at once. Played once, the animation reaches its last
// frame e after (e - s) / fps seconds: it stops there (isPlaying() turns false) and the
// last-frame callback runs. Looping, the same moment runs the last-frame callback and starts
// the next pass, the part of the step beyond the end carried into it; so a pass lasts
// (e - s) / fps seconds and frame e is the same moment as the next pass's frame s. The
// last-frame callback runs once per pass, even when one step covers several passes (up to
// 1000 passes a step; a longer step skips the rest).
//
// Frame events fire for every frame the play passes over, the first frame of a play or a pass
// included; going to a frame and pausing fires none.
//
// Freeze: while the freeze time is not 0, each step reduces it by dt x speed and does not
// advance. The step that brings it to 0 or below calls the freeze callback, clears the freeze
// and advances by the part of the step left over (the overshoot; nothing for a freeze that was
// set below 0). A freeze set by the
// last-frame callback of a looping animation makes the next pass start exactly on its first
// frame and wait there.
class Timeline : public Action {
  public:
    using Callback = std::function<void()>;
    using FrameEventCallback = std::function<void(const FrameEventDef& event)>;

    // Autoreleased.
    static Timeline* create(TimelineDef definition);
    // Shares a definition that is never changed afterwards (the layout cache's).
    static Timeline* create(std::shared_ptr<const TimelineDef> definition);
    // Works out every track's numbers on every frame of the definition (TrackDef::frames),
    // exactly as playing would from the keys; create(TimelineDef) does it, and a definition to
    // be shared should have it done before it is shared. Redo it after changing the keys.
    static void bakeFrames(TimelineDef& definition);

    bool hasAnimation(const std::string& name) const;
    const std::vector<AnimationDef>& getAnimations() const { return definition_->animations; }
    // Plays a named animation from its first frame; false (logged) when the name is unknown.
    bool play(const std::string& name, bool loop);
    // From `startFrame` to the timeline's last frame.
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, int currentFrame, bool loop);
    // Shows a frame and stops there; resume() continues in the same range.
    void gotoFrameAndPause(int frame);
    void pause();
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }

    // Multiplies every dt (1 = normal).
    void setTimeSpeed(float speed) { speed_ = speed; }
    float getTimeSpeed() const { return speed_; }
    int getCurrentFrame() const { return currentFrame_; }
    int getStartFrame() const { return startFrame_; }
    int getEndFrame() const { return endFrame_; }
    // The timeline's last frame.
    int getDuration() const { return definition_->duration; }
    float getFramesPerSecond() const { return definition_->framesPerSecond; }

    void setLastFrameCallFunc(Callback callback) { lastFrameCallback_ = std::move(callback); }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }
    void setFrameEventCallFunc(FrameEventCallback callback) {
        frameEventCallback_ = std::move(callback);
    }
    void clearFrameEventCallFunc() { frameEventCallback_ = nullptr; }

    // Seconds to wait before advancing again; 0 = not frozen.
    void setFreeze(float seconds) { freeze_ = seconds; }
    float getFreeze() const { return freeze_; }
    void setFreezeCallFunc(Callback callback) { freezeCallback_ = std::move(callback); }

    Action* clone() const override;
    Action* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

  private:
    struct BoundTrack {
        const TrackDef* track;
        RefPtr<Node> node;
        // What a sprite-frame track shows its frames on, told once when bound (a node's type
        // never changes); both null for other tracks or other nodes.
        Sprite* sprite = nullptr;
        ui::ImageView* image = nullptr;
    };

    explicit Timeline(std::shared_ptr<const TimelineDef> definition);
    double frameInterval() const { return interval_; }
    void startPlay(int startFrame, int endFrame, int currentFrame, bool loop);
    void advance(double seconds);
    // Shows a frame; fires the events of frames firstEventFrame..frame. False when a callback
    // started something else meanwhile.
    bool showFrame(int frame, int firstEventFrame);
    bool fireLastFrame();
    void applyFrame(int frame);
    void bindTracks();

    std::shared_ptr<const TimelineDef> definition_;
    double interval_;  // seconds per frame, of the definition's rate (which never changes)
    std::vector<BoundTrack> bound_;
    Callback lastFrameCallback_;
    FrameEventCallback frameEventCallback_;
    Callback freezeCallback_;
    int startFrame_ = 0;
    int endFrame_ = 0;
    int currentFrame_ = -1;
    double time_ = 0.0;  // seconds since startFrame_
    float speed_ = 1.0f;
    float freeze_ = 0.0f;
    bool playing_ = false;
    bool loop_ = false;
    unsigned generation_ = 0;  // bumped by every play, go-to and pause
};

}  // namespace engine
