// What the engine costs per frame before the game adds anything: a scene of 500 nodes drawn and
// moved, touches reaching listeners tied to nodes, 1,000 actions and timers, bodies joining and
// leaving a world, and texts drawn offscreen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/actions/Delay.h"
#include "engine/actions/Move.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Sequence.h"
#include "engine/app/View.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/io/FileUtils.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextRasterizer.h"

#ifndef CRYPTRAIL_RESOURCE_DIR
#define CRYPTRAIL_RESOURCE_DIR "Resources"
#endif

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A fresh director running a new scene (entered by one empty frame).
engine::Director& startDirector(engine::Scene*& scene, bool withPhysics = false) {
    engine::Director::destroyInstance();
    engine::Director& director = engine::Director::getInstance();
    director.setView(engine::View::create("bench", engine::Size(640, 1136)));
    scene = withPhysics ? engine::Scene::createWithPhysics() : engine::Scene::create();
    director.runWithScene(scene);
    director.mainLoop(0.0f);
    return director;
}

// A game-like tree under `scene`: a scrolling layer with 10 segments of 50 nodes each, a few
// nested two deep; one node in five turns, one in ten moves every frame.
std::vector<engine::Node*> buildTree(engine::Node* scene, engine::Node*& layer) {
    std::vector<engine::Node*> moving;
    layer = engine::Node::create();
    scene->addChild(layer);
    int count = 0;
    for (int s = 0; s < 10; ++s) {
        engine::Node* segment = engine::Node::create();
        segment->setPosition(0, -200.0f * s);
        layer->addChild(segment);
        engine::Node* holder = segment;
        for (int i = 0; i < 49; ++i, ++count) {
            engine::Node* node = engine::Node::create();
            node->setContentSize(engine::Size(40, 40));
            node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            node->setPosition(12.0f * i, 3.0f * i);
            if (count % 5 == 0)
                node->setRotation(15.0f);
            holder->addChild(node, i % 3);
            if (i % 10 == 9)
                holder = node;  // some depth
            if (count % 10 == 0)
                moving.push_back(node);
        }
    }
    return moving;
}

// One frame of a 500-node scene: a tenth of the nodes and the scrolling layer move, every node
// is visited by a renderer that draws nothing, and each moving node's world place is read.
void BM_Frame500Nodes(benchmark::State& state) {
    engine::Scene* scene = nullptr;
    engine::Director& director = startDirector(scene);
    engine::NullRenderer renderer;
    director.setRenderer(&renderer);
    engine::Node* layer = nullptr;
    std::vector<engine::Node*> moving = buildTree(scene, layer);
    float t = 0.0f;
    for (auto _ : state) {
        t += kStep;
        layer->setPositionY(t * 100.0f);
        for (engine::Node* node : moving)
            node->setPositionX(node->getPositionX() + 0.5f);
        float sum = 0.0f;
        for (engine::Node* node : moving)
            sum += node->convertToWorldSpace(engine::Vec2()).y;
        benchmark::DoNotOptimize(sum);
        director.mainLoop(kStep);
    }
    director.setRenderer(nullptr);
    engine::Director::destroyInstance();
}
BENCHMARK(BM_Frame500Nodes)->Unit(benchmark::kMicrosecond);

// The same frame in a scene with a physics world: 50 static bodies ride the scrolling layer and
// 20 dynamic boxes fall.
void BM_Frame500NodesWithBodies(benchmark::State& state) {
    engine::Scene* scene = nullptr;
    engine::Director& director = startDirector(scene, true);
    scene->getPhysicsWorld()->setGravity(engine::Vec2(0, -1960));
    engine::NullRenderer renderer;
    director.setRenderer(&renderer);
    engine::Node* layer = nullptr;
    std::vector<engine::Node*> moving = buildTree(scene, layer);
    int index = 0;
    for (engine::Node* segment : layer->getChildren()) {
        for (engine::Node* node : segment->getChildren()) {
            if (index++ % 10 == 1)
                node->setPhysicsBody(engine::PhysicsBody::createBox(engine::Size(30, 10)));
        }
    }
    for (int i = 0; i < 20; ++i) {
        engine::Node* box = engine::Node::create();
        box->setPosition(30.0f * i + 10.0f, 1000.0f);
        engine::PhysicsBody* body = engine::PhysicsBody::createBox(engine::Size(10, 10));
        body->setDynamic(true);
        box->setPhysicsBody(body);
        scene->addChild(box);
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += kStep;
        layer->setPositionY(t * 100.0f);
        for (engine::Node* node : moving)
            node->setPositionX(node->getPositionX() + 0.5f);
        director.mainLoop(kStep);
    }
    director.setRenderer(nullptr);
    engine::Director::destroyInstance();
}
BENCHMARK(BM_Frame500NodesWithBodies)->Unit(benchmark::kMicrosecond);

// A touch going down and up in a 500-node scene where 40 nodes listen (none swallows).
void BM_TouchToNodeListeners(benchmark::State& state) {
    engine::Scene* scene = nullptr;
    engine::Director& director = startDirector(scene);
    engine::Node* layer = nullptr;
    std::vector<engine::Node*> moving = buildTree(scene, layer);
    int heard = 0;
    for (std::size_t i = 0; i < 40; ++i) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&heard](engine::Touch*) {
            ++heard;
            return true;
        };
        listener->onTouchEnded = [&heard](engine::Touch*) { ++heard; };
        director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, moving[i]);
    }
    engine::Touch touch(1, engine::Vec2(100, 100));
    std::vector<engine::Touch*> touches{&touch};
    for (auto _ : state) {
        director.getEventDispatcher().dispatchTouches(engine::TouchPhase::Began, touches);
        director.getEventDispatcher().dispatchTouches(engine::TouchPhase::Ended, touches);
    }
    benchmark::DoNotOptimize(heard);
    engine::Director::destroyInstance();
}
BENCHMARK(BM_TouchToNodeListeners)->Unit(benchmark::kMicrosecond);

// 1,000 nodes each running a move that never ends: one action-manager update.
void BM_Update1000Actions(benchmark::State& state) {
    engine::Scene* scene = nullptr;
    engine::Director& director = startDirector(scene);
    for (int i = 0; i < 1000; ++i) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        node->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(1.0f, engine::Vec2(10, 0)),
                                      engine::RotateBy::create(1.0f, 30.0f)})));
    }
    for (auto _ : state)
        director.getActionManager().update(kStep);
    engine::Director::destroyInstance();
}
BENCHMARK(BM_Update1000Actions)->Unit(benchmark::kMicrosecond);

// 1,000 nodes start a short action and all finish in the same frame (finished targets dropped).
void BM_Finish1000Actions(benchmark::State& state) {
    engine::Scene* scene = nullptr;
    engine::Director& director = startDirector(scene);
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 1000; ++i) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        nodes.push_back(node);
    }
    for (auto _ : state) {
        for (engine::Node* node : nodes)
            node->runAction(engine::DelayTime::create(kStep * 0.5f));
        director.getActionManager().update(kStep);
        engine::AutoreleasePool::getInstance().drain();
    }
    engine::Director::destroyInstance();
}
BENCHMARK(BM_Finish1000Actions)->Unit(benchmark::kMicrosecond);

// 1,000 every-frame timers and 1,000 per-frame updates: one scheduler update. The callbacks carry
// what game callbacks carry (a target and a name).
void BM_Update1000Timers(benchmark::State& state) {
    engine::Scheduler scheduler;
    std::vector<int> targets(1000);
    long calls = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string name = "timer number " + std::to_string(i);
        auto callback = [&calls, name](float) { calls += static_cast<long>(name.size()); };
        scheduler.schedule(name, &targets[i], 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false,
                           callback);
        scheduler.scheduleUpdate(&targets[i], 0, false, callback);
    }
    for (auto _ : state)
        scheduler.update(kStep);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Update1000Timers)->Unit(benchmark::kMicrosecond);

// 1,000 nodes with bodies leave the world and join it again (segments recycled).
void BM_Rejoin1000Bodies(benchmark::State& state) {
    engine::Scene* scene = nullptr;
    engine::Director& director = startDirector(scene, true);
    engine::RefPtr<engine::Node> holder(engine::Node::create());
    scene->addChild(holder.get());
    for (int i = 0; i < 1000; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(static_cast<float>(i % 40) * 16.0f, static_cast<float>(i / 40) * 16.0f);
        node->setPhysicsBody(engine::PhysicsBody::createBox(engine::Size(8, 8)));
        holder->addChild(node);
    }
    for (auto _ : state) {
        // Oldest first, as segments leave the top in the order they came.
        for (engine::Node* node : std::vector<engine::Node*>(holder->getChildren()))
            node->getPhysicsBody()->setEnabled(false);
        for (engine::Node* node : holder->getChildren())
            node->getPhysicsBody()->setEnabled(true);
        holder->removeFromParentAndCleanup(false);
        scene->addChild(holder.get());
    }
    director.mainLoop(kStep);
    engine::Director::destroyInstance();
}
BENCHMARK(BM_Rejoin1000Bodies)->Unit(benchmark::kMicrosecond);

// 1,000 nodes with bodies leave the world one by one in a scattered order (traps and pickups
// ended wherever they stand), then join it again.
void BM_Leave1000BodiesInAnyOrder(benchmark::State& state) {
    engine::Scene* scene = nullptr;
    engine::Director& director = startDirector(scene, true);
    std::vector<engine::RefPtr<engine::Node>> nodes;
    for (int i = 0; i < 1000; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(static_cast<float>(i % 40) * 16.0f, static_cast<float>(i / 40) * 16.0f);
        node->setPhysicsBody(engine::PhysicsBody::createBox(engine::Size(8, 8)));
        scene->addChild(node);
        nodes.emplace_back(node);
    }
    // A fixed scatter: steps of 383 through 1,000 (coprime) visit every node once.
    std::vector<engine::Node*> order;
    for (int i = 0; i < 1000; ++i)
        order.push_back(nodes[static_cast<std::size_t>(i * 383 % 1000)].get());
    for (auto _ : state) {
        for (engine::Node* node : order)
            node->removeFromParentAndCleanup(false);
        for (engine::Node* node : order)
            scene->addChild(node);
    }
    director.mainLoop(kStep);
    engine::Director::destroyInstance();
}
BENCHMARK(BM_Leave1000BodiesInAnyOrder)->Unit(benchmark::kMicrosecond);

void setUpFonts() {
    engine::FileUtils::getInstance().setResourceRoot(CRYPTRAIL_RESOURCE_DIR);
    engine::FileUtils::getInstance().setSearchPaths({"Font"});
}

// A two-line panel text with outline and shadow (most pixels transparent).
void BM_RenderPanelText(benchmark::State& state) {
    setUpFonts();
    engine::TextStyle style;
    style.fontName = "DFFN_Y8.TTC";
    style.fontSize = 40;
    style.outlineSize = 3;
    style.shadow = true;
    const std::string text = "Floor 128 reached\nPartners rescued: 12";
    for (auto _ : state) {
        engine::Texture* picture = engine::TextRasterizer::render(style, text);
        benchmark::DoNotOptimize(picture);
        engine::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_RenderPanelText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
