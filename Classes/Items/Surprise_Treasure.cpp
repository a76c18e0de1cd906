/*
 * Gives the leader a role drawn from the theme table and records it as owned. Arming, hiding and
 * collecting are inherited from Surprise_Origin; this code adds its own create, an unscaled Init
 * and the reward in OnRoleHit.
 */
#include "Classes/Items/Surprise_Treasure.h"

#include <new>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/OriginData.h"
#include "Classes/Data/ShowNewRoleData.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Team/Role.h"

Surprise_Treasure* Surprise_Treasure::create(const OriginData* poData) {
    if (!poData)
        return nullptr;
    Surprise_Treasure* poTreasure = new (std::nothrow) Surprise_Treasure();
    if (!poTreasure)
        return nullptr;
    // InitPickup reads the row, so it has to be set before Init.
    poTreasure->_poOriginData = poData;
    poTreasure->setLocalZOrder(ITEM_Z_ORDER + poData->ucImageShift);
    if (!poTreasure->Init()) {
        MyDebug::Log(LogType_Item, "Surprise_Treasure::create init fail");
        Destroy(poTreasure);
        return nullptr;
    }
    poTreasure->UpdateAnim();
    poTreasure->autorelease();
    return poTreasure;
}

bool Surprise_Treasure::Init() {
    return InitPickup(1.0f);
}

void Surprise_Treasure::OnRoleHit(Role* poRole) {
    // Collect clears the flag, so the draw happens at most once per placement.
    if (!Collect(poRole))
        return;
    unsigned short usRoleID =
        MyThemeDataMgr::GetInstance()->GetTreasureRole(MyPlayerDataMgr::GetInstance()->_cDestiny);
    // A player record with an unknown destiny draws no role (logged by the theme table): the
    // treasure still opens, but nobody joins and nothing is owned.
    if (usRoleID != 0) {
        poRole->OnHitTreasure(usRoleID);
        MyRoleAchDataMgr::GetInstance()->AddOwnRole(usRoleID, NewRole_Treasure);
    }
    // Taken before ForceDone, because UpdatePickup moves an ended pickup back to its idle offset.
    MyItemMgr::GetInstance()->LinkNinjaAnim(convertToWorldSpace(engine::Vec2()));
    ForceDone();
}
