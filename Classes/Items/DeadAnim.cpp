/*
 * Creates and plays the death effect for one of four kinds. create picks the subclass, whose Init
 * loads its layout through InitWithFile, then starts the effect with UpdateAnim and puts it in the
 * autorelease pool. A caller must add it to a parent or retain it to keep it beyond that.
 */
#include "Classes/Items/DeadAnim.h"

#include <new>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Items/DeadAnim_Cream.h"
#include "Classes/Items/DeadAnim_Electric.h"
#include "Classes/Items/DeadAnim_Fire.h"
#include "Classes/Items/DeadAnim_Web.h"
#include "Classes/Items/MyItemZOrder.h"
#include "Classes/Items/OneShotEffect.h"

DeadAnim::DeadAnim() {
    setLocalZOrder(ITEM_Z_ORDER);
}

DeadAnim* DeadAnim::create(DeadAnimType eType) {
    DeadAnim* poAnim = nullptr;
    switch (eType) {
        case DeadAnimType_Fire:
            poAnim = new (std::nothrow) DeadAnim_Fire();
            break;
        case DeadAnimType_Electric:
            poAnim = new (std::nothrow) DeadAnim_Electric();
            break;
        case DeadAnimType_Cream:
            poAnim = new (std::nothrow) DeadAnim_Cream();
            break;
        case DeadAnimType_Web:
            poAnim = new (std::nothrow) DeadAnim_Web();
            break;
        default:
            MyDebug::Log(LogType_Item, "DeadAnim::create unsupport type %d", eType);
            return nullptr;
    }
    if (!poAnim)
        return nullptr;
    if (!poAnim->Init()) {
        MyDebug::Log(LogType_Item, "DeadAnim::create init fail type %d", eType);
        // The object is not in the autorelease pool yet, so it has to be disposed of directly.
        Destroy(poAnim);
        return nullptr;
    }
    // Has to follow Init, which sets the timeline that this call plays.
    poAnim->UpdateAnim();
    poAnim->autorelease();
    return poAnim;
}

bool DeadAnim::InitWithFile(const std::string& szFile) {
    if (!MyItem::Init())
        return false;
    engine::Timeline* poTimeline = OneShotEffect::Load(this, szFile);
    if (!poTimeline)
        return false;
    // The RefPtr holds its own reference, so the timeline stays valid for later UpdateAnim calls.
    _poTimeline = engine::RefPtr<engine::Timeline>(poTimeline);
    return true;
}

void DeadAnim::UpdateAnim() {
    // An ended effect is about to be hidden and keeps its last scale.
    if (bInPlay)
        setScale(MyPlayerDataMgr::GetInstance()->_fRoleScale);
    OneShotEffect::Show(this, _poTimeline.get(), bInPlay);
}
