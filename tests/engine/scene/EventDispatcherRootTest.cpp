// The dispatcher orders listeners tied to nodes under the root it is handed, not under whatever
// scene the director runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::EventCustom;
using engine::EventListenerCustom;
using engine::Node;

class EventDispatcherRootTest : public EngineFixture {};

TEST_F(EventDispatcherRootTest, ADispatcherOfItsOwnOrdersNodeListenersUnderTheHandedRoot) {
    runEmptyScene();  // the director's scene holds none of the nodes below
    engine::EventDispatcher own;
    engine::RefPtr<Node> root(Node::create());
    Node* below = Node::create();
    Node* above = Node::create();
    root->addChild(below, 0);
    root->addChild(above, 1);
    // The root belongs to no running scene, so the test puts it on stage by hand and takes it off
    // again with onExit at the end.
    root->onEnter();

    std::vector<std::string> heard;
    auto listenOn = [&](Node* node, const std::string& name) {
        own.addEventListenerWithSceneGraphPriority(
            EventListenerCustom::create("e",
                                        [&heard, name](EventCustom*) { heard.push_back(name); }),
            node);
    };
    listenOn(below, "below");  // registered first: only the draw order puts "above" first
    listenOn(above, "above");
    // The root arrives after both listeners are registered and before the dispatch, so the order
    // cannot have been settled at registration.
    own.setSceneRoot(root.get());
    own.dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"above", "below"}));

    // The callbacks hold a reference to heard, which is destroyed before the dispatcher because it
    // was declared later; they are dropped while it still exists.
    own.removeAllEventListeners();
    root->onExit();
}

TEST_F(EventDispatcherRootTest, TheDirectorHandsItsDispatcherTheRunningScene) {
    engine::Director& director = engine::Director::getInstance();
    engine::EventDispatcher& dispatcher = director.getEventDispatcher();
    // Until a scene runs, the director's dispatcher has no root at all.
    EXPECT_EQ(dispatcher.getSceneRoot(), nullptr);
    engine::Scene* first = runEmptyScene();
    EXPECT_EQ(dispatcher.getSceneRoot(), first);
    engine::Scene* second = engine::Scene::create();
    director.replaceScene(second);
    EXPECT_EQ(dispatcher.getSceneRoot(), first) << "a replacement takes effect on the next frame";
    // replaceScene merely notes the new scene; stepping one frame makes the switch, and the
    // dispatcher's root changes along with it.
    stepFrames(1);
    EXPECT_EQ(dispatcher.getSceneRoot(), second);
}

}  // namespace
