#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Items/Surprise.h"
#include "tests/World/ShaftFixture.h"

namespace {

// The shaft of the real content with the real traps and pickups on its markers, driven at a
// high scroll speed: every kind shows up in every theme, fireballs hang on the work-frame root,
// and the pools stay those of the rows placed.
class SurpriseDriveTest : public ShaftFixture {
  protected:
    void SetUp() override {
        ShaftFixture::SetUp();
        srand48(99);
        Surprise::RegistFactories();
        UseResourceRoot(CRYPTRAIL_RESOURCE_DIR);
    }
    void TearDown() override {
        ShaftFixture::TearDown();
        MyItemMgr::_pfnCreateTrap = nullptr;
        MyItemMgr::_pfnCreateOrigin = nullptr;
        MyItemMgr::_pfnCreateTreasure = nullptr;
        MyItemMgr::_pfnCreateMoney = nullptr;
    }
    static std::size_t PooledTraps() {
        std::size_t uCount = 0;
        for (const auto& roEntry : MyItemMgr::GetInstance()->GetTrapMap())
            uCount += roEntry.second.size();
        return uCount;
    }
};

}  // namespace

TEST_F(SurpriseDriveTest, EveryKindIsPlacedInEveryThemeAndEndsWithItsSegment) {
    // Long enough to pass the treasure's level (150) in every theme.
    const int STEPS_PER_THEME = 6 * 60 * 60;
    const std::set<int> ALL_TRAPS = {16, 17, 18, 19, 20, 21, 22, 23};
    BuildWorld(ThemeType_1);
    MyItemMgr* poItems = MyItemMgr::GetInstance();
    for (int eTheme : {ThemeType_1, ThemeType_2, ThemeType_3, ThemeType_4}) {
        SCOPED_TRACE("theme " + std::to_string(eTheme));
        ChangeState(GameState_Wait);
        ChangeTheme(eTheme);
        MyOriginDataMgr::GetInstance()->InitRandomList(static_cast<ThemeType>(eTheme), 0xFFFF);
        MyPlayerDataMgr::GetInstance()->_bTreasure = true;
        ChangeState(GameState_Start);
        MySpeedMgr::GetInstance()->_usSpeed = 300;
        std::set<int> setSeen;
        int iMoney = 0;
        int iPartners = 0;
        bool bTreasure = false;
        std::size_t uWarmTraps = 0;
        for (int iStep = 0; iStep < STEPS_PER_THEME; ++iStep) {
            Step();
            if (iStep == STEPS_PER_THEME * 3 / 4)
                uWarmTraps = PooledTraps();
            for (const auto& roEntry : poItems->GetTrapMap()) {
                for (MyItem* poTrap : roEntry.second) {
                    if (!poTrap->IsInPlay())
                        continue;
                    setSeen.insert(poTrap->getTag());
                    // A trap in play belongs to the segment that placed it, and only
                    // fireballs hang outside the scroll layer.
                    ASSERT_NE(poTrap->GetOwnerItem(), nullptr);
                    ASSERT_EQ(poTrap->getParent(), poTrap->getTag() == 23
                                                       ? MyScreenMgr::GetInstance()->_poRoot
                                                       : MySpeedMgr::GetInstance()->_poScrollLayer);
                }
            }
            if (iStep % 60 == 0) {
                for (MyItem* poKey : poItems->GetMoneyList())
                    iMoney += poKey->IsInPlay();
                for (const auto& roEntry : poItems->GetOriginMap()) {
                    for (MyItem* poPartner : roEntry.second)
                        iPartners += poPartner->IsInPlay();
                }
                bTreasure = bTreasure ||
                            (poItems->GetTreasureItem() && poItems->GetTreasureItem()->IsInPlay());
            }
        }
        EXPECT_EQ(setSeen, ALL_TRAPS);
        EXPECT_GT(iMoney, 0);
        EXPECT_GT(iPartners, 0);
        EXPECT_TRUE(bTreasure);
        // Every trap comes back to its pool: once warm, the pools barely grow.
        EXPECT_LE(PooledTraps(), uWarmTraps + uWarmTraps / 10);
        ChangeState(GameState_End);
        ChangeState(GameState_EndPause);
        // The result walk pauses everything placed, fireballs included.
        for (const auto& roEntry : poItems->GetTrapMap()) {
            for (MyItem* poTrap : roEntry.second) {
                if (poTrap->IsInPlay()) {
                    EXPECT_TRUE(poTrap->isPaused()) << "trap row " << roEntry.first;
                }
            }
        }
    }
}
