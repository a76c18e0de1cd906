/*
 * Loads an effect file onto an item and switches it between playing and hidden, with the timeline
 * returned by Load being the one handed back to Show.
 */
#include "Classes/Items/OneShotEffect.h"

#include "Classes/Items/MyItem.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"

engine::Timeline* OneShotEffect::Load(MyItem* poItem, const std::string& szFile) {
    engine::Node* poNode = engine::LayoutReader::createNode(szFile);
    engine::Timeline* poTimeline = engine::LayoutReader::createTimeline(szFile);
    if (!poNode || !poTimeline)
        return nullptr;
    poItem->addChild(poNode);
    // Reaching the last frame ends the item, so no caller has to time the effect.
    poTimeline->setLastFrameCallFunc([poItem]() { poItem->ForceDone(); });
    poNode->runAction(poTimeline);
    return poTimeline;
}

void OneShotEffect::Show(MyItem* poItem, engine::Timeline* poTimeline, bool bInPlay) {
    if (bInPlay) {
        poItem->setVisible(true);
        if (poTimeline)
            poTimeline->gotoFrameAndPlay(0, false);
    } else {
        if (poTimeline)
            poTimeline->pause();
        poItem->setVisible(false);
    }
}
