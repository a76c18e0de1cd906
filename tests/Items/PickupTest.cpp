#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/OriginData.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Items/NinjaAnim.h"
#include "Classes/Items/Surprise_Money.h"
#include "Classes/Items/Surprise_Origin.h"
#include "Classes/Items/Surprise_Treasure.h"
#include "Classes/Team/BodyMask.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/Items/SurpriseFixture.h"

namespace {

class PickupTest : public SurpriseFixture {
  protected:
    // The rescue effects now in play, with where they stand on screen.
    static std::vector<engine::Vec2> PlayingRescues() {
        std::vector<engine::Vec2> vecWhere;
        for (NinjaAnim* poAnim : MyItemMgr::GetInstance()->GetNinjaAnimList()) {
            if (poAnim->IsInPlay())
                vecWhere.push_back(poAnim->convertToWorldSpace(engine::Vec2()));
        }
        return vecWhere;
    }
    static const OriginData* Partner(unsigned short usID) {
        return MyOriginDataMgr::GetInstance()->GetData(usID);
    }
    Surprise_Origin* PlacePartner(unsigned short usID, const engine::Vec2& oWorld) {
        Surprise_Origin* poPartner = Keep(Surprise_Origin::create(Partner(usID)));
        poPartner->setPosition(_poLayer->convertToNodeSpace(oWorld) + poPartner->getPosition());
        poPartner->Play(_poLayer);
        return poPartner;
    }
};

}  // namespace

// Both roles of a team standing together touch the key in the same physics step: it pays once.
TEST_F(PickupTest, AKeyTouchedByTwoRolesAtOnceCountsOnce) {
    AddFloor();
    StartRun();
    BuildTeam(2);
    Role* poLeader = TeamAt(0);
    Role* poFollower = TeamAt(1);
    ASSERT_FLOAT_EQ(poLeader->getPositionX(), poFollower->getPositionX());
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    int iCoin = poPlayer->_iCoin;
    unsigned short usKeys = poPlayer->_usKeys;
    auto* poKey = static_cast<Surprise_Money*>(
        MyItemMgr::GetInstance()->LinkMoneyItem(poLeader->convertToWorldSpace(engine::Vec2())));
    ASSERT_NE(poKey, nullptr);
    EXPECT_TRUE(poKey->IsCollectable());
    EXPECT_EQ(poKey->getPhysicsBody()->getCategoryBitmask(), 0x080u);
    ClearSounds();
    Step(2);
    EXPECT_EQ(poPlayer->_iCoin, iCoin + 1);
    EXPECT_EQ(poPlayer->_usKeys, usKeys + 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Fx_Coin_Thriller.ogg"});
    EXPECT_FALSE(poKey->IsInPlay());
    EXPECT_FALSE(poKey->IsCollectable());

    // A key played again pays again.
    MyItem* poAgain =
        MyItemMgr::GetInstance()->LinkMoneyItem(poLeader->convertToWorldSpace(engine::Vec2()));
    EXPECT_EQ(poAgain, poKey);
    poKey->OnRoleHit(poFollower);
    poKey->OnRoleHit(poLeader);
    EXPECT_EQ(poPlayer->_iCoin, iCoin + 2);
}

// Only the leader rescues a partner: a follower or a free role passing through does nothing.
TEST_F(PickupTest, TheLeaderRescuesAPartnerAndAFollowerDoesNot) {
    AddFloor();
    StartRun();
    BuildTeam(2);
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    poPlayer->SetEnergy(0);
    Surprise_Origin* poPartner = PlacePartner(101, engine::Vec2(200, 500));
    EXPECT_EQ(poPlayer->_iEnergy, Partner(101)->ucEnergy);
    EXPECT_EQ(poPartner->getPhysicsBody()->getCategoryBitmask(), 0x040u);
    EXPECT_EQ(poPartner->getPhysicsBody()->getContactTestBitmask(), 0x002u);
    EXPECT_FLOAT_EQ(poPartner->getScale(), 0.7f);

    poPartner->OnRoleHit(TeamAt(1));
    Role* poFree = Role::create(_poControler, &_poControler->_oFollowControler, 2);
    _poControler->addChild(poFree);
    poFree->SetTeamPosition(Role::_TEAM_POSITION_FREE);
    poPartner->OnRoleHit(poFree);
    EXPECT_TRUE(poPartner->IsCollectable());
    EXPECT_EQ(TeamSize(), 2u);

    unsigned short usRescued = poPlayer->_usRescued;
    poPartner->OnRoleHit(TeamAt(0));
    poPartner->OnRoleHit(TeamAt(0));
    EXPECT_FALSE(poPartner->IsInPlay());
    ASSERT_EQ(TeamSize(), 3u);
    // The new role stands for the partner's kind and counts as rescued during a run.
    EXPECT_TRUE(TeamAt(2)->GetRoleData()->usOrigin & Partner(101)->usOrigin);
    EXPECT_EQ(poPlayer->_usRescued, usRescued + 1);
    std::vector<engine::Vec2> vecRescues = PlayingRescues();
    ASSERT_EQ(vecRescues.size(), 1u);
    EXPECT_FLOAT_EQ(vecRescues[0].x, 200.0f);
    EXPECT_TRUE(Played("Fx_Ninja"));
}

// The treasure brings one of the theme's two treasure roles into the team, and the player owns
// it from now on; the rescue effect shows where it stood.
TEST_F(PickupTest, TheTreasureAddsARoleToTheTeamAndToThePlayersCollection) {
    AddFloor();
    StartRun();
    BuildTeam(2);
    const ThemeData* poTheme = MyThemeDataMgr::GetInstance()->GetCurrentData();
    auto* poTreasure = static_cast<Surprise_Treasure*>(
        MyItemMgr::GetInstance()->LinkTreasureItem(engine::Vec2(400, 500)));
    ASSERT_NE(poTreasure, nullptr);
    EXPECT_EQ(poTreasure->GetOriginData()->usID, poTheme->usTreasureOriginID);
    EXPECT_EQ(poTreasure->getTag(), 15);
    EXPECT_FLOAT_EQ(poTreasure->getScale(), 1.0f);
    MyRoleAchDataMgr* poOwned = MyRoleAchDataMgr::GetInstance();
    ASSERT_FALSE(poOwned->IsOwnRole(poTheme->usTreasureRoleID1));
    ASSERT_FALSE(poOwned->IsOwnRole(poTheme->usTreasureRoleID2));

    poTreasure->OnRoleHit(TeamAt(1));
    EXPECT_EQ(TeamSize(), 2u);
    poTreasure->OnRoleHit(TeamAt(0));
    ASSERT_EQ(TeamSize(), 3u);
    unsigned short usRole = TeamAt(2)->GetRoleData()->usID;
    EXPECT_TRUE(usRole == poTheme->usTreasureRoleID1 || usRole == poTheme->usTreasureRoleID2);
    EXPECT_TRUE(poOwned->IsOwnRole(usRole));
    EXPECT_TRUE(poOwned->IsNewOwnRole(usRole));
    EXPECT_FALSE(poTreasure->IsInPlay());
    EXPECT_EQ(PlayingRescues().size(), 1u);
}

// A partner placed, ended with its segment and placed again stands half its height above its
// new anchor, not above the old place.
TEST_F(PickupTest, APartnerPlacedAgainStandsAboveItsNewAnchor) {
    ChangeState(GameState_Wait);
    MyOriginDataMgr::GetInstance()->InitRandomList(ThemeType_Thriller, 1);
    MyItemMgr* poItems = MyItemMgr::GetInstance();
    MyItem* poFirst = poItems->LinkOriginItem(engine::Vec2(200, 500));
    ASSERT_NE(poFirst, nullptr);
    float fHalf = Partner(101)->oSize.height / 2;
    EXPECT_EQ(poFirst->getPosition(), _poLayer->convertToNodeSpace(engine::Vec2(200, 500 + fHalf)));
    poFirst->Done();
    MyItem* poSecond = poItems->LinkOriginItem(engine::Vec2(420, 300));
    EXPECT_EQ(poSecond, poFirst);
    EXPECT_EQ(poSecond->getPosition(),
              _poLayer->convertToNodeSpace(engine::Vec2(420, 300 + fHalf)));
}
