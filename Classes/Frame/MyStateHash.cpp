/*
 * Reduces the state of a game to one 64-bit number so that runs can be compared. HashGameState
 * feeds the random state, game and scene state, player counters, scroll, team and shaft into one
 * MyHash64. The order of these calls is part of the result: moving, adding or dropping a value
 * makes new hashes incomparable with stored ones. Team and shaft are looked up by tag in the
 * running scene, and a zero stands in for either when it is not found.
 */
#include "Classes/Frame/MyStateHash.h"

#include <cstdlib>
#include <cstring>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MyHash64.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/World/Segment.h"
#include "Classes/World/SegmentControler.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// The first node of type T with the tag, depth first below poNode.
template <typename T>
T* FindByTag(engine::Node* poNode, int iTag) {
    if (!poNode)
        return nullptr;
    // Tag and type must both match. A node with the right tag but another type is passed over, and
    // its children are still searched.
    if (poNode->getTag() == iTag) {
        if (T* poFound = dynamic_cast<T*>(poNode))
            return poFound;
    }
    for (engine::Node* poChild : poNode->getChildren()) {
        if (T* poFound = FindByTag<T>(poChild, iTag))
            return poFound;
    }
    return nullptr;
}

void AddVec(MyHash64& roHash, const engine::Vec2& roValue) {
    roHash.AddFloat(roValue.x);
    roHash.AddFloat(roValue.y);
}

void AddPlayer(MyHash64& roHash) {
    const MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // The braced list needs one common type, hence the casts to int. The position of a value in
    // the list counts as much as the value itself.
    for (int iValue :
         {poPlayer->_iCoin, poPlayer->_iDiamond, poPlayer->_iBestRecord, poPlayer->_iLastSelRoleID,
          poPlayer->_iNowLevel, poPlayer->_iEnergy, static_cast<int>(poPlayer->_eThemeType),
          static_cast<int>(poPlayer->_ucRoleNumber), static_cast<int>(poPlayer->_usRescued),
          static_cast<int>(poPlayer->_usKeys), static_cast<int>(poPlayer->_usDeadCount),
          static_cast<int>(poPlayer->_usGhostFireballKills),
          static_cast<int>(poPlayer->_usDeviceKills), static_cast<int>(poPlayer->_usThornMineKills),
          static_cast<int>(poPlayer->_bNewPlayer), static_cast<int>(poPlayer->_bTreasure),
          static_cast<int>(poPlayer->_cDestiny)}) {
        roHash.AddI64(iValue);
    }
    roHash.AddFloat(poPlayer->_fRoleScale);
}

void AddTeam(MyHash64& roHash, const MyRoleControler* poControler) {
    if (!poControler) {
        roHash.AddU64(0);
        return;
    }
    roHash.AddFloat(poControler->_fVelocity);
    roHash.AddFloat(poControler->_fDrift);
    roHash.AddFloat(poControler->_fRunSpeed);
    const std::vector<Role*>& roTeam = poControler->GetTeam();
    // Stored plus one, so that an empty team gives 1 and cannot be taken for the 0 of a missing
    // controller.
    roHash.AddU64(roTeam.size() + 1);
    for (const Role* poRole : roTeam) {
        const RoleData* poData = poRole->GetRoleData();
        // A role without data counts as ID 0.
        roHash.AddU64(poData ? poData->usID : 0);
        // Hashes 1 for the leader and 0 for the others, so a change of leader shows even when
        // nobody moves.
        roHash.AddI64(poRole == poControler->GetLeader());
        AddVec(roHash, poRole->getPosition());
        // A role without a physics body adds no velocity at all, not a zero one.
        if (engine::PhysicsBody* poBody = poRole->getPhysicsBody())
            AddVec(roHash, poBody->getVelocity());
        roHash.AddI64(static_cast<int>(poRole->GetAction()));
        roHash.AddI64(poRole->GetMoveState());
        roHash.AddI64(poRole->GetFacing());
        roHash.AddI64(poRole->GetTeamPosition());
        roHash.AddI64(poRole->GetHistoryIndex());
        roHash.AddFloat(poRole->GetSpeedBonus());
    }
}

void AddQueue(MyHash64& roHash, const MyQueue<Segment*>& roQueue) {
    // The count covers null entries too. They are skipped below, yet a queue with an empty slot
    // still differs from a shorter one.
    roHash.AddU64(roQueue.GetCount());
    for (unsigned short i = 0; i < roQueue.GetCount(); ++i) {
        const Segment* poSegment = roQueue.GetData(i);
        if (!poSegment)
            continue;
        roHash.AddI64(poSegment->GetLevel());
        roHash.AddU64(poSegment->GetData() ? poSegment->GetData()->usID : 0);
        AddVec(roHash, poSegment->getPosition());
    }
}

void AddShaft(MyHash64& roHash, const SegmentControler* poShaft) {
    if (!poShaft) {
        roHash.AddU64(0);
        return;
    }
    // The next road level goes in ahead of the queues, so two shafts with equal segments but
    // different progress hash differently.
    roHash.AddI64(poShaft->GetNextRoadLevel());
    AddQueue(roHash, poShaft->GetWallQueue());
    AddQueue(roHash, poShaft->GetRoadQueue());
}

}  // namespace

std::uint64_t MyStateHash::GetRandomState() {
    // seed48 hands back the state it replaces; putting it straight back leaves the sequence
    // where it was.
    unsigned short ausProbe[3] = {0, 0, 0};
    unsigned short ausState[3];
    // seed48 returns a pointer to its own internal buffer, which the second call overwrites, so
    // the old state is copied out first. The probe's value does not matter, as it is replaced at
    // once. seed48 also resets the generator's multiplier and addend to their defaults, which
    // matters only to a program that changes them with lcong48.
    std::memcpy(ausState, seed48(ausProbe), sizeof(ausState));
    seed48(ausState);
    // The first element becomes the lowest 16 bits: {1, 2, 3} gives 0x0000000300020001, and the
    // top 16 bits stay zero.
    return static_cast<std::uint64_t>(ausState[0]) |
           (static_cast<std::uint64_t>(ausState[1]) << 16) |
           (static_cast<std::uint64_t>(ausState[2]) << 32);
}

std::uint64_t MyStateHash::HashGameState() {
    MyHash64 oHash;
    // Read before the managers below are touched: a first GetInstance constructs its manager, and
    // a draw made on the way would otherwise show in this value.
    oHash.AddU64(GetRandomState());
    oHash.AddI64(static_cast<int>(MyGameStateMgr::GetInstance()->_eGameState));
    oHash.AddI64(static_cast<int>(MySceneMgr::GetInstance()->_eSceneType));
    AddPlayer(oHash);
    const MySpeedMgr* poSpeed = MySpeedMgr::GetInstance();
    oHash.AddU64(poSpeed->_usSpeed);
    // Without a scroll layer nothing is mixed in for it.
    if (poSpeed->_poScrollLayer)
        AddVec(oHash, poSpeed->_poScrollLayer->getPosition());
    // With no director or no running scene this is null; both searches then return null, and team
    // and shaft each add a zero.
    engine::Node* poScene = engine::Director::hasInstance()
                                ? engine::Director::getInstance().getRunningScene()
                                : nullptr;
    AddTeam(oHash, FindByTag<MyRoleControler>(poScene, MyRoleControler::_TAG));
    AddShaft(oHash, FindByTag<SegmentControler>(poScene, SegmentControler::_TAG));
    return oHash.Get();
}
