#pragma once

namespace engine {

// A simulation a scene owns and runs once a frame, after the scheduler (the physics world). The
// scene sees only this, so the scene graph builds without the systems that build on it.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // One frame of dt seconds.
    virtual void stepFrame(float dt) = 0;
};

}  // namespace engine
