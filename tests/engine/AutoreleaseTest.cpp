/*
 * Checks how long autoreleased objects live: past the callback that made them, past a drain when
 * retained, and as long as the node that holds them. Tracked reports its destruction through a
 * flag in the test, so a test moves references around and then reads the flag.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace {

// Holds a reference to the caller's flag, so the flag has to outlive the object.
class Tracked : public engine::Ref {
  public:
    explicit Tracked(bool& deleted) : deleted_(deleted) {}
    ~Tracked() override { deleted_ = true; }

  private:
    bool& deleted_;
};

class AutoreleaseTest : public EngineFixture {};

TEST_F(AutoreleaseTest, AutoreleasedObjectLivesUntilTheEndOfItsFrame) {
    runEmptyScene();
    bool deleted = false;
    bool seenAliveDuringFrame = false;
    engine::Director::getInstance().getScheduler().scheduleOnce("make", this, 0.0f, [&](float) {
        (new Tracked(deleted))->autorelease();
        seenAliveDuringFrame = !deleted;
    });
    stepFrames(1);
    EXPECT_TRUE(seenAliveDuringFrame);
    EXPECT_TRUE(deleted);
}

TEST_F(AutoreleaseTest, RetainedObjectSurvivesTheDrain) {
    bool deleted = false;
    auto* object = new Tracked(deleted);
    object->autorelease();
    // The count goes from 1 to 2 here; the drain takes the pool's share and leaves 1.
    object->retain();
    engine::AutoreleasePool::instance().drain();
    EXPECT_FALSE(deleted);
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
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(child->referenceCount(), 1u);
        auto* tracked = new Tracked(deleted);
        child->setUserData(tracked);
        // Gives up the test's own reference, so the child's user data is what keeps the object
        // until parent and child go.
        tracked->release();
    }
    engine::AutoreleasePool::instance().drain();
    EXPECT_TRUE(deleted);
}

}  // namespace
