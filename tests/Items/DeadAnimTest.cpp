/*
 * Checks how MyItemMgr hands out the effects for deaths and rescues. Linking an effect takes one
 * from the list of its kind if it isn't playing, or else builds another, then places it and plays
 * it from frame 0. When its timeline ends the effect hides but stays in the list for the next
 * call. Time moves only through the fixture's Step, and a failed build gives null and adds nothing
 * to the list.
 */
#include "Classes/Items/DeadAnim.h"

#include <gtest/gtest.h>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Items/NinjaAnim.h"
#include "tests/World/ShaftFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class DeadAnimTest : public ShaftFixture {
  protected:
    void SetUp() override {
        ShaftFixture::SetUp();
        BuildWorld(ThemeType_1, false);
        _poItems = MyItemMgr::GetInstance();
    }
    MyItemMgr* _poItems = nullptr;
};

TEST_F(DeadAnimTest, EachKindBuildsItsOwnEffect) {
    struct Case {
        DeadAnimType eType;
        int iTag;
    };
    // Each kind has its own tag, from 3001 for fire to 3004 for the web, and its own list, so one
    // link leaves exactly one entry in each.
    for (Case oCase : {Case{DeadAnimType_Fire, 3001}, Case{DeadAnimType_Electric, 3002},
                       Case{DeadAnimType_Cream, 3003}, Case{DeadAnimType_Web, 3004}}) {
        DeadAnim* poAnim = _poItems->LinkDeadAnim(oCase.eType, engine::Vec2(10.0f, 20.0f));
        ASSERT_NE(poAnim, nullptr) << oCase.eType;
        EXPECT_EQ(poAnim->getTag(), oCase.iTag);
        EXPECT_EQ(poAnim->getLocalZOrder(), 20004);
        EXPECT_EQ(_poItems->GetDeadAnimList(oCase.eType).size(), 1u);
    }
    LogCapture oLog;
    // This kind has no effect of its own here: create gives null and logs its number, 4.
    EXPECT_EQ(DeadAnim::create(DeadAnimType_GoHeaven), nullptr);
    EXPECT_TRUE(oLog.contains("DeadAnim::create unsupport type 4"));
}

TEST_F(DeadAnimTest, TwoDeathsInOneStepShowTwoEffectsThatBothReturnAtTheirEnd) {
    ChangeState(GameState_Start);
    DeadAnim* poFirst = _poItems->LinkDeadAnim(DeadAnimType_Fire, engine::Vec2(100.0f, 0.0f));
    DeadAnim* poSecond = _poItems->LinkDeadAnim(DeadAnimType_Fire, engine::Vec2(200.0f, 0.0f));
    ASSERT_NE(poFirst, nullptr);
    ASSERT_NE(poSecond, nullptr);
    // The first effect is still playing, so the second death can't take it and gets another.
    EXPECT_NE(poFirst, poSecond);
    EXPECT_TRUE(poFirst->isVisible());
    // The fixture's effect runs from frame 0 to 30 at 60 frames per second.
    Step(29);
    EXPECT_TRUE(poFirst->IsInPlay());
    EXPECT_TRUE(poSecond->IsInPlay());
    // The 30th step reaches the last frame. Both began in the same step, so both end in it.
    Step(1);
    EXPECT_FALSE(poFirst->IsInPlay());
    EXPECT_FALSE(poSecond->IsInPlay());
    EXPECT_FALSE(poFirst->isVisible());
    // Back in the pool: the next death takes the first one again and plays it from frame 0.
    EXPECT_EQ(_poItems->LinkDeadAnim(DeadAnimType_Fire, engine::Vec2()), poFirst);
    EXPECT_EQ(poFirst->GetTimeline()->getCurrentFrame(), 0);
    // Reuse adds no entry: three links, two effects.
    EXPECT_EQ(_poItems->GetDeadAnimList(DeadAnimType_Fire).size(), 2u);
}

TEST_F(DeadAnimTest, DeathEffectsTakeTheRunsRoleScaleAndTheRescueEffectKeepsItsSize) {
    for (float fScale : {1.0f, 0.6f}) {
        // The scale is changed before each link, because an effect takes the value that holds when
        // it is linked.
        MyPlayerDataMgr::GetInstance()->_fRoleScale = fScale;
        DeadAnim* poDeath = _poItems->LinkDeadAnim(DeadAnimType_Cream, engine::Vec2());
        ASSERT_NE(poDeath, nullptr);
        EXPECT_FLOAT_EQ(poDeath->getScale(), fScale);
        poDeath->Done();
    }
    NinjaAnim* poRescue = _poItems->LinkNinjaAnim(engine::Vec2());
    ASSERT_NE(poRescue, nullptr);
    EXPECT_EQ(poRescue->getTag(), 3005);
    // The role scale is still 0.6 from the loop above, so 1.0 shows that the rescue effect ignores
    // it.
    EXPECT_FLOAT_EQ(poRescue->getScale(), 1.0f);
    ChangeState(GameState_Start);
    Step(30);
    EXPECT_FALSE(poRescue->IsInPlay());
}

TEST_F(DeadAnimTest, AnEffectWhoseFileIsMissingIsNotBuilt) {
    // A broken file stands in front of the fixture's.
    WriteOverride("burn_1.csb", "{ not a layout");
    WriteOverride("FX_Partner_01.csb", "");
    // The effects prepared at the run's start go, so that both are built on demand.
    _poItems->ClearDeadAnim();
    // An effect left in a list would be handed out again without its file being read, and the
    // broken files would go unnoticed.
    _poItems->ClearNinjaAnim();
    LogCapture oLog;
    EXPECT_EQ(_poItems->LinkDeadAnim(DeadAnimType_Fire, engine::Vec2()), nullptr);
    EXPECT_TRUE(oLog.contains("DeadAnim::create init fail type 1"));
    // The failed effect must not enter the list, where a later link would come across it.
    EXPECT_TRUE(_poItems->GetDeadAnimList(DeadAnimType_Fire).empty());
    EXPECT_EQ(_poItems->LinkNinjaAnim(engine::Vec2()), nullptr);
    EXPECT_TRUE(oLog.contains("NinjaAnim::create init fail"));
}

}  // namespace
