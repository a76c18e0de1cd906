#pragma once

#include <string>
#include <vector>

#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

// A running scene with a physics world that only steps when a test says so, and a recorder of
// every contact the world reports.
class PhysicsFixture : public EngineFixture {
  protected:
    struct ContactEvent {
        bool begin;
        int tagA;
        int tagB;
    };

    void SetUp() override;
    void TearDown() override;

    // A node with `body` at `position` under `parent` (the scene when null); returns the node.
    engine::Node* addBody(engine::PhysicsBody* body, const engine::Vec2& position,
                          engine::Node* parent = nullptr, int tag = engine::Node::kInvalidTag);
    engine::PhysicsBody* dynamicBox(float size = 35.0f);
    void step(int count = 1, float dt = 1.0f / 60.0f);

    // Begins between the two tags, in either order.
    int beginsBetween(int tagA, int tagB) const;
    int separatesBetween(int tagA, int tagB) const;

    engine::Scene* scene_ = nullptr;
    engine::PhysicsWorld* world_ = nullptr;
    engine::EventListenerPhysicsContact* recorder_ = nullptr;
    std::vector<ContactEvent> events_;
};
