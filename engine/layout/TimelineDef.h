#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// What an animation timeline is made of; layout files map onto these structs.

// A named range of frames, both ends included.
struct AnimationDef {
    std::string name;
    int startFrame = 0;
    int endFrame = 0;
};

// A named event on a frame, heard through the frame-event callback.
struct FrameEventDef {
    int frame = 0;
    std::string name;
};

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Color, SpriteFrame };

// One keyframe. Numbers are interpreted by the track's property: position (x, y), scale
// (x, y), rotation (degrees), opacity (0..255), visible (0 or 1), colour (r, g, b). Sprite-frame
// keys carry a frame name instead. With tween on, numbers move linearly towards the next key;
// visibility and sprite frames always switch at their key.
struct KeyframeDef {
    int frame = 0;
    float values[3] = {0.0f, 0.0f, 0.0f};
    std::string frameName;
    bool tween = true;
};

// What a track shows on one frame: its numbers there and the key they come from (the last key
// at or before the frame; the first key before any).
struct TrackFrameDef {
    float values[3] = {0.0f, 0.0f, 0.0f};
    std::size_t key = 0;
};

// The keys of one property of one node, found by its path below the layout's root.
struct TrackDef {
    std::string nodePath;
    TrackProperty property = TrackProperty::Position;
    std::vector<KeyframeDef> keys;  // sorted by frame
    // Frames 0..duration of the timeline worked out from the keys once
    // (Timeline::bakeFrames), so that playing looks nothing up; empty until then.
    std::vector<TrackFrameDef> frames;
};

struct TimelineDef {
    std::string sourceFile;  // for messages and for finding the layout's nodes
    float framesPerSecond = 60.0f;
    int duration = 0;  // frames; the last frame is duration
    std::vector<AnimationDef> animations;
    std::vector<FrameEventDef> events;  // sorted by frame
    std::vector<TrackDef> tracks;
};

}  // namespace engine
