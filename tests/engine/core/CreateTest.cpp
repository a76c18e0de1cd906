// The factory helpers every engine create() goes through.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Create.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace {

// A node kind whose set-up can be told to fail, and that says when it is freed.
class Probe : public engine::Node {
  public:
    Probe(bool initSucceeds, bool& freed) : initSucceeds_(initSucceeds), freed_(freed) {}
    ~Probe() override { freed_ = true; }

    bool init() override {
        ++initCalls;
        return initSucceeds_;
    }
    bool initWithName(const std::string& name, int tag) {
        setName(name);
        setTag(tag);
        return !name.empty();
    }

    int initCalls = 0;

  private:
    bool initSucceeds_;
    bool& freed_;
};

// The flags outlive every probe: the pool frees what a test leaves when the fixture tears down.
class CreateTest : public EngineFixture {
  protected:
    bool freed = false;
    bool otherFreed = false;
};

TEST_F(CreateTest, AFailedInitFreesTheObjectAndGivesNull) {
    EXPECT_EQ(engine::initAndAutorelease(new Probe(false, freed), &Probe::init), nullptr);
    EXPECT_TRUE(freed) << "freed at once, not left for the pool";
    engine::AutoreleasePool::getInstance().drain();
}

TEST_F(CreateTest, ASetUpObjectLivesUntilThePoolDrains) {
    Probe* probe = engine::initAndAutorelease(new Probe(true, freed), &Probe::init);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->referenceCount(), 1u);
    EXPECT_EQ(probe->initCalls, 1);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(freed);
}

// The base class's init named through a subclass still runs the subclass's override, so a node
// factory never skips a kind's own set-up.
TEST_F(CreateTest, ABaseInitRunsTheMostDerivedOverride) {
    Probe* probe = engine::initAndAutorelease(new Probe(true, freed), &engine::Node::init);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->initCalls, 1);
}

TEST_F(CreateTest, InitArgumentsArePassedThrough) {
    Probe* probe = engine::initAndAutorelease(new Probe(true, freed), &Probe::initWithName,
                                              std::string("hero"), 7);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->getName(), "hero");
    EXPECT_EQ(probe->getTag(), 7);
    EXPECT_EQ(engine::initAndAutorelease(new Probe(true, otherFreed), &Probe::initWithName,
                                         std::string(), 1),
              nullptr);
    EXPECT_TRUE(otherFreed);
}

}  // namespace
