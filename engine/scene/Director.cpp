/*
 * Drives each frame and owns the running scene, the pending scene and the touches in progress.
 * Scene changes and input are only recorded when requested; mainLoop() applies them at fixed
 * points of the frame, scene first. Scenes and the view are held by manual retain and release,
 * which destroyInstance() balances before deleting the director.
 */
#include "engine/scene/Director.h"

#include "engine/app/View.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

Director* instancePointer = nullptr;

}  // namespace

Director& Director::getInstance() {
    if (!instancePointer)
        instancePointer = new Director();
    return *instancePointer;
}

bool Director::hasInstance() {
    return instancePointer != nullptr;
}

void Director::destroyInstance() {
    if (!instancePointer)
        return;
    Director* director = instancePointer;
    if (director->runningScene_) {
        Scene* scene = director->runningScene_;
        director->setRunningScene(nullptr);
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    if (director->nextScene_) {
        director->nextScene_->release();
        director->nextScene_ = nullptr;
    }
    // Drained while the director and view still exist, since objects freed here may use them. The
    // second drain frees what releasing the view left in the pool.
    AutoreleasePool::getInstance().drain();
    MainThreadQueue::getInstance().clear();
    if (director->view_) {
        director->view_->release();
        director->view_ = nullptr;
    }
    AutoreleasePool::getInstance().drain();
    // Nodes still alive past this point (held by game singletons) must not reach the services.
    instancePointer = nullptr;
    delete director;
}

Director::Director() : eventDispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() {
    // Actions are stopped and callbacks unscheduled while all members, the event dispatcher
    // included, are still alive.
    actionManager_.removeAll();
    scheduler_.unscheduleAll();
}

void Director::setView(View* view) {
    if (view == view_)
        return;
    // The new view is retained before the old one is released, so it survives even if the old view
    // held the last other reference to it.
    if (view)
        view->retain();
    if (view_)
        view_->release();
    view_ = view;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size();
}
Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

// The last request before a frame wins: an earlier pending scene is released without ever being
// entered. Null is ignored.
void Director::replaceScene(Scene* scene) {
    if (!scene || scene == nextScene_)
        return;
    scene->retain();
    if (nextScene_)
        nextScene_->release();
    nextScene_ = scene;
}

// Needs a pending scene. The reference taken by replaceScene() passes to runningScene_, so nothing
// is retained here.
void Director::switchScene() {
    Scene* next = nextScene_;
    // Cleared before any scene callback runs, so a replaceScene() made from onExit or onEnter is
    // kept for the next frame.
    nextScene_ = nullptr;
    if (runningScene_) {
        Scene* old = runningScene_;
        setRunningScene(nullptr);
        old->onExit();
        old->cleanup();
        old->release();
    }
    setRunningScene(next);
    runningScene_->onEnter();
}

// The dispatcher orders scene-graph listeners under the running scene.
void Director::setRunningScene(Scene* scene) {
    runningScene_ = scene;
    eventDispatcher_->setSceneRoot(scene);
}

void Director::queueTouch(TouchPhase phase, int id, const Vec2& framePixel) {
    // Converted on arrival, with the view set at that time; without a view the pixel position is
    // used as it is.
    Vec2 point = view_ ? view_->frameToDesign(framePixel) : framePixel;
    queuedTouches_.push_back({phase, id, point});
}

void Director::queueTouchInDesignSpace(TouchPhase phase, int id, const Vec2& point) {
    queuedTouches_.push_back({phase, id, point});
}

void Director::deliverInput() {
    if (queuedTouches_.empty())
        return;
    std::vector<QueuedTouch> queued;
    // Touches queued by listeners during delivery land in the emptied member and wait for the next
    // frame.
    queued.swap(queuedTouches_);
    std::vector<Touch*> touches(1);
    // Began, Began, Moved for id 7 dispatches twice, as the second Began is dropped. After an
    // Ended the id is free, so a new Began for 7 is accepted even in the same batch.
    for (const QueuedTouch& input : queued) {
        auto it = activeTouches_.find(input.id);
        if (input.phase == TouchPhase::Began) {
            if (it != activeTouches_.end())
                continue;  // a finger cannot go down twice
            it = activeTouches_.emplace(input.id, std::make_unique<Touch>(input.id, input.point))
                     .first;
        } else {
            if (it == activeTouches_.end())
                continue;  // never began: nothing to move or end
            it->second->moveTo(input.point);
        }
        touches[0] = it->second.get();
        eventDispatcher_->dispatchTouches(input.phase, touches);
        if (input.phase == TouchPhase::Ended || input.phase == TouchPhase::Cancelled) {
            // The touch is destroyed only after its last dispatch, so listeners must not keep the
            // pointer.
            activeTouches_.erase(input.id);
        }
    }
}

void Director::mainLoop(float dt) {
    // While stopped, queued touches and a pending scene stay waiting and the frame count stands
    // still.
    if (!animating_)
        return;
    // Answers posted from other threads (or earlier in the last frame) come first.
    MainThreadQueue::getInstance().drain();
    if (nextScene_)
        switchScene();
    deliverInput();
    actionManager_.update(dt);
    scheduler_.update(dt);
    if (runningScene_)
        runningScene_->stepSystems(dt);
    if (renderer_ && runningScene_) {
        renderer_->beginFrame(clearColor_);
        runningScene_->visit(*renderer_, DrawContext());
        renderer_->endFrame();
    }
    // Comes last, so objects autoreleased during the frame live until drawing has ended.
    AutoreleasePool::getInstance().drain();
    ++totalFrames_;
}

}  // namespace engine
