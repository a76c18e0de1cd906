#include "Classes/Items/NinjaAnim.h"

#include <new>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Items/MyItemZOrder.h"
#include "engine/layout/LayoutReader.h"

NinjaAnim::NinjaAnim() {
    setTag(_TAG);
    setLocalZOrder(ITEM_Z_ORDER);
}

NinjaAnim* NinjaAnim::create() {
    NinjaAnim* poAnim = new (std::nothrow) NinjaAnim();
    if (!poAnim)
        return nullptr;
    if (!poAnim->Init()) {
        MyDebug::Log(LogType_Item, "NinjaAnim::create init fail");
        Destroy(poAnim);
        return nullptr;
    }
    poAnim->UpdateAnim();
    poAnim->autorelease();
    return poAnim;
}

bool NinjaAnim::Init() {
    if (!MyItem::Init())
        return false;
    engine::Node* poNode = engine::LayoutReader::createNode(CSB_PARTNER_RESCUE);
    engine::Timeline* poTimeline = engine::LayoutReader::createTimeline(CSB_PARTNER_RESCUE);
    if (!poNode || !poTimeline)
        return false;
    addChild(poNode);
    _poTimeline = engine::RefPtr<engine::Timeline>(poTimeline);
    poTimeline->setLastFrameCallFunc([this]() { ForceDone(); });
    poNode->runAction(poTimeline);
    return true;
}

void NinjaAnim::UpdateAnim() {
    if (bInPlay) {
        MyAudioDataMgr::GetInstance()->Play(_SOUND_INDEX, false);
        setVisible(true);
        if (_poTimeline)
            _poTimeline->gotoFrameAndPlay(0, false);
    } else {
        if (_poTimeline)
            _poTimeline->pause();
        setVisible(false);
    }
}
