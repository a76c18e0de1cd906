/*
 * Checks in which order, how often and to whom the director's event dispatcher delivers custom
 * events and touches. The listeners append tags to a local log, and the tests compare that log
 * with the expected sequence after each dispatch. Custom events are dispatched directly, while
 * touches mostly go through the director's queue and arrive when a frame is stepped. Listeners
 * have either a fixed priority or a place in the scene graph, and several tests change the set of
 * listeners or the node tree while a dispatch runs or between two of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/View.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::EventCustom;
using engine::EventListenerCustom;

class EventDispatcherTest : public EngineFixture {
  protected:
    engine::EventDispatcher& dispatcher() {
        return engine::Director::getInstance().getEventDispatcher();
    }

    // Registers a listener that appends its tag to the log when the event arrives. The log is
    // captured by reference and must outlive the dispatches, while the tag is copied. The listener
    // is returned so that a test can remove it later.
    EventListenerCustom* listen(const std::string& name, int priority,
                                std::vector<std::string>& log, const std::string& tag) {
        auto* listener =
            EventListenerCustom::create(name, [&log, tag](EventCustom*) { log.push_back(tag); });
        dispatcher().addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }
};

TEST_F(EventDispatcherTest, LowerPriorityFirstAndEqualPrioritiesInRegistrationOrder) {
    std::vector<std::string> log;
    listen("e", 5, log, "five");
    listen("e", 1, log, "one-a");
    listen("e", 3, log, "three");
    listen("e", 1, log, "one-b");
    listen("e", 1, log, "one-c");
    // Shares the lowest priority but listens for another name, so its tag must stay out of the
    // log.
    listen("other", 1, log, "other");
    dispatcher().dispatchCustomEvent("e", nullptr);
    // The three listeners at priority 1 keep their order of registration although the one at 3 was
    // registered between them; then come 3 and 5.
    EXPECT_EQ(log, (std::vector<std::string>{"one-a", "one-b", "one-c", "three", "five"}));
}

TEST_F(EventDispatcherTest, PayloadReachesTheListener) {
    int payload = 42;
    int seen = 0;
    dispatcher().addCustomEventListener("e", [&](EventCustom* event) {
        // The dispatcher passes the payload as an untyped pointer, so sender and listener have to
        // agree on the type. Here it points at the local int, which lives until the dispatch
        // returns.
        seen = *static_cast<int*>(event->getUserData());
        EXPECT_EQ(event->getEventName(), "e");
    });
    dispatcher().dispatchCustomEvent("e", &payload);
    EXPECT_EQ(seen, 42);
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchIsFirstCalledByTheNextOne) {
    std::vector<std::string> log;
    bool added = false;
    auto* adder = EventListenerCustom::create("e", [&](EventCustom*) {
        log.push_back("adder");
        // Without this guard the second dispatch would register another listener, and the log
        // would no longer show when the first one began to hear.
        if (!added) {
            added = true;
            listen("e", 1, log, "late");
        }
    });
    dispatcher().addEventListenerWithFixedPriority(adder, 1);
    dispatcher().dispatchCustomEvent("e", nullptr);
    // The late listener has the same priority as the adder and would be next in line, yet the
    // running dispatch does not pick it up.
    EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
    dispatcher().dispatchCustomEvent("e", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "adder", "late"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledAgain) {
    std::vector<std::string> log;
    // Captured by reference and filled in after the remover is registered, but before the first
    // dispatch, so the remover sees the real listener when it runs.
    EventListenerCustom* victim = nullptr;
    auto* remover = EventListenerCustom::create("e", [&](EventCustom*) {
        log.push_back("remover");
        dispatcher().removeEventListener(victim);
    });
    dispatcher().addEventListenerWithFixedPriority(remover, 1);
    // Priority 2 places the victim after the remover, so it is still waiting for its turn when it
    // is removed in the first dispatch.
    victim = listen("e", 2, log, "victim");
    dispatcher().dispatchCustomEvent("e", nullptr);
    dispatcher().dispatchCustomEvent("e", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "remover"}));
    EXPECT_EQ(dispatcher().getListenerCount("e"), 1u);
}

TEST_F(EventDispatcherTest, ListenerRemovedAndAddedAgainDuringDispatchIsCalledOncePerDispatch) {
    std::vector<std::string> calls;
    // Holds the listener across its removal, so that the same object can be registered again and
    // its reference count read at the end.
    engine::RefPtr<EventListenerCustom> again(
        EventListenerCustom::create("e", [&](EventCustom*) { calls.push_back("again"); }));
    dispatcher().addEventListenerWithFixedPriority(again.get(), 5);
    bool once = true;
    auto removeAndAddAgain = [&](EventCustom*) {
        calls.push_back("first");
        if (!once)
            return;
        once = false;
        // Both calls happen while "again" is still waiting for its turn. A dispatcher that merely
        // looked the object up would find it registered and call it in the running dispatch.
        dispatcher().removeEventListener(again.get());
        dispatcher().addEventListenerWithFixedPriority(again.get(), 5);
    };
    dispatcher().addEventListenerWithFixedPriority(
        EventListenerCustom::create("e", removeAndAddAgain), 1);
    // Objects made by create still have a reference pending in the autorelease pool. Draining it
    // leaves those of the dispatcher and of this test, which the count at the end depends on.
    engine::AutoreleasePool::getInstance().drain();
    dispatcher().dispatchCustomEvent("e");
    // Adding it again counts as a new registration, so the listener waits for the next dispatch
    // even though it was registered before this one began.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "again"}));
    // One entry for each of the two listeners; the removed registration must not linger as a
    // third.
    EXPECT_EQ(dispatcher().getListenerCount("e"), 2u);
    dispatcher().removeEventListener(again.get());
    EXPECT_EQ(again->referenceCount(), 1u);  // the dispatcher let go of every reference it took
}

TEST_F(EventDispatcherTest, ListenerMayRemoveItselfWhileItRuns) {
    int calls = 0;
    // Declared ahead of the callback, which captures the variable by reference and reads it when
    // it runs. By then it holds the created listener.
    EventListenerCustom* self = nullptr;
    self = EventListenerCustom::create("e", [&](EventCustom*) {
        ++calls;
        dispatcher().removeEventListener(self);
    });
    dispatcher().addEventListenerWithFixedPriority(self, 1);
    dispatcher().dispatchCustomEvent("e", nullptr);
    dispatcher().dispatchCustomEvent("e", nullptr);
    EXPECT_EQ(calls, 1);
}

// Listeners tied to nodes hear in draw order (top-most first), and the dispatcher keeps that order
// between dispatches: every change to the tree that moves a node up or down must show in the next
// dispatch. Two holders side by side, each with one listening node.
TEST_F(EventDispatcherTest, NodeListenersFollowEveryChangeOfTheDrawOrder) {
    // The nodes a case may change. The pointers hold no references, so a change that takes a node
    // out of its parent must keep it alive itself or rely on keepLeft below.
    struct Tree {
        engine::Scene* scene;
        engine::Node* left;
        engine::Node* right;
        engine::Node* a;
        engine::Node* b;
    };
    // One change to the tree and the order expected after it. The change is a plain function
    // pointer, so its lambda cannot capture anything and reaches the nodes through the tree alone.
    struct Case {
        const char* what;
        void (*change)(const Tree& tree);
        std::vector<std::string> heard;
    };
    // Each case starts with both holders at z 0 and the right one added last. It is drawn on top,
    // so "b" hears before "a" until the change is made.
    const Case cases[] = {
        {"nothing changed", [](const Tree&) {}, {"b", "a"}},
        {"holder raised", [](const Tree& t) { t.left->setLocalZOrder(1); }, {"a", "b"}},
        {"holder reordered to the same z, so drawn last",
         [](const Tree& t) { t.scene->reorderChild(t.left, 0); },
         {"a", "b"}},
        {"other holder lowered below the scene's own drawing",
         [](const Tree& t) { t.right->setLocalZOrder(-1); },
         {"a", "b"}},
        {"node moved above the other",
         [](const Tree& t) {
             // Taking the node out drops its parent's reference; this one keeps it alive until the
             // new parent has it. Without cleanup the listener stays tied to the node.
             engine::RefPtr<engine::Node> keep(t.a);
             t.a->removeFromParentAndCleanup(false);
             t.right->addChild(t.a, 1);
         },
         {"a", "b"}},
        {"holder moved under a new top node",
         [](const Tree& t) {
             engine::Node* top = engine::Node::create();
             // The new node sits at z 5, above the right holder at 0, so everything below it is
             // drawn later and "a" hears first.
             t.scene->addChild(top, 5);
             engine::RefPtr<engine::Node> keep(t.left);
             t.left->removeFromParentAndCleanup(false);
             top->addChild(t.left);
         },
         {"a", "b"}},
        {"holder taken off the stage",
         [](const Tree& t) { t.left->removeFromParentAndCleanup(false); },
         {"b"}},
    };
    for (const Case& c : cases) {
        Tree t{};
        t.scene = engine::Scene::create();
        engine::Director::getInstance().replaceScene(t.scene);
        // A replacement scene starts with the next frame. Stepping here means that the nodes added
        // below join a scene that is already running.
        stepFrames(1);
        t.left = engine::Node::create();
        t.right = engine::Node::create();
        t.scene->addChild(t.left);
        t.scene->addChild(t.right);
        t.a = engine::Node::create();
        t.b = engine::Node::create();
        t.left->addChild(t.a);
        t.right->addChild(t.b);
        // The last case leaves the left holder without a parent, and this reference keeps it and
        // its child alive for the second dispatch.
        engine::RefPtr<engine::Node> keepLeft(t.left);
        std::vector<std::string> log;
        // "a" is registered first, so hearing "b" first cannot come from the order of
        // registration.
        for (engine::Node* node : {t.a, t.b}) {
            std::string name = node == t.a ? "a" : "b";
            dispatcher().addEventListenerWithSceneGraphPriority(
                EventListenerCustom::create("e",
                                            [&log, name](EventCustom*) { log.push_back(name); }),
                node);
        }
        // The first dispatch makes the dispatcher work out an order and keep it. Without it the
        // second one would sort from scratch and could not reveal a stale order.
        dispatcher().dispatchCustomEvent("e");
        EXPECT_EQ(log, (std::vector<std::string>{"b", "a"})) << c.what;
        log.clear();
        c.change(t);
        dispatcher().dispatchCustomEvent("e");
        EXPECT_EQ(log, c.heard) << c.what;
    }
}

// Pausing, resuming and cleaning up a node reach exactly the listeners tied to it, also after a
// listener moved to another node inside a dispatch and after nodes without listeners were asked.
TEST_F(EventDispatcherTest, ANodesOwnListenersFollowItsPauseResumeAndCleanup) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance().replaceScene(scene);
    stepFrames(1);
    engine::Node* first = engine::Node::create();
    engine::Node* target = engine::Node::create();
    engine::Node* quiet = engine::Node::create();
    for (engine::Node* node : {first, target, quiet})
        scene->addChild(node);
    std::vector<std::string> log;
    // Ties a logging listener to the node. The name is copied into the callback, so it still names
    // the same listener after that listener moves to another node.
    auto tied = [&](engine::Node* node, const std::string& name) {
        auto* listener =
            EventListenerCustom::create("e", [&log, name](EventCustom*) { log.push_back(name); });
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    };
    engine::RefPtr<EventListenerCustom> moving(tied(first, "moving"));
    tied(first, "stay");
    quiet->pause();  // no listener of its own: nobody else is paused
    tied(target, "late");
    target->pause();
    bool moved = false;
    dispatcher().addEventListenerWithFixedPriority(
        EventListenerCustom::create("e",
                                    [&](EventCustom*) {
                                        // Moves the listener once; in later dispatches this
                                        // callback does nothing, so they show the settled state.
                                        if (moved)
                                            return;
                                        moved = true;
                                        // At priority -1 this runs before the listeners tied to
                                        // nodes, so "moving" has left the first node before its
                                        // turn. It joins a paused target and has to be silent from
                                        // then on.
                                        dispatcher().removeEventListener(moving.get());
                                        dispatcher().addEventListenerWithSceneGraphPriority(
                                            moving.get(), target);
                                    }),
        -1);
    // Releases the references left over from create, so that the count near the end shows who
    // still holds "moving".
    engine::AutoreleasePool::getInstance().drain();
    auto hear = [&] {
        log.clear();
        dispatcher().dispatchCustomEvent("e");
        // Sorting makes the comparison depend on who heard the event and not on draw order, which
        // other tests cover.
        std::sort(log.begin(), log.end());
        return log;
    };
    using Heard = std::vector<std::string>;
    // "moving" leaves the first node for the paused target.
    EXPECT_EQ(hear(), (Heard{"stay"}));
    // Asked a second time because the move happened inside the first dispatch; by now "moving" is
    // an ordinary listener of the target and must share its pause.
    EXPECT_EQ(hear(), (Heard{"stay"}));
    target->resume();
    // Resuming the target wakes both its own listener and the one that moved to it.
    EXPECT_EQ(hear(), (Heard{"late", "moving", "stay"}));
    // Pausing its former node must no longer touch "moving".
    first->pause();
    EXPECT_EQ(hear(), (Heard{"late", "moving"}));
    target->pause();
    EXPECT_EQ(hear(), (Heard{}));
    target->resume();
    first->resume();
    quiet->resume();
    EXPECT_EQ(hear(), (Heard{"late", "moving", "stay"}));
    // Cleanup removes the listeners tied to the target, including the one that arrived later, and
    // leaves those of the first node alone.
    target->removeFromParentAndCleanup(true);
    EXPECT_EQ(hear(), (Heard{"stay"}));
    // The remaining reference is the test's own, so the dispatcher kept none from either
    // registration.
    EXPECT_EQ(moving->referenceCount(), 1u);
    first->removeFromParentAndCleanup(true);
    EXPECT_EQ(hear(), (Heard{}));
}

// Adds helpers for touches. Most tests here queue them at the director, so they take the same way
// through a frame as real input; one hands them to the dispatcher directly to control the touch
// object itself.
class TouchRoutingTest : public EventDispatcherTest {
  protected:
    engine::EventListenerTouchOneByOne* touchListener(engine::Node* node, bool swallow,
                                                      std::vector<std::string>& log,
                                                      const std::string& tag) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // Returning true claims the touch, and that is what brings the later "ended" to this
        // listener. With swallowing on, the claim also keeps the touch from the listeners behind
        // it.
        listener->onTouchBegan = [&log, tag](engine::Touch*) {
            log.push_back(tag + ":began");
            return true;
        };
        listener->onTouchEnded = [&log, tag](engine::Touch*) { log.push_back(tag + ":ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // Queues press and release with the same touch id and steps one frame, in which both are
    // delivered in that order.
    void tap(const engine::Vec2& at) {
        auto& director = engine::Director::getInstance();
        director.queueTouchInDesignSpace(engine::TouchPhase::Began, 1, at);
        director.queueTouchInDesignSpace(engine::TouchPhase::Ended, 1, at);
        stepFrames(1);
    }
};

TEST_F(TouchRoutingTest, TopMostNodeHearsFirstAndSwallowingStopsTheRest) {
    engine::Scene* scene = runEmptyScene();
    engine::Node* below = engine::Node::create();
    engine::Node* above = engine::Node::create();
    // The node with the higher z is added first, so z and not the order of arrival must decide who
    // is on top.
    scene->addChild(above, 2);
    scene->addChild(below, 1);
    std::vector<std::string> log;
    touchListener(below, false, log, "below");
    touchListener(above, true, log, "above");
    std::vector<std::string> multi;
    auto* all = engine::EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<engine::Touch*>& t) {
        multi.push_back("began " + std::to_string(t.size()));
    };
    dispatcher().addEventListenerWithFixedPriority(all, 1);

    tap(engine::Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"above:began", "above:ended"}));
    // The swallowed touch does not reach the all-at-once listener either, although that one has a
    // fixed priority and no node.
    EXPECT_TRUE(multi.empty());
}

TEST_F(TouchRoutingTest, UnswallowedTouchReachesEveryListenerAndTheMultiTouchOnes) {
    engine::Scene* scene = runEmptyScene();
    engine::Node* below = engine::Node::create();
    engine::Node* above = engine::Node::create();
    scene->addChild(below, 1);
    scene->addChild(above, 2);
    std::vector<std::string> log;
    touchListener(below, false, log, "below");
    touchListener(above, false, log, "above");
    std::vector<int> ids;
    auto* all = engine::EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<engine::Touch*>& t) {
        ids.push_back(t[0]->getId());
    };
    dispatcher().addEventListenerWithFixedPriority(all, 1);

    tap(engine::Vec2(10, 10));
    // The press goes to both nodes before the release goes to either, top-most first each time.
    EXPECT_EQ(log, (std::vector<std::string>{"above:began", "below:began", "above:ended",
                                             "below:ended"}));
    EXPECT_EQ(ids, (std::vector<int>{1}));
}

TEST_F(TouchRoutingTest, ATouchThatEndedWhileItsListenerWasPausedIsNoLongerItsOwn) {
    engine::Scene* scene = runEmptyScene();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    std::vector<std::string> log;
    bool claim = true;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*) {
        log.push_back("began");
        return claim;
    };
    listener->onTouchMoved = [&](engine::Touch*) { log.push_back("moved"); };
    listener->onTouchEnded = [&](engine::Touch*) { log.push_back("ended"); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);

    // The same object stands for a later finger that the allocator put at the same address.
    engine::Touch touch(1, engine::Vec2(10, 10));
    std::vector<engine::Touch*> touches{&touch};
    dispatcher().dispatchTouches(engine::TouchPhase::Began, touches);
    // The release arrives while the listener is paused, so it is not logged. The dispatcher must
    // still forget that this listener owned the touch.
    node->pause();
    dispatcher().dispatchTouches(engine::TouchPhase::Ended, touches);
    node->resume();
    claim = false;  // the later finger is declined
    dispatcher().dispatchTouches(engine::TouchPhase::Began, touches);
    dispatcher().dispatchTouches(engine::TouchPhase::Moved, touches);
    dispatcher().dispatchTouches(engine::TouchPhase::Ended, touches);
    // Just the two presses are heard. If the first claim had survived the pause, the declined
    // finger would still bring "moved" and "ended".
    EXPECT_EQ(log, (std::vector<std::string>{"began", "began"}));
}

TEST_F(TouchRoutingTest, FramePixelsBecomeDesignPointsThroughTheLetterbox) {
    auto& director = engine::Director::getInstance();
    director.getView()->setFrameSize(engine::Size(1280, 1136));  // bars left and right
    engine::Scene* scene = runEmptyScene();
    engine::Vec2 seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* touch) {
        seen = touch->getLocation();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    // The bar takes 320 pixels on the left, so 420 becomes 100 at a scale of one. Frame pixels
    // count down from the top and design points up from the bottom, so 36 becomes 1136 - 36 =
    // 1100.
    director.queueTouch(engine::TouchPhase::Began, 7, engine::Vec2(320 + 100, 36));
    stepFrames(1);
    EXPECT_FLOAT_EQ(seen.x, 100);
    EXPECT_FLOAT_EQ(seen.y, 1100);
}

}  // namespace
