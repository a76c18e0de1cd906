/*
 * Exercises the node tree: the order of drawing, conversion between spaces, kept transforms,
 * removal, pausing, lookup and the cascade of opacity and colour. Some tests use a bare tree held
 * by a RefPtr and call it directly; those about actions, callbacks or touches put nodes into a
 * running scene and step frames. Nodes from create have a reference pending in the autorelease
 * pool, so tests that need a node to be freed at a known point drain the pool first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Move.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

class NodeTest : public EngineFixture {};

// Draws nothing but writes its name into a shared list.
class NamedNode : public Node {
  public:
    // Sets the name and leaves the new node to the autorelease pool, so a parent or a RefPtr must
    // take it to keep it. The log is held by reference and must outlive the node.
    static NamedNode* create(const std::string& name, std::vector<std::string>& log) {
        auto* node = new NamedNode(log);
        node->setName(name);
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer&, const engine::DrawContext&) override { log_.push_back(getName()); }

  private:
    explicit NamedNode(std::vector<std::string>& log) : log_(log) {}
    std::vector<std::string>& log_;
};

TEST_F(NodeTest, ChildrenDrawAndIterateByZOrderThenArrival) {
    std::vector<std::string> log;
    engine::RefPtr<Node> root(NamedNode::create("root", log));
    root->addChild(NamedNode::create("z1-first", log), 1);
    root->addChild(NamedNode::create("z-1", log), -1);
    root->addChild(NamedNode::create("z0", log), 0);
    root->addChild(NamedNode::create("z1-second", log), 1);
    root->addChild(NamedNode::create("z-5", log), -5);

    engine::NullRenderer renderer;
    // Children below zero are drawn before their parent and the others after it, so "root" falls
    // between "z-1" and "z0". Equal z keeps the order in which children were added.
    root->visit(renderer, engine::DrawContext());
    std::vector<std::string> expected{"z-5", "z-1", "root", "z0", "z1-first", "z1-second"};
    EXPECT_EQ(log, expected);

    std::vector<std::string> walked;
    // Walking visits the starting node as well, at the same place where it is drawn.
    root->walkInDrawOrder([&](Node* n) { walked.push_back(n->getName()); });
    EXPECT_EQ(walked, expected);

    std::vector<std::string> children;
    // The child list itself is in draw order, not in the order of the calls above, but it leaves
    // out the parent.
    for (Node* child : root->getChildren())
        children.push_back(child->getName());
    EXPECT_EQ(children, (std::vector<std::string>{"z-5", "z-1", "z0", "z1-first", "z1-second"}));
}

TEST_F(NodeTest, HiddenNodeHidesItsSubtreeFromDrawing) {
    std::vector<std::string> log;
    engine::RefPtr<Node> root(NamedNode::create("root", log));
    Node* hidden = NamedNode::create("hidden", log);
    // This child stays visible itself; it is missing from the log because drawing stops at its
    // hidden parent.
    hidden->addChild(NamedNode::create("under-hidden", log));
    hidden->setVisible(false);
    root->addChild(hidden);
    engine::NullRenderer renderer;
    root->visit(renderer, engine::DrawContext());
    EXPECT_EQ(log, (std::vector<std::string>{"root"}));
}

TEST_F(NodeTest, WorldAndNodeSpaceThroughMovedAndScaledParents) {
    engine::RefPtr<Node> grand(Node::create());
    grand->setPosition(100, 200);
    grand->setScale(2.0f);
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScaleX(-1.0f);  // mirrored
    grand->addChild(parent);
    Node* child = Node::create();
    child->setPosition(5, 5);
    parent->addChild(child);

    Vec2 world = child->convertToWorldSpace(Vec2(1, 1));
    // child (1,1) -> parent (6,6) -> mirrored (-6,6)+(10,20) = (4,26) -> grand 2x + (100,200)
    EXPECT_FLOAT_EQ(world.x, 108.0f);
    EXPECT_FLOAT_EQ(world.y, 252.0f);
    // The way back has to undo the mirroring and both scales, hence a tolerance instead of exact
    // equality.
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1.0f, 1e-4);
    EXPECT_NEAR(back.y, 1.0f, 1e-4);
}

// Transforms are kept between reads: every change to a node or to any ancestor, and every move
// to another parent, must show in the next read. The reference is a fresh copy of the tree,
// which has never computed a transform.
TEST_F(NodeTest, KeptTransformsFollowEveryChangeToTheNodeOrAnAncestor) {
    // Changes one of the three nodes after their transforms have been computed. The function gets
    // all of them so that a case can also move the leaf between parents.
    struct Case {
        const char* what;
        void (*change)(Node& root, Node& middle, Node& leaf);
    };
    const Case cases[] = {
        {"root moved", [](Node& root, Node&, Node&) { root.setPosition(-40, 75); }},
        {"root turned", [](Node& root, Node&, Node&) { root.setRotation(33.0f); }},
        {"middle scaled", [](Node&, Node& middle, Node&) { middle.setScaleY(-1.5f); }},
        {"middle resized under its anchor",
         [](Node&, Node& middle, Node&) { middle.setContentSize(engine::Size(90, 10)); }},
        {"middle anchored elsewhere",
         [](Node&, Node& middle, Node&) { middle.setAnchorPoint(Vec2(1, 0)); }},
        {"leaf turned back and forth",
         [](Node&, Node&, Node& leaf) {
             // The read between the two turns makes the leaf keep a transform at 10 degrees. The
             // second turn has to discard that one as well.
             leaf.setRotation(10.0f);
             leaf.getNodeToWorldTransform();
             leaf.setRotation(0.0f);
         }},
        {"leaf moved to the root",
         [](Node& root, Node&, Node& leaf) {
             // The removal may drop the last reference apart from the caller's, so the leaf is
             // held here until the root has taken it.
             engine::RefPtr<Node> keep(&leaf);
             leaf.removeFromParent();
             root.addChild(&leaf);
         }},
        {"middle taken out of the tree",
         [](Node&, Node& middle, Node&) { middle.removeFromParentAndCleanup(false); }},
    };
    for (const Case& c : cases) {
        engine::RefPtr<Node> root(Node::create());
        root->setPosition(100, 200);
        root->setScale(2.0f);
        Node* middle = Node::create();
        middle->setName("middle");
        middle->setContentSize(engine::Size(30, 40));
        middle->setAnchorPoint(Vec2(0.5f, 0.5f));
        middle->setPosition(10, 20);
        middle->setRotation(-45.0f);
        root->addChild(middle);
        engine::RefPtr<Node> leaf(Node::create());
        leaf->setName("leaf");
        leaf->setPosition(5, 7);
        leaf->setRotation(20.0f);
        middle->addChild(leaf.get());
        // The last case takes the middle node out of the root. This reference keeps it alive as
        // the top of the leaf's tree.
        engine::RefPtr<Node> keepMiddle(middle);

        leaf->getNodeToWorldTransform();  // computed and kept before the change
        middle->getNodeToWorldTransform();
        c.change(*root, *middle, *leaf);

        // The leaf's tree now: from its top-most ancestor down.
        const Node* top = leaf.get();
        // The top depends on the case: normally the root, but the middle node once it has been
        // taken out.
        while (top->getParent())
            top = top->getParent();
        // Cloning copies the settings of the whole subtree, and the leaf's counterpart is then
        // found by name. The search covers descendants, so the top itself is compared first.
        engine::RefPtr<Node> fresh(top->clone());
        const Node* freshLeaf =
            fresh->getName() == "leaf" ? fresh.get() : fresh->findDescendantByName("leaf");
        ASSERT_NE(freshLeaf, nullptr) << c.what;
        Vec2 kept = leaf->convertToWorldSpace(Vec2(3, -4));
        Vec2 expected = freshLeaf->convertToWorldSpace(Vec2(3, -4));
        EXPECT_NEAR(kept.x, expected.x, 1e-3) << c.what;
        EXPECT_NEAR(kept.y, expected.y, 1e-3) << c.what;
        // The inverse is checked too, since a right forward transform would not reveal a stale
        // inverse.
        Vec2 back = leaf->convertToNodeSpace(kept);
        EXPECT_NEAR(back.x, 3.0f, 1e-3) << c.what;
        EXPECT_NEAR(back.y, -4.0f, 1e-3) << c.what;
    }
}

// A node whose parent is freed while something else keeps it is a root from then on.
TEST_F(NodeTest, ANodeOutlivingItsParentStandsAtItsOwnPlace) {
    engine::RefPtr<Node> leaf(Node::create());
    leaf->setPosition(5, 7);
    {
        engine::RefPtr<Node> parent(Node::create());
        parent->setPosition(1000, 1000);
        parent->addChild(leaf.get());
        // Reads the place once while the parent exists, 1000 + 5, so the leaf has a computed
        // transform that must not survive the parent.
        EXPECT_FLOAT_EQ(leaf->convertToWorldSpace(Vec2()).x, 1005.0f);
        // Drops the pending reference, so the parent is freed when its RefPtr ends with this
        // block. The leaf lives on through the outer one.
        engine::AutoreleasePool::getInstance().drain();
    }
    EXPECT_EQ(leaf->getParent(), nullptr);
    EXPECT_FLOAT_EQ(leaf->convertToWorldSpace(Vec2()).x, 5.0f);
}

// Drawing walks the kept transforms too: a moved parent moves what its children draw.
TEST_F(NodeTest, DrawingFollowsAParentMovedBetweenFrames) {
    // Remembers where its own origin lands according to the transform that drawing hands it, not
    // according to a separate conversion.
    class PlaceRecorder : public Node {
      public:
        static PlaceRecorder* create() {
            auto* node = new PlaceRecorder();
            node->autorelease();
            return node;
        }
        void draw(engine::Renderer&, const engine::DrawContext& context) override {
            drawnAt = context.nodeToWorld.apply(Vec2());
        }
        Vec2 drawnAt;
    };
    engine::Scene* scene = runEmptyScene();
    engine::NullRenderer renderer;
    engine::Director::getInstance().setRenderer(&renderer);
    Node* layer = Node::create();
    scene->addChild(layer);
    PlaceRecorder* recorder = PlaceRecorder::create();
    recorder->setPosition(10, 0);
    layer->addChild(recorder);
    stepFrames(1);
    EXPECT_FLOAT_EQ(recorder->drawnAt.y, 0.0f);
    // The first two frames just move the layer, to y 5 and 10. The third moves it to 15 and turns
    // it a quarter clockwise, which swings the recorder from (10, 0) to (0, -10), so it is drawn
    // at y 15 - 10 = 5.
    for (int frame = 1; frame <= 3; ++frame) {
        layer->setPositionY(frame * 5.0f);
        layer->setRotation(frame == 3 ? 90.0f : 0.0f);
        stepFrames(1);
        EXPECT_NEAR(recorder->drawnAt.y, frame == 3 ? 5.0f : frame * 5.0f, 1e-4) << frame;
    }
    EXPECT_NEAR(recorder->drawnAt.x, 0.0f, 1e-4);  // turned a quarter clockwise
    // The renderer is local to this test, so the director must let go of it before it is
    // destroyed.
    engine::Director::getInstance().setRenderer(nullptr);
}

TEST_F(NodeTest, AnchorAndRotationPlaceTheContent) {
    engine::RefPtr<Node> node(Node::create());
    node->setContentSize(engine::Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(300, 400);
    Vec2 corner = node->convertToWorldSpace(Vec2(0, 0));
    // The anchor is the middle of 100 x 50 and lies at the position, so the corner is at 300 - 50
    // = 250 and 400 - 25 = 375.
    EXPECT_FLOAT_EQ(corner.x, 250.0f);
    EXPECT_FLOAT_EQ(corner.y, 375.0f);
    node->setRotation(90.0f);  // clockwise: the bottom-left corner swings to the top left
    corner = node->convertToWorldSpace(Vec2(0, 0));
    // The corner's offset from the anchor turns from (-50, -25) to (-25, 50), which gives 275 and
    // 450.
    EXPECT_NEAR(corner.x, 275.0f, 1e-3);
    EXPECT_NEAR(corner.y, 450.0f, 1e-3);
    // This variant measures from the anchor point, so zero lands on the node's position whatever
    // its rotation.
    EXPECT_NEAR(node->convertToWorldSpaceAR(Vec2()).x, 300.0f, 1e-3);
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsForTheNextParent) {
    engine::Scene* scene = runEmptyScene();
    engine::RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    // 60 units in one second come to one unit per frame at the fixture's step, so 30 frames reach
    // the halfway mark.
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    stepFrames(30);
    // False keeps the action with the node. It stands still off stage and does the remaining 30
    // units after the node is added again.
    node->removeFromParentAndCleanup(false);
    stepFrames(10);  // off stage: paused
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
    scene->addChild(node.get());
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3);
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndCallbacks) {
    engine::Scene* scene = runEmptyScene();
    engine::RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    int ticks = 0;
    // An interval of zero calls back on each frame, so the number of ticks equals the number of
    // frames on stage.
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    stepFrames(30);
    // Plain removeFromParent cleans up: the move stays at 30 and the callback at 30 ticks although
    // the node returns to the scene and runs for another 30 frames.
    node->removeFromParent();
    scene->addChild(node.get());
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, PausingASubtreeStopsActionsCallbacksAndTouchesUntilResumed) {
    engine::Scene* scene = runEmptyScene();
    Node* root = Node::create();
    Node* leaf = Node::create();
    root->addChild(leaf);
    scene->addChild(root);
    int ticks = 0;
    int touches = 0;
    leaf->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    leaf->runAction(engine::MoveBy::create(1.0f, Vec2(0, 60)));
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*) {
        ++touches;
        // Declining is enough here, as the test counts presses and has no use for the release.
        return false;
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, leaf);
    auto tap = [] {
        engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Began, 1,
                                                                Vec2(1, 1));
        engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Ended, 1,
                                                                Vec2(1, 1));
    };

    stepFrames(10);
    // Called on the parent, while the callback, the action and the listener all belong to the
    // leaf, so the pause has to travel down.
    root->pauseSubtree();
    tap();
    stepFrames(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(touches, 0);
    EXPECT_NEAR(leaf->getPositionY(), 10.0f, 1e-3);

    root->resumeSubtree();
    tap();
    stepFrames(10);
    // Twenty ticks and 20 units after 30 frames: the ten paused ones are not made up for. The tap
    // from the pause is lost as well, and just the later one counts.
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(touches, 1);
    EXPECT_NEAR(leaf->getPositionY(), 20.0f, 1e-3);
}

// Removes a sibling when it enters or leaves the stage, or when it is cleaned up.
class SiblingRemover : public Node {
  public:
    static SiblingRemover* create() {
        auto* node = new SiblingRemover();
        node->autorelease();
        return node;
    }
    // The victim goes after the base class has entered this node, while the parent is still
    // working through its children.
    void onEnter() override {
        Node::onEnter();
        removeVictim(onEnterVictim);
    }
    // Here the victim goes first, before the base class takes this node off the stage.
    void onExit() override {
        removeVictim(onExitVictim);
        Node::onExit();
    }
    void cleanup() override {
        removeVictim(cleanupVictim);
        Node::cleanup();
    }
    Node* onEnterVictim = nullptr;
    Node* onExitVictim = nullptr;
    Node* cleanupVictim = nullptr;

  private:
    // Takes the pointer by reference and clears it, so each victim is removed once even if the
    // same event comes again. Without a parent nothing is removed, but the pointer is still
    // cleared.
    void removeVictim(Node*& victim) {
        if (victim && getParent())
            getParent()->removeChild(victim);
        victim = nullptr;
    }
};

TEST_F(NodeTest, ASiblingRemovedWhileTheParentEntersLeavesOrCleansUpIsSkippedSafely) {
    engine::Scene* scene = runEmptyScene();
    engine::RefPtr<Node> parent(Node::create());
    auto* remover = SiblingRemover::create();
    parent->addChild(remover, 0);
    auto addVictim = [&] {
        Node* victim = Node::create();
        parent->addChild(victim, 1);  // visited after the remover
        return victim;
    };
    remover->onEnterVictim = addVictim();
    remover->onExitVictim = addVictim();
    remover->cleanupVictim = addVictim();
    // Only the parent holds the victims now, so their removal frees them.
    engine::AutoreleasePool::getInstance().drain();

    scene->addChild(parent.get());
    // Of the four children, entering costs the first victim. The parent's loop must cope with a
    // child that disappears before its turn and is freed.
    EXPECT_EQ(parent->getChildrenCount(), 3u);
    parent->removeFromParentAndCleanup(false);
    // Leaving removes the second victim. The third stays, because this removal asks for no
    // cleanup.
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    scene->addChild(parent.get());
    // Entering and leaving again finds both earlier victims already cleared. The cleanup that
    // follows removes the last one, and the remover alone is left.
    parent->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_FALSE(remover->isRunning());
}

TEST_F(NodeTest, FindsChildrenByTagAndName) {
    engine::RefPtr<Node> root(Node::create());
    Node* a = Node::create();
    root->addChild(a, 0, 7);
    Node* b = Node::create();
    a->addChild(b, 0, std::string("deep"));
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    // getChildByName looks at direct children and gives null here, as "deep" is a grandchild;
    // findDescendantByName goes further down and finds it.
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_EQ(root->findDescendantByName("deep"), b);
}

TEST_F(NodeTest, OpacityAndColourCascadeToDescendants) {
    engine::RefPtr<Node> root(Node::create());
    Node* child = Node::create();
    root->addChild(child);
    root->setOpacity(128);
    child->setOpacity(128);
    root->setColor(engine::Color3B(255, 0, 128));
    // The two opacities are multiplied: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
    root->setCascadeOpacityEnabled(false);
    // With the cascade switched off at the root, the child shows its own 128 again.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

#ifdef CRYPTRAIL_SANITIZER_BUILD
// The sanitizer tree is the one that runs the engine's asserts: a call that breaks a rule stops
// the program with the fix in its message.
TEST(EngineAssertTest, TheSanitizerTreeStopsABrokenCallWithItsFix) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The block runs in a separate process that has to die, and its error output must contain the
    // text given last. The thread-safe style starts that process from the test program afresh.
    EXPECT_DEATH(
        {
            engine::RefPtr<Node> node(Node::create());
            node->addChild(nullptr);
        },
        "addChild: child is null");
}
#endif

}  // namespace
