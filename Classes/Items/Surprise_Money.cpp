/*
 * Pays out a key and a coin on the first touch, then ends itself. create builds the item through
 * Init and applies its state through UpdateAnim before handing it over. _bCollectable links
 * UpdateAnim, which sets it from bInPlay, with OnRoleHit, which clears it.
 */
#include "Classes/Items/Surprise_Money.h"

#include <new>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyGameDefine.h"
#include "engine/physics/PhysicsBody.h"

Surprise_Money* Surprise_Money::create() {
    Surprise_Money* poMoney = new (std::nothrow) Surprise_Money();
    if (!poMoney)
        return nullptr;
    if (!poMoney->Init()) {
        MyDebug::Log(LogType_Item, "Surprise_Money::create init fail");
        // Not yet autoreleased at this point, so the failed object has to be destroyed by hand.
        Destroy(poMoney);
        return nullptr;
    }
    poMoney->UpdateAnim();
    poMoney->autorelease();
    return poMoney;
}

bool Surprise_Money::Init() {
    if (!MyItem::Init() || !LoadFigure(CSB_KEY, _poFigure, _poTimeline))
        return false;
    engine::PhysicsBody* poBody = MakeBody(MONEY_BODY_SIZE, BodyKind_Surprise);
    if (!poBody)
        return false;
    setPhysicsBody(poBody);
    return true;
}

void Surprise_Money::UpdateAnim() {
    _bCollectable = bInPlay;
    if (bInPlay) {
        setVisible(true);
        // Restarts from frame 0, so a reused item doesn't resume where pause left it.
        _poTimeline->gotoFrameAndPlay(0, true);
    } else {
        _poTimeline->pause();
        setVisible(false);
    }
}

void Surprise_Money::OnRoleHit(Role*) {
    // Two roles touching in the same step pay once.
    if (!_bCollectable)
        return;
    _bCollectable = false;
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    ++poPlayer->_usKeys;
    poPlayer->AddCoin(1);
    MyAudioDataMgr::GetInstance()->Play(_SOUND_INDEX, false);
    ForceDone();
}
