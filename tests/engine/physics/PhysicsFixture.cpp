/*
 * Sets up a running scene with a physics world for the tests and turns its contact callbacks into
 * a plain list of events. SetUp registers the recorder, step drives the world by hand, and the
 * recorder appends to events_ as contacts begin and separate. The two counting methods then read
 * that list, matching a pair of tags in either order.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/scene/Director.h"

void PhysicsFixture::SetUp() {
    EngineFixture::SetUp();
    scene_ = engine::Scene::createWithPhysics();
    engine::Director::getInstance().runWithScene(scene_);
    // Runs one frame of zero length, so the scene is on stage before a test adds to it.
    engine::Director::getInstance().mainLoop(0.0f);
    world_ = scene_->getPhysicsWorld();
    world_->setAutoStep(false);
    recorder_ = engine::EventListenerPhysicsContact::create();
    recorder_->onContactBegin = [this](engine::PhysicsContact& contact) {
        events_.push_back({true, contact.getNodeA()->getTag(), contact.getNodeB()->getTag()});
        // True lets the collision go ahead; false would veto it.
        return true;
    };
    recorder_->onContactSeparate = [this](engine::PhysicsContact& contact) {
        // A node can be gone by the time its contact separates, so a null one is recorded as -1.
        int tagA = contact.getNodeA() ? contact.getNodeA()->getTag() : -1;
        int tagB = contact.getNodeB() ? contact.getNodeB()->getTag() : -1;
        events_.push_back({false, tagA, tagB});
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        recorder_, 4);
}

// Clears the pointers before the base class tears down the engine.
void PhysicsFixture::TearDown() {
    recorder_ = nullptr;
    world_ = nullptr;
    scene_ = nullptr;
    EngineFixture::TearDown();
}

engine::Node* PhysicsFixture::addBody(engine::PhysicsBody* body, const engine::Vec2& position,
                                      engine::Node* parent, int tag) {
    engine::Node* node = engine::Node::create();
    node->setPosition(position);
    node->setTag(tag);
    node->setPhysicsBody(body);
    (parent ? parent : scene_)->addChild(node);
    return node;
}

engine::PhysicsBody* PhysicsFixture::dynamicBox(float size) {
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(engine::Size(size, size),
                                                               engine::PhysicsMaterial(0.1f, 0, 0));
    body->setDynamic(true);
    body->setRotationEnable(false);
    // Replaces the mass from density, which for size 35 would be 0.1 x 35 x 35 = 122.5, so it no
    // longer depends on size.
    body->setMass(10.0f);
    return body;
}

void PhysicsFixture::step(int count, float dt) {
    for (int i = 0; i < count; ++i)
        world_->step(dt);
}

int PhysicsFixture::beginsBetween(int tagA, int tagB) const {
    int count = 0;
    for (const ContactEvent& e : events_) {
        if (e.begin && ((e.tagA == tagA && e.tagB == tagB) || (e.tagA == tagB && e.tagB == tagA))) {
            ++count;
        }
    }
    return count;
}

int PhysicsFixture::separatesBetween(int tagA, int tagB) const {
    int count = 0;
    for (const ContactEvent& e : events_) {
        if (!e.begin &&
            ((e.tagA == tagA && e.tagB == tagB) || (e.tagA == tagB && e.tagB == tagA))) {
            ++count;
        }
    }
    return count;
}
