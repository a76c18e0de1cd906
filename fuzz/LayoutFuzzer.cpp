// Layout files and their timelines on any text: the tree is built and put on a running scene,
// and every animation of the timeline is played over a few frames.
#include <string>

#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    fuzz::WriteResource("Fuzz.csb", std::string(reinterpret_cast<const char*>(pucData), uSize));
    engine::Node* poNode = engine::LayoutReader::createNode("Fuzz.csb");
    engine::Timeline* poTimeline = engine::LayoutReader::createTimeline("Fuzz.csb");
    // Both calls read the same file, so either both succeed or both are refused. The branch below
    // relies on this: it tests only the node, then uses the timeline too.
    fuzz::Check((poNode == nullptr) == (poTimeline == nullptr), "tree and timeline agree");
    if (poNode) {
        engine::Director& roDirector = engine::Director::getInstance();
        engine::Scene* poScene = engine::Scene::create();
        roDirector.runWithScene(poScene);
        poScene->addChild(poNode);
        poNode->runAction(poTimeline);
        int iFrameEvents = 0;
        poTimeline->setFrameEventCallFunc(
            [&iFrameEvents](const engine::FrameEventDef&) { ++iFrameEvents; });
        bool bLoop = false;
        for (const engine::AnimationDef& roAnimation : poTimeline->getAnimations()) {
            fuzz::Check(poTimeline->play(roAnimation.name, bLoop), "a listed animation plays");
            // Alternates the mode, so the first animation plays once, the second loops, and so on.
            bLoop = !bLoop;
            // Four frames of 1/60 s advance each animation by about 0.07 s before the next one
            // replaces it.
            for (int i = 0; i < 4; ++i)
                roDirector.mainLoop(1.0f / 60.0f);
        }
        poTimeline->gotoFrameAndPlay(0, true);
        // A high speed combined with a one-second step forces a very large jump in a single
        // update, while the timeline is looping.
        poTimeline->setTimeSpeed(50.0f);
        roDirector.mainLoop(1.0f);
        // Pausing at the full duration tests the far end of the frame range.
        poTimeline->gotoFrameAndPause(poTimeline->getDuration());
        roDirector.mainLoop(1.0f / 60.0f);
        // The path need not exist in a fuzzed tree; the lookup only has to return.
        engine::LayoutReader::findNodeByPath(poNode, "a/b/c");
    }
    fuzz::EndInput();
    return 0;
}
