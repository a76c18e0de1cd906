/*
 * Plays keyframe tracks on a node tree: startWithTarget() binds the tracks to nodes, and step()
 * turns elapsed seconds into a frame that showFrame() puts on those nodes before firing events.
 * The definition is const and shared between clones, while range, time and freeze belong to one
 * timeline. Callbacks run in the middle of a step and may start, move or pause the play. Such
 * calls raise generation_, so code that ran a callback compares it with the earlier number and
 * drops its own work when it differs.
 */
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutRoot.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ImageView.h"

namespace engine {
namespace {

// Float steps of 1/60 s fall a hair short of whole frames; this keeps them on the frame.
constexpr double kFrameEpsilon = 1e-4;
// Passes of a looping animation that one step plays out with their callbacks; the rest of a
// longer step is skipped over.
constexpr int kMaxPassesPerStep = 1000;

// Depth-first, testing the node itself before its children. Null when no root has this source
// file; bindTracks() then falls back to the target.
LayoutRoot* findLayoutRoot(Node* node, const std::string& sourceFile) {
    if (auto* root = dynamic_cast<LayoutRoot*>(node)) {
        if (root->getSourceFile() == sourceFile)
            return root;
    }
    for (Node* child : node->getChildren()) {
        if (LayoutRoot* found = findLayoutRoot(child, sourceFile))
            return found;
    }
    return nullptr;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Clamps before the cast, since a narrowing cast would wrap: 300 gives 255 rather than 44, and -3
// gives 0.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// What a track shows on a frame, from its (non-empty) keys.
TrackFrameDef frameOf(const std::vector<KeyframeDef>& keys, int frame) {
    // The last key at or before the frame; before the first key, the first key holds.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const KeyframeDef& key) { return f < key.frame; });
    TrackFrameDef shown;
    // next is the first key after the frame, so the one before it holds. With keys at 0, 10 and
    // 20, frame 10 gives next = index 2 and key = 1.
    shown.key = next == keys.begin() ? 0 : static_cast<std::size_t>(next - keys.begin()) - 1;
    const KeyframeDef& from = keys[shown.key];
    float t = 0.0f;
    // Only a frame between two keys is interpolated. The divisor is above 0 even with two keys on
    // one frame, because next lies after the frame and from does not. Keys at 10 and 20 give t =
    // 0.5 on frame 15.
    if (next != keys.begin() && next != keys.end() && from.tween) {
        t = static_cast<float>(frame - from.frame) / static_cast<float>(next->frame - from.frame);
    }
    const KeyframeDef& to = t > 0.0f ? *next : from;
    for (int i = 0; i < 3; ++i)
        shown.values[i] = lerp(from.values[i], to.values[i], t);
    return shown;
}

}  // namespace

// The rate must be above 0 here, which both create() overloads see to. interval_ reads definition_
// rather than the parameter, which has been moved from by then.
Timeline::Timeline(std::shared_ptr<const TimelineDef> definition)
    : Action(-1.0f),
      definition_(std::move(definition)),
      interval_(1.0 / static_cast<double>(definition_->framesPerSecond)) {
    endFrame_ = definition_->duration;
}

Timeline* Timeline::create(TimelineDef definition) {
    if (definition.framesPerSecond <= 0.0f)
        definition.framesPerSecond = 60.0f;
    bakeFrames(definition);
    return autoreleased(new Timeline(std::make_shared<const TimelineDef>(std::move(definition))));
}

Timeline* Timeline::create(std::shared_ptr<const TimelineDef> definition) {
    if (!definition)
        return nullptr;
    // A shared definition cannot be corrected in place, so the rate is replaced in a private copy,
    // which also gets baked.
    if (definition->framesPerSecond <= 0.0f) {
        TimelineDef copy = *definition;
        return create(std::move(copy));
    }
    return autoreleased(new Timeline(std::move(definition)));
}

void Timeline::bakeFrames(TimelineDef& definition) {
    for (TrackDef& track : definition.tracks) {
        track.frames.clear();
        if (track.keys.empty() || definition.duration < 0)
            continue;
        track.frames.reserve(static_cast<std::size_t>(definition.duration) + 1);
        for (int frame = 0; frame <= definition.duration; ++frame)
            track.frames.push_back(frameOf(track.keys, frame));
    }
}

// The copy shares the definition and takes over the speed only; it starts unplayed, with no
// callbacks, no freeze and the full range.
Action* Timeline::clone() const {
    auto* copy = new Timeline(definition_);
    copy->speed_ = speed_;
    return autoreleased(copy);
}

bool Timeline::hasAnimation(const std::string& name) const {
    const auto& animations = definition_->animations;
    return std::any_of(animations.begin(), animations.end(),
                       [&name](const AnimationDef& a) { return a.name == name; });
}

bool Timeline::play(const std::string& name, bool loop) {
    for (const AnimationDef& animation : definition_->animations) {
        if (animation.name == name) {
            startPlay(animation.startFrame, animation.endFrame, animation.startFrame, loop);
            return true;
        }
    }
    logf("timeline: no animation %s in %s", name.c_str(), definition_->sourceFile.c_str());
    return false;
}

void Timeline::gotoFrameAndPlay(int startFrame, bool loop) {
    startPlay(startFrame, definition_->duration, startFrame, loop);
}

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    startPlay(startFrame, endFrame, startFrame, loop);
}

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, int currentFrame, bool loop) {
    startPlay(startFrame, endFrame, currentFrame, loop);
}

void Timeline::startPlay(int startFrame, int endFrame, int currentFrame, bool loop) {
    // The end is clamped against the already clamped start, so the range never runs backwards:
    // start 50 and end 40 with duration 60 give the single frame 50.
    startFrame_ = std::clamp(startFrame, 0, definition_->duration);
    endFrame_ = std::clamp(endFrame, startFrame_, definition_->duration);
    const int frame = std::clamp(currentFrame, startFrame_, endFrame_);
    loop_ = loop;
    playing_ = true;
    ++generation_;
    time_ = (frame - startFrame_) * frameInterval();
    // Forgetting the shown frame makes showFrame() apply it to the nodes even when the number is
    // unchanged.
    currentFrame_ = -1;
    showFrame(frame, frame);
}

void Timeline::gotoFrameAndPause(int frame) {
    frame = std::clamp(frame, 0, definition_->duration);
    // A frame outside the range widens it to the whole timeline, as time_ must stay within the
    // range for resume().
    if (frame < startFrame_ || frame > endFrame_) {
        startFrame_ = 0;
        endFrame_ = definition_->duration;
    }
    playing_ = false;
    ++generation_;
    time_ = (frame - startFrame_) * frameInterval();
    // A first event frame beyond the shown one makes the event range empty.
    showFrame(frame, frame + 1);
}

void Timeline::pause() {
    playing_ = false;
    ++generation_;
}

void Timeline::resume() {
    if (currentFrame_ < 0)
        return;
    playing_ = true;
    ++generation_;
}

void Timeline::step(float dt) {
    if (!playing_)
        return;
    double seconds = static_cast<double>(dt) * speed_;
    // A speed or step that is not a number (bad data) would make the frame number undefined.
    if (!std::isfinite(seconds))
        return;
    if (freeze_ != 0.0f) {
        // With 0.05 s frozen and a step of 0.08 s, freeze_ ends at -0.03 and 0.03 s is left to
        // advance.
        freeze_ -= static_cast<float>(seconds);
        if (freeze_ > 0.0f)
            return;
        // What is left of the step; a negative freeze (bad data) ends at once, adding nothing.
        seconds = std::min(seconds, -static_cast<double>(freeze_));
        // Cleared before the callback runs, so a new freeze set there is kept.
        freeze_ = 0.0f;
        const unsigned generation = generation_;
        if (freezeCallback_) {
            Callback callback = freezeCallback_;
            callback();
        }
        if (!playing_ || generation != generation_)
            return;
    }
    advance(seconds);
}

void Timeline::advance(double seconds) {
    const unsigned generation = generation_;
    const double interval = frameInterval();
    const int length = endFrame_ - startFrame_;
    time_ += seconds;
    const double frames = time_ / interval + kFrameEpsilon;
    if (frames < length) {
        // Events start after the frame shown last, so frames skipped by a long step still fire
        // theirs.
        showFrame(startFrame_ + static_cast<int>(std::floor(frames)), currentFrame_ + 1);
        return;
    }
    if (!showFrame(endFrame_, currentFrame_ + 1))
        return;
    if (!loop_) {
        // The state is settled before the callback, which may start a new play that must not be
        // overwritten.
        time_ = length * interval;
        playing_ = false;
        fireLastFrame();
        return;
    }
    // A long step may complete several passes; each one runs the last-frame callback and fires
    // the frame events it passes over.
    double carried = frames - kFrameEpsilon;  // frames since the start of the pass that ended
    // Example with a range of 0..10 and 25 frames: the first pass leaves 15, so a full pass is
    // played out and leaves 5, and the play goes on from frame 5 after two last-frame calls.
    for (int pass = 1;; ++pass) {
        if (!fireLastFrame() || generation != generation_ || !playing_)
            return;
        carried -= length;
        // A freeze set by the callback holds the next pass on its first frame.
        if (freeze_ > 0.0f || length == 0 || carried < kFrameEpsilon) {
            carried = 0.0;
            break;
        }
        if (carried + kFrameEpsilon < length)
            break;
        // Whole passes beyond the limit are dropped without callbacks or events; only the position
        // within a pass is kept.
        if (pass == kMaxPassesPerStep) {
            carried = std::fmod(carried, static_cast<double>(length));
            break;
        }
        // The first call fires the events of the first frame and the second begins one frame
        // later, so none fires twice.
        if (!showFrame(startFrame_, startFrame_) || !showFrame(endFrame_, startFrame_ + 1))
            return;
    }
    time_ = carried * interval;
    showFrame(startFrame_ + static_cast<int>(std::floor(carried + kFrameEpsilon)), startFrame_);
}

bool Timeline::fireLastFrame() {
    if (!lastFrameCallback_)
        return true;
    const unsigned generation = generation_;
    // The callback may replace or clear the member while it runs, so a copy is called.
    Callback callback = lastFrameCallback_;
    callback();
    return generation == generation_;
}

bool Timeline::showFrame(int frame, int firstEventFrame) {
    const unsigned generation = generation_;
    // The nodes and currentFrame_ are updated before events fire, so a handler sees the new frame.
    if (frame != currentFrame_)
        applyFrame(frame);
    currentFrame_ = frame;
    if (!frameEventCallback_ || firstEventFrame > frame)
        return true;
    // Copy: a handler may replace the callback.
    FrameEventCallback callback = frameEventCallback_;
    for (const FrameEventDef& event : definition_->events) {
        if (event.frame < firstEventFrame || event.frame > frame)
            continue;
        callback(event);
        if (generation != generation_)
            return false;
    }
    return true;
}

void Timeline::startWithTarget(Node* target) {
    // Binding needs target_, so it follows the base call. A frame chosen before the timeline ran
    // had no nodes to show on and is applied now.
    Action::startWithTarget(target);
    bindTracks();
    if (currentFrame_ >= 0)
        applyFrame(currentFrame_);
}

void Timeline::stop() {
    bound_.clear();
    Action::stop();
}

void Timeline::bindTracks() {
    bound_.clear();
    if (!target_)
        return;
    Node* base = findLayoutRoot(target_, definition_->sourceFile);
    if (!base)
        base = target_;
    // Several tracks may name the same node; the set keeps a missing path to one message per
    // binding.
    std::set<std::string> missing;
    for (const TrackDef& track : definition_->tracks) {
        Node* node = LayoutReader::findNodeByPath(base, track.nodePath);
        if (node) {
            BoundTrack bound{&track, RefPtr<Node>(node)};
            if (track.property == TrackProperty::SpriteFrame) {
                bound.sprite = dynamic_cast<Sprite*>(node);
                bound.image = bound.sprite ? nullptr : dynamic_cast<ui::ImageView*>(node);
            }
            bound_.push_back(std::move(bound));
        } else if (missing.insert(track.nodePath).second) {
            logf("timeline: %s animates %s, which is not below the node it runs on",
                 definition_->sourceFile.c_str(), track.nodePath.c_str());
        }
    }
}

void Timeline::applyFrame(int frame) {
    for (const BoundTrack& bound : bound_) {
        const TrackDef& track = *bound.track;
        if (track.keys.empty())
            continue;
        // The baked frame, or (off the baked frames only) one worked out from the keys. Kept
        // free of any per-track setup: this loop runs for every animated node every step.
        TrackFrameDef worked;
        const TrackFrameDef* shownAt;
        if (static_cast<std::size_t>(frame) < track.frames.size()) {  // a negative frame wraps
            shownAt = &track.frames[static_cast<std::size_t>(frame)];
        } else {
            worked = frameOf(track.keys, frame);
            shownAt = &worked;
        }
        const TrackFrameDef& shown = *shownAt;
        const float* v = shown.values;
        Node* node = bound.node.get();
        switch (track.property) {
            case TrackProperty::Position:
                node->setPosition(v[0], v[1]);
                break;
            case TrackProperty::Scale:
                node->setScaleX(v[0]);
                node->setScaleY(v[1]);
                break;
            case TrackProperty::Rotation:
                node->setRotation(v[0]);
                break;
            case TrackProperty::Opacity:
                node->setOpacity(toByte(v[0]));
                break;
            case TrackProperty::Visible:
                // Read from the key itself, as tweened numbers would switch early: between 0 at
                // frame 0 and 1 at frame 10, frame 1 has 0.1, which is not 0.
                node->setVisible(track.keys[shown.key].values[0] != 0.0f);
                break;
            case TrackProperty::Color:
                node->setColor(Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2])));
                break;
            case TrackProperty::SpriteFrame: {
                const std::string& frameName = track.keys[shown.key].frameName;
                if (bound.sprite) {
                    bound.sprite->setSpriteFrame(frameName);
                } else if (bound.image) {
                    if (bound.image->getPictureName() != frameName)
                        bound.image->loadTexture(frameName);
                }
                break;
            }
        }
    }
}

}  // namespace engine
