/*
 * Builds the pooled rescue effect from its layout file and, whenever its play state changes,
 * starts it with a sound or hides it.
 */
#include "Classes/Items/NinjaAnim.h"

#include <new>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Items/MyItemZOrder.h"
#include "Classes/Items/OneShotEffect.h"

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
        // Deleted outright, as no deferred release is pending yet.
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
    engine::Timeline* poTimeline = OneShotEffect::Load(this, CSB_PARTNER_RESCUE);
    if (!poTimeline)
        return false;
    _poTimeline = engine::RefPtr<engine::Timeline>(poTimeline);
    return true;
}

void NinjaAnim::UpdateAnim() {
    // Play and Done change bInPlay before calling this, so creation and ending stay silent.
    if (bInPlay)
        MyAudioDataMgr::GetInstance()->Play(_SOUND_INDEX, false);
    OneShotEffect::Show(this, _poTimeline.get(), bInPlay);
}
