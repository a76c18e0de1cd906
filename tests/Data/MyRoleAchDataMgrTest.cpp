/*
 * Checks how the achievement manager keeps owned roles and achievement progress, from a first
 * start through grants, saves, restarts and a cloud merge. Tests obtain the singleton through
 * Start, change it with calls such as AddOwnRole or UpdateAchievement, then read it back through
 * getters, events, log lines or the bytes of Roach.bin. Progress exists twice: in the live rows
 * behind GetData and in the saved array behind GetAchievement, which SaveData brings into line.
 * Restart drops the instance and loads from disk, which separates what was stored from what was
 * merely held in memory.
 */
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/Data/CrashAtStep.h"
#include "tests/Data/ProgressFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class MyRoleAchDataMgrTest : public ProgressFixture {
  protected:
    // GetInstance hands back the living singleton if there is one, so this is a real start only
    // while no manager exists.
    MyRoleAchDataMgr* Start() { return MyRoleAchDataMgr::GetInstance(); }
    // Pointers obtained before this call belong to the released manager, so tests assign the
    // result back to poAch before using it again.
    MyRoleAchDataMgr* Restart() {
        ReleaseManagers();
        return MyRoleAchDataMgr::GetInstance();
    }
    std::vector<std::string> _vecRoleList = {"eRoleListUpdate"};
};

TEST_F(MyRoleAchDataMgrTest, AFirstStartOwnsRolesOneAndTwoAndWritesTheFile) {
    // Listening begins before the manager exists because its start already sends the first role
    // list.
    Listen(_vecRoleList);
    MyRoleAchDataMgr* poAch = Start();
    ASSERT_EQ(_vecEvents.size(), 1u);
    // Compares addresses: the event hands out the manager's own role array, not a copy.
    EXPECT_EQ(_vecPayloads[0], poAch->_aRoleSave);
    // 200 bytes of role records and 400 bytes of progress leave 28 of the 628 bytes for the rest
    // of the file format.
    EXPECT_EQ(ReadSave("Roach.bin").size(), 628u);
    EXPECT_EQ(poAch->RetriveLocalRoleCount(), 2);
    EXPECT_TRUE(poAch->IsOwnRole(1));
    EXPECT_TRUE(poAch->IsOwnRole(2));
    EXPECT_FALSE(poAch->IsOwnRole(3));
    // The two starting roles are owned without being flagged as new, so nothing waits to be shown
    // to the player.
    EXPECT_FALSE(poAch->HaveNewOwnRole());
    EXPECT_FALSE(poAch->HaveNewAchievement());
    for (int i = 0; i < ACH_INDEX_COUNT; ++i)
        ASSERT_EQ(poAch->GetAchievement(i), 0);
}

TEST_F(MyRoleAchDataMgrTest, TheRoleTableLearnsOwnershipAtStartAndOnEveryGrant) {
    // The role table is created first so that it is there to hear the list sent while the
    // achievement manager starts.
    MyRoleDataMgr* poRoles = MyRoleDataMgr::GetInstance();
    MyRoleAchDataMgr* poAch = Start();
    EXPECT_TRUE(poRoles->GetData(1)->bOwn);
    EXPECT_TRUE(poRoles->GetData(2)->bOwn);
    EXPECT_FALSE(poRoles->GetData(3)->bOwn);
    poAch->AddOwnRole(3, NewRole_Treasure);
    EXPECT_TRUE(poRoles->GetData(3)->bOwn);
}

// Four grants give three events because the second grant of 12 changes nothing. The queue then
// holds two entries: the summoned role 3 is flagged as new but not queued, and 12 keeps the type
// of its first grant.
TEST_F(MyRoleAchDataMgrTest, GrantingARoleQueuesSavesAndAnnouncesItOnce) {
    MyRoleAchDataMgr* poAch = Start();
    Listen(_vecRoleList);
    poAch->AddOwnRole(12, NewRole_Treasure);
    poAch->AddOwnRole(3, NewRole_Summon);
    poAch->AddOwnRole(14, NewRole_Unlock);
    poAch->AddOwnRole(12, NewRole_Achievement);
    EXPECT_EQ(_vecEvents.size(), 3u);
    EXPECT_TRUE(poAch->IsNewOwnRole(3));
    EXPECT_TRUE(poAch->HaveNewOwnRole());

    std::vector<ShowNewRoleData> vecNew;
    ASSERT_TRUE(poAch->GetNewOwnRole(vecNew));
    ASSERT_EQ(vecNew.size(), 2u);
    EXPECT_EQ(vecNew[0].iRoleID, 12);
    EXPECT_EQ(vecNew[0].eType, NewRole_Treasure);
    EXPECT_EQ(vecNew[1].iRoleID, 14);
    EXPECT_EQ(vecNew[1].eType, NewRole_Unlock);
    // Reading the queue empties it. A call that finds nothing returns false and leaves the
    // caller's vector as it was, still with two entries.
    EXPECT_FALSE(poAch->GetNewOwnRole(vecNew));
    EXPECT_EQ(vecNew.size(), 2u);

    // The grant was saved at once; the pending list lives only in memory.
    poAch = Restart();
    EXPECT_TRUE(poAch->IsOwnRole(12));
    // The new flag is part of the saved role record, so it outlives the restart that lost the
    // queue.
    EXPECT_TRUE(poAch->IsNewOwnRole(12));
    EXPECT_TRUE(poAch->IsOwnRole(3));
    EXPECT_FALSE(poAch->GetNewOwnRole(vecNew));

    // The result tells whether the flag changed: true for the first clearing, false for the
    // repeat.
    EXPECT_TRUE(poAch->SetNewOwnRole(12, false));
    EXPECT_FALSE(poAch->SetNewOwnRole(12, false));
    poAch->SaveData();
    poAch = Restart();
    EXPECT_FALSE(poAch->IsNewOwnRole(12));
}

TEST_F(MyRoleAchDataMgrTest, IdentifiersOutOfRangeAreRefusedWithTheirMessage) {
    MyRoleAchDataMgr* poAch = Start();
    LogCapture oLog;
    // Subscribed after Start, so the list sent while starting does not count and the refused
    // grants must leave the event list empty.
    Listen(_vecRoleList);
    EXPECT_FALSE(poAch->IsOwnRole(100));
    EXPECT_FALSE(poAch->IsNewOwnRole(-1));
    EXPECT_FALSE(poAch->SetNewOwnRole(100, true));
    EXPECT_EQ(poAch->GetAchievement(100), 0);
    // Grants accept roles 1 to 99. Slot 0 exists in the array but names no role, so it is refused
    // just like 100.
    poAch->AddOwnRole(0, NewRole_Unlock);
    poAch->AddOwnRole(100, NewRole_Unlock);
    for (const char* szLine : {"[Error] Get own role error!Out of array Index = 100",
                               "[Error] Get is new own role error!Out of array Index = -1",
                               "[Error] Set new own role error!Out of array Index = 100",
                               "[Error] Get Achievement error!Out of array Index = 100",
                               "[Error] Add own role error!Out of array Index = 0",
                               "[Error] Add own role error!Out of array Index = 100"}) {
        EXPECT_TRUE(oLog.contains(szLine)) << szLine;
    }
    EXPECT_TRUE(_vecEvents.empty());
    EXPECT_FALSE(poAch->GetNewAchDetail(100));
    poAch->SetNewAchDetail(-3, true);
    // There are four tabs, 0 to 3, so 4 is the first invalid one; the write is dropped and no flag
    // appears.
    poAch->SetNewAchievement(4, true);
    EXPECT_FALSE(poAch->HaveNewAchievement());
}

TEST_F(MyRoleAchDataMgrTest, SumRowsCompleteAtTheirTargetAndGrantTheirRole) {
    MyRoleAchDataMgr* poAch = Start();
    AchievementData* poSum = poAch->GetData(0);
    ASSERT_NE(poSum, nullptr);
    // Row 0 has a target of 100. Starting at 95, an update of 10 would give 105 and must stop at
    // 100, which completes the row and grants its reward, role 10.
    poSum->iProgress = 95;
    poAch->UpdateAchievement(AchType_RescueA, 10);
    EXPECT_EQ(poSum->iProgress, 100);
    EXPECT_TRUE(poAch->IsOwnRole(10));
    // Two kinds of flag are raised on completion: GetNewAchievement is indexed by tab,
    // GetNewAchDetail by row. Row 7 shares the tab but is at 10 of 1000, so its own flag stays
    // down.
    EXPECT_TRUE(poAch->GetNewAchievement(0));
    EXPECT_TRUE(poAch->GetNewAchDetail(0));
    EXPECT_FALSE(poAch->GetNewAchDetail(7));
    EXPECT_TRUE(poAch->HaveNewAchievement());
    // The other rescue rows of the type moved too.
    EXPECT_EQ(poAch->GetData(1)->iProgress, 10);
    EXPECT_EQ(poAch->GetData(7)->iProgress, 10);

    // The tab flag is cleared to prove that a further update of the finished row does not complete
    // it a second time. The queue below confirms it with a single entry for role 10.
    poAch->SetNewAchievement(0, false);
    poAch->UpdateAchievement(AchType_RescueA, 10);
    EXPECT_EQ(poSum->iProgress, 100);
    EXPECT_FALSE(poAch->GetNewAchievement(0));
    std::vector<ShowNewRoleData> vecNew;
    ASSERT_TRUE(poAch->GetNewOwnRole(vecNew));
    ASSERT_EQ(vecNew.size(), 1u);
    EXPECT_EQ(vecNew[0].iRoleID, 10);
    EXPECT_EQ(vecNew[0].eType, NewRole_Achievement);

    // A huge number caps at the target instead of overflowing.
    poAch->GetData(7)->iProgress = 999;
    poAch->UpdateAchievement(AchType_RescueA, 2147483647);
    EXPECT_EQ(poAch->GetData(7)->iProgress, 1000);
}

// A maximum row takes the new number only when it is larger: 30 stays at 20 and rises at 40. The
// type must match as well, so 100 for AchType_FloorB leaves this AchType_FloorA row alone.
TEST_F(MyRoleAchDataMgrTest, MaxRowsKeepTheLargestAndOtherConditionsNeverMove) {
    MyRoleAchDataMgr* poAch = Start();
    AchievementData* poFloor = poAch->GetData(2);
    poFloor->iProgress = 30;
    poAch->UpdateAchievement(AchType_FloorA, 20);
    EXPECT_EQ(poFloor->iProgress, 30);
    poAch->UpdateAchievement(AchType_FloorA, 40);
    EXPECT_EQ(poFloor->iProgress, 40);
    poAch->UpdateAchievement(AchType_FloorB, 100);
    EXPECT_EQ(poFloor->iProgress, 40);

    // Row 4 has a condition that is neither sum nor maximum, so updates of its type pass it by and
    // no reward follows.
    poAch->UpdateAchievement(AchType_Play, 5);
    EXPECT_EQ(poAch->GetData(4)->iProgress, 0);
    EXPECT_FALSE(poAch->IsOwnRole(13));
}

// Row 3 has a target of 1 and a reward of 0. Completion still raises the flag of tab 2, while the
// grant of role 0 is refused with a log line and the count stays at the two starting roles.
TEST_F(MyRoleAchDataMgrTest, ARewardOfZeroCompletesAndOnlyLogs) {
    MyRoleAchDataMgr* poAch = Start();
    LogCapture oLog;
    poAch->UpdateAchievement(AchType_Share, 1);
    EXPECT_EQ(poAch->GetData(3)->iProgress, 1);
    EXPECT_TRUE(poAch->GetNewAchievement(2));
    EXPECT_TRUE(oLog.contains("[Error] Add own role error!Out of array Index = 0"));
    EXPECT_EQ(poAch->RetriveLocalRoleCount(), 2);
}

TEST_F(MyRoleAchDataMgrTest, ProgressIsSavedOnlyWhenChangedAndRestored) {
    MyRoleAchDataMgr* poAch = Start();
    // With the file deleted, a save that finds nothing changed is visible as a file that does not
    // come back.
    std::remove(SavePath("Roach.bin").c_str());
    poAch->SaveData();
    EXPECT_TRUE(ReadSave("Roach.bin").empty());

    poAch->UpdateAchievement(AchType_FloorA, 64);
    poAch->UpdateAchievement(AchType_RescueB, 3);
    // GetAchievement reads the saved array, which still holds 0 although the live row is already
    // at 64. SaveData copies the live progress over before writing.
    EXPECT_EQ(poAch->GetAchievement(2), 0);
    poAch->SaveData();
    EXPECT_EQ(poAch->GetAchievement(2), 64);
    EXPECT_EQ(ReadSave("Roach.bin").size(), 628u);

    poAch = Restart();
    EXPECT_EQ(poAch->GetData(2)->iProgress, 64);
    EXPECT_EQ(poAch->GetAchievement(2), 64);
    // AchType_RescueB is a different type from the one row 0 counts, so the 3 reported above must
    // not show up here.
    EXPECT_EQ(poAch->GetData(0)->iProgress, 0);
}

// Two blocks: the ownership records under order 2, the progress by index under order 3.
TEST_F(MyRoleAchDataMgrTest, RoachBinHoldsTheRolesAndTheProgressUnderTheirOrderNumbers) {
    MyRoleAchDataMgr* poAch = Start();
    poAch->AddOwnRole(12, NewRole_Treasure);
    poAch->UpdateAchievement(AchType_FloorA, 64);
    poAch->SaveData();
    std::vector<SavedBlock> vecSaved = ReadSaveBlocks("Roach.bin");
    // These checks end the test on failure, because the code below indexes both blocks and their
    // bytes without further tests.
    ASSERT_EQ(vecSaved.size(), 2u);
    EXPECT_EQ(vecSaved[0].iOrder, 2);
    ASSERT_EQ(vecSaved[0].iSize, 200);
    EXPECT_EQ(vecSaved[1].iOrder, 3);
    ASSERT_EQ(vecSaved[1].iSize, 400);
    // Each role takes two bytes, owned then new, so role 12 lies at bytes 24 and 25. Roles 1 and 2
    // are owned from the start and therefore have the first byte set but not the second.
    const std::vector<unsigned char>& roRoles = vecSaved[0].vecBytes;
    for (int i = 0; i < ROLE_SAVE_COUNT; ++i) {
        bool bOwned = i == 1 || i == 2 || i == 12;
        EXPECT_EQ(roRoles[2 * i], bOwned ? 1 : 0) << "own " << i;
        EXPECT_EQ(roRoles[2 * i + 1], i == 12 ? 1 : 0) << "new " << i;
    }
    const std::vector<unsigned char>& roProgress = vecSaved[1].vecBytes;
    int aiProgress[ACH_INDEX_COUNT];
    // Copied rather than cast, since a byte buffer may not be read through an int pointer under
    // the aliasing rules.
    std::memcpy(aiProgress, roProgress.data(), sizeof(aiProgress));
    for (int i = 0; i < ACH_INDEX_COUNT; ++i)
        EXPECT_EQ(aiProgress[i], i == 2 ? 64 : 0) << i;
}

// Role 10 is granted and saved before the interrupted write begins, so it must survive every step.
// Role 11 may appear only if the step comes after the new file has taken its place, which
// bNewInPlace states for each case.
TEST_F(MyRoleAchDataMgrTest, AGrantKilledAtAnyStepKeepsTheOldOrTheNewRoles) {
    for (const AtomicWriteStepCase& roStep : AllAtomicWriteSteps()) {
        std::remove(SavePath("Roach.bin").c_str());
        MyRoleAchDataMgr* poAch = Restart();
        poAch->AddOwnRole(10, NewRole_Unlock);
        // The grant writes the file itself, so killing it during the call interrupts the save.
        RunKilledAtStep(roStep.eStep, [poAch] { poAch->AddOwnRole(11, NewRole_Unlock); });
        poAch = Restart();
        EXPECT_TRUE(poAch->IsOwnRole(10)) << int(roStep.eStep);
        EXPECT_EQ(poAch->IsOwnRole(11), roStep.bNewInPlace) << int(roStep.eStep);
    }
}

TEST_F(MyRoleAchDataMgrTest, ADamagedFileFallsBackToThePreviousSaveThenToTheStartingRoles) {
    MyRoleAchDataMgr* poAch = Start();
    // Two grants mean two saves: the current file knows roles 11 and 12, and the previous one,
    // Roach.bin.prev, knows only 11.
    poAch->AddOwnRole(11, NewRole_Unlock);
    poAch->AddOwnRole(12, NewRole_Unlock);
    // The manager has to go before the file is altered, otherwise the next Start would return the
    // living instance and never read the damage.
    ReleaseManagers();
    std::vector<unsigned char> oFile = ReadSave("Roach.bin");
    // Cutting 628 bytes to 300 leaves a file that ends inside the progress data.
    oFile.resize(300);
    WriteSave("Roach.bin", oFile);

    poAch = Start();
    EXPECT_TRUE(poAch->IsOwnRole(11));
    EXPECT_FALSE(poAch->IsOwnRole(12));
    ReleaseManagers();

    // The main file is still the cut one, so damaging the previous save too leaves nothing to
    // load. The manager then begins with roles 1 and 2 and writes a complete file again.
    WriteSave("Roach.bin.prev", oFile);
    poAch = Start();
    EXPECT_FALSE(poAch->IsOwnRole(11));
    EXPECT_EQ(poAch->RetriveLocalRoleCount(), 2);
    EXPECT_EQ(ReadSave("Roach.bin").size(), 628u);
}

TEST_F(MyRoleAchDataMgrTest, TabsListTheirRowsInTableOrder) {
    MyRoleAchDataMgr* poAch = Start();
    // Row numbers expected in each tab. The map keys are positions counted from 0, not row
    // numbers: in tab 0, key 2 leads to row 7.
    const std::vector<std::vector<int>> vecTabs = {{0, 1, 7}, {2}, {3}, {4}};
    for (int iTab = 0; iTab < ACH_DISPLAY_COUNT; ++iTab) {
        const std::map<int, AchievementData*>& roTab = poAch->GetDisplayMap(iTab);
        ASSERT_EQ(poAch->GetDisplayCount(iTab), int(vecTabs[iTab].size()));
        ASSERT_EQ(roTab.size(), vecTabs[iTab].size());
        int iNumber = 0;
        for (const auto& oEntry : roTab) {
            EXPECT_EQ(oEntry.first, iNumber);
            EXPECT_EQ(oEntry.second->iIndex, vecTabs[iTab][iNumber]);
            ++iNumber;
        }
    }
    // An invalid tab yields an empty map and an absent row a null pointer, so callers must check
    // GetData before using it.
    EXPECT_TRUE(poAch->GetDisplayMap(4).empty());
    EXPECT_EQ(poAch->GetData(5), nullptr);
    EXPECT_EQ(poAch->GetData(7)->strDescCN, "f");
    EXPECT_EQ(poAch->GetData(7)->iReward, 14);
    EXPECT_EQ(poAch->GetData(7)->iTimes, 1000);
}

TEST_F(MyRoleAchDataMgrTest, RowsOutsideTheArraysAreKeptOutOfThem) {
    // Rows -4 and 150 have no slot in the saved array, row 3 names an unsupported tab, and rows 5
    // and 2 carry types that no update here uses. Loading has to report the bad slots and tab yet
    // keep the rows usable.
    WriteResource("Data/Achievement.json", R"([
 {"ACH_INDEX":-4,"ACH_TYPE":7,"ACH_COND_TYPE":0,"ACH_DISPLAY_TYPE":0,"ACH_DESC":"","ACH_DESC_CN":"","ACH_REWARD":10,"ACH_TIMES":5},
 {"ACH_INDEX":3,"ACH_TYPE":7,"ACH_COND_TYPE":0,"ACH_DISPLAY_TYPE":9,"ACH_DESC":"","ACH_DESC_CN":"","ACH_REWARD":11,"ACH_TIMES":5},
 {"ACH_INDEX":150,"ACH_TYPE":7,"ACH_COND_TYPE":0,"ACH_DISPLAY_TYPE":1,"ACH_DESC":"","ACH_DESC_CN":"","ACH_REWARD":12,"ACH_TIMES":5},
 {"ACH_INDEX":5,"ACH_TYPE":-1,"ACH_COND_TYPE":0,"ACH_DISPLAY_TYPE":1,"ACH_DESC":"","ACH_DESC_CN":"","ACH_REWARD":12,"ACH_TIMES":5},
 {"ACH_INDEX":2,"ACH_TYPE":40,"ACH_COND_TYPE":0,"ACH_DISPLAY_TYPE":1,"ACH_DESC":"","ACH_DESC_CN":"","ACH_REWARD":12,"ACH_TIMES":5}
])");
    LogCapture oLog;
    MyRoleAchDataMgr* poAch = Start();
    EXPECT_TRUE(oLog.contains("AchievementData unspport iDisplayType 9"));
    EXPECT_TRUE(oLog.contains("[Error] SaveDataToRealData error!Out of array Index = -4"));
    EXPECT_TRUE(oLog.contains("[Error] SaveDataToRealData error!Out of array Index = 150"));
    // Tab 0 lists row -4 and tab 1 lists rows 150, 5 and 2; row 3 is in neither, since display
    // type 9 has no tab.
    EXPECT_EQ(poAch->GetDisplayCount(0), 1);
    EXPECT_EQ(poAch->GetDisplayCount(1), 3);

    // The three rows of this type complete at 5 and grant roles 10, 11 and 12, even those without
    // a save slot. Role 12 comes from row 150, as the other two rows offering it have different
    // types.
    poAch->UpdateAchievement(AchType_Keys, 5);
    EXPECT_TRUE(poAch->IsOwnRole(10));
    EXPECT_TRUE(poAch->IsOwnRole(11));
    EXPECT_TRUE(poAch->IsOwnRole(12));
    EXPECT_TRUE(poAch->GetNewAchDetail(3));
    oLog.clear();
    poAch->SaveData();
    EXPECT_TRUE(oLog.contains("[Error] RealDataToSaveData error!Out of array Index = 150"));
    EXPECT_EQ(poAch->GetAchievement(3), 5);

    ParsePlayerRoleAchData oRecord;
    poAch->RetriveL2PParsePlayerRoleAchData(&oRecord);
    EXPECT_EQ(oRecord.AchProgress[AchType_Keys], 5u);
}

TEST_F(MyRoleAchDataMgrTest, TheCloudRecordCarriesRolesAsBitsAndProgressByType) {
    MyRoleAchDataMgr* poAch = Start();
    // Clears the starting roles so that the first word of the record must be 0.
    std::memset(poAch->_aRoleSave, 0, sizeof(poAch->_aRoleSave));
    // Role n is bit n % 32 of word n / 32: 37 gives word 1, bit 5, value 32, and 99 gives word 3,
    // bit 3, value 8.
    poAch->_aRoleSave[37].bOwn = 1;
    poAch->_aRoleSave[99].bOwn = 1;
    // Rows 0, 1 and 7 share one type, and the record has one number per type, so the largest, 300,
    // must be the one sent.
    poAch->GetData(0)->iProgress = 40;
    poAch->GetData(1)->iProgress = 20;
    poAch->GetData(7)->iProgress = 300;
    poAch->GetData(2)->iProgress = 9;
    ParsePlayerRoleAchData oRecord;
    // Filling with a nonzero pattern shows that the manager writes the whole record, including
    // zeros for types without progress.
    std::memset(&oRecord, 0xCD, sizeof(oRecord));
    poAch->RetriveL2PParsePlayerRoleAchData(&oRecord);
    EXPECT_EQ(oRecord.OwnRoleBits[0], 0u);
    EXPECT_EQ(oRecord.OwnRoleBits[1], 32u);
    EXPECT_EQ(oRecord.OwnRoleBits[2], 0u);
    EXPECT_EQ(oRecord.OwnRoleBits[3], 8u);
    EXPECT_EQ(oRecord.AchProgress[AchType_RescueA], 300u);
    EXPECT_EQ(oRecord.AchProgress[AchType_FloorA], 9u);
    EXPECT_EQ(oRecord.AchProgress[AchType_Friends], 0u);
}

TEST_F(MyRoleAchDataMgrTest, TakingTheCloudRecordAddsRolesAndRestoresProgressUpToTargets) {
    MyRoleAchDataMgr* poAch = Start();
    poAch->AddOwnRole(14, NewRole_Unlock);
    ParsePlayerRoleAchData& roCloud = poAch->_oCloudData;
    roCloud.OwnRoleBits[0] = (1u << 3) | (1u << 10);
    roCloud.OwnRoleBits[3] = 0xF0000000u;  // bits 124 to 127 name no role
    roCloud.AchProgress[AchType_RescueA] = 70;
    roCloud.AchProgress[AchType_FloorA] = 5000;
    roCloud.AchProgress[AchType_Share] = 0xFFFFFFFFu;
    poAch->_bCloudData = true;
    // Bits 3 and 10 are counted; the four high bits lie beyond role 99 and are ignored.
    EXPECT_EQ(poAch->RetriveCloudRoleCount(), 2);
    Listen(_vecRoleList);
    poAch->ActiveParseData();
    EXPECT_TRUE(_vecEvents.empty());

    // The merge only adds. Local roles 1 and 14 stay although the cloud lacks them, 14 keeps its
    // new flag, and role 3 arrives without one.
    EXPECT_TRUE(poAch->IsOwnRole(1));
    EXPECT_TRUE(poAch->IsOwnRole(14));
    EXPECT_TRUE(poAch->IsNewOwnRole(14));
    EXPECT_TRUE(poAch->IsOwnRole(3));
    EXPECT_FALSE(poAch->IsNewOwnRole(3));
    EXPECT_TRUE(poAch->IsOwnRole(10));
    // One cloud number feeds each row of its type, capped at that row's target: 70 stays 70 in
    // rows 0 and 7 but becomes 50 in row 1. The value 0xFFFFFFFF must be capped before it is
    // treated as signed, or row 3 would get -1 instead of 1.
    EXPECT_EQ(poAch->GetData(0)->iProgress, 70);
    EXPECT_EQ(poAch->GetData(1)->iProgress, 50);
    EXPECT_EQ(poAch->GetData(7)->iProgress, 70);
    EXPECT_EQ(poAch->GetData(2)->iProgress, 100);
    EXPECT_EQ(poAch->GetData(3)->iProgress, 1);
    // Reaching a target through the merge is not a completion: no reward is granted and no
    // achievement flag is raised.
    EXPECT_FALSE(poAch->IsOwnRole(12));
    EXPECT_FALSE(poAch->HaveNewAchievement());

    // No SaveData call precedes this restart, so the roles and progress taken from the cloud must
    // already be on disk.
    poAch = Restart();
    EXPECT_TRUE(poAch->IsOwnRole(10));
    EXPECT_EQ(poAch->GetData(2)->iProgress, 100);
    EXPECT_EQ(poAch->GetAchievement(0), 70);
}

// The shipped data pack, not the fixture's tables.
class ShippedAchievementTest : public EngineFixture {
  protected:
    // The singleton is released before the engine is torn down, so no later test inherits an
    // instance filled with the shipped rows.
    void TearDown() override {
        MyRoleAchDataMgr::Release();
        EngineFixture::TearDown();
    }
};

TEST_F(ShippedAchievementTest, TheShippedTableLoadsCleanlyIntoTheTabs) {
    LogCapture oLog;
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(oLog.lines().empty()) << oLog.lines().front();
    // Without this check an empty table would pass everything below, with 0 rows shown out of 0.
    ASSERT_GT(poAch->_mapAchievement.Size(), 0u);
    std::size_t uShown = 0;
    for (int iTab = 0; iTab < ACH_DISPLAY_COUNT; ++iTab)
        uShown += poAch->GetDisplayCount(iTab);
    // Equal totals mean no row was left out of the tabs, as happens to a row with an unsupported
    // display type.
    EXPECT_EQ(uShown, poAch->_mapAchievement.Size());
    for (const auto& oEntry : poAch->_mapAchievement.GetMap()) {
        EXPECT_LT(oEntry.first, ACH_INDEX_COUNT);
        EXPECT_GT(oEntry.second->iTimes, 0) << oEntry.first;
    }
}

}  // namespace
