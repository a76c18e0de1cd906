#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/events/Touch.h"
#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Renderer;
class Scene;
class View;

// Runs the frame loop and owns the shared services: scheduler, action manager and event
// dispatcher. One frame: tasks posted to the main-thread queue, queued input, then actions and
// scheduler, then the scene's systems (physics), then drawing, then the autorelease pool drain.
class Director {
  public:
    static Director& getInstance();
    static bool hasInstance();
    // Ends the running scene and frees every service (program exit, test tear-down).
    static void destroyInstance();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return *eventDispatcher_; }

    // The director keeps a reference to the view.
    void setView(View* view);
    View* getView() const { return view_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Both take effect at the start of the next frame; the director keeps a reference.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }

    // Stopping the loop makes mainLoop() do nothing until it is started again.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }

    // The renderer is not owned; null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4B& color) { clearColor_ = color; }

    // Input in frame pixels (origin top left), delivered at the start of the next frame.
    void queueTouch(TouchPhase phase, int id, const Vec2& framePixel);
    // Input in design points (origin bottom left), for bots and tests.
    void queueTouchInDesignSpace(TouchPhase phase, int id, const Vec2& point);
    std::size_t getActiveTouchCount() const { return activeTouches_.size(); }

    // One frame of dt seconds.
    void mainLoop(float dt);
    std::uint64_t getTotalFrames() const { return totalFrames_; }

  private:
    struct QueuedTouch {
        TouchPhase phase;
        int id;
        Vec2 point;
    };

    Director();
    ~Director();
    void switchScene();
    void setRunningScene(Scene* scene);
    void deliverInput();

    Scheduler scheduler_;
    ActionManager actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    View* view_ = nullptr;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    Renderer* renderer_ = nullptr;
    Color4B clearColor_{0, 0, 0, 255};
    bool animating_ = true;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60.0;
    std::uint64_t totalFrames_ = 0;
    std::vector<QueuedTouch> queuedTouches_;
    std::map<int, std::unique_ptr<Touch>> activeTouches_;
};

}  // namespace engine
