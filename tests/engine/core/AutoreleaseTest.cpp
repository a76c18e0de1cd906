/*
 * Checks when the autorelease pool lets go of objects: after the drawing of the frame that made
 * them, at a drain unless retained, and together with the node that holds them. Tracked sets a
 * flag when destroyed, and the frame test reads that flag from a renderer hook, the latest point a
 * frame offers before the drain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace {

// Writes to the caller's flag in its destructor, so the flag has to be declared before anything
// that may hold the object.
class Tracked : public engine::Ref {
  public:
    explicit Tracked(bool& deleted) : deleted_(deleted) {}
    ~Tracked() override { deleted_ = true; }

  private:
    bool& deleted_;
};

class AutoreleaseTest : public EngineFixture {};

// Calls a hook when a frame's drawing ends, the last step before the pool drains.
class EndOfFrameRenderer : public engine::Renderer {
  public:
    explicit EndOfFrameRenderer(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {}
    void beginFrame(const engine::Color4B&) override {}
    void endFrame() override { onEnd_(); }
    void drawQuad(const engine::Quad&) override {}
    void pushClipRect(const engine::Rect&) override {}
    void popClipRect() override {}

  private:
    std::function<void()> onEnd_;
};

TEST_F(AutoreleaseTest, AutoreleasedObjectLivesUntilTheEndOfItsFrame) {
    runEmptyScene();
    bool deleted = false;
    bool made = false;
    std::vector<bool> aliveAtDraw;
    // Records nothing until the object exists, so the list starts with the frame that made it.
    EndOfFrameRenderer renderer([&] {
        if (made)
            aliveAtDraw.push_back(!deleted);
    });
    engine::Director::getInstance().setRenderer(&renderer);
    engine::Director::getInstance().getScheduler().scheduleOnce("make", this, 0.0f, [&](float) {
        (new Tracked(deleted))->autorelease();
        made = true;
    });
    // The first frame makes the object and draws while it is alive; the pool drains, and the
    // second frame records false.
    stepFrames(2);
    // The renderer is a local object, so the shared director has to let go of it before the test
    // returns.
    engine::Director::getInstance().setRenderer(nullptr);
    // Alive through the rest of its frame, drawing included; gone before the next one draws.
    EXPECT_EQ(aliveAtDraw, (std::vector<bool>{true, false}));
    EXPECT_TRUE(deleted);
}

TEST_F(AutoreleaseTest, RetainedObjectSurvivesTheDrain) {
    bool deleted = false;
    auto* object = new Tracked(deleted);
    object->autorelease();
    object->retain();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(deleted);
    // One reference from creation plus one from retain, less the one the drain released.
    EXPECT_EQ(object->referenceCount(), 1u);
    object->release();
    EXPECT_TRUE(deleted);
}

TEST_F(AutoreleaseTest, ChildIsKeptByItsParentAndFreedWithIt) {
    bool deleted = false;
    {
        engine::RefPtr<engine::Node> parent(engine::Node::create());
        engine::Node* child = engine::Node::create();
        parent->addChild(child);
        engine::AutoreleasePool::getInstance().drain();
        // The pool's reference is gone, so the one left is the parent's.
        EXPECT_EQ(child->referenceCount(), 1u);
        auto* tracked = new Tracked(deleted);
        child->setUserData(tracked);
        // The user data now holds the last reference, so the object goes when the child does.
        tracked->release();
    }
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(deleted);
}

}  // namespace
