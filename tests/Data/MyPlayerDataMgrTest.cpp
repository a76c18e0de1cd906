/*
 * Runs the player's progress through saving, restarting, damage and cloud exchange. The manager
 * loads Pdf.bin when it is created, so most tests change members, call SaveData, release the
 * managers, perhaps edit the file, and look at a newly created manager. Saved values must come
 * back, while values of a single run return to their defaults. Other tests use Listen to record
 * events with the address of their payload, which shows what was announced, in which order, and
 * that it points at the live member.
 */
#include "Classes/Data/MyPlayerDataMgr.h"

#include <cstring>
#include <iterator>

#include <gtest/gtest.h>

#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "engine/events/EventCustom.h"
#include "tests/Data/CrashAtStep.h"
#include "tests/Data/ProgressFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

class MyPlayerDataMgrTest : public ProgressFixture {
  protected:
    MyPlayerDataMgr* Start() { return MyPlayerDataMgr::GetInstance(); }
    // The old manager is gone after this, so a pointer from before must be replaced with the
    // returned one.
    MyPlayerDataMgr* Restart() {
        ReleaseManagers();
        return MyPlayerDataMgr::GetInstance();
    }
};

TEST_F(MyPlayerDataMgrTest, AFirstStartMakesANewPlayerAndWritesTheFile) {
    MyPlayerDataMgr* poData = Start();
    EXPECT_TRUE(poData->_bNewPlayer);
    EXPECT_EQ(poData->_iCoin, 0);
    EXPECT_EQ(poData->_iDiamond, 20);
    EXPECT_EQ(poData->_iLastSelRoleID, 1);
    EXPECT_EQ(poData->_iBestRecord, 0);
    EXPECT_STREQ(poData->_szName, "");
    EXPECT_TRUE(poData->_cDestiny == 0 || poData->_cDestiny == 1);
    EXPECT_EQ(poData->_eThemeType, ThemeType_None);
    EXPECT_TRUE(poData->_bAdOn);
    // The twelve saved members take 86 bytes together; the other 108 belong to the file format.
    EXPECT_EQ(ReadSave("Pdf.bin").size(), 194u);
    // A new player never sees the full-size roles before the next start.
    for (int i = 0; i < 500; ++i) {
        // Each call chooses the role scale anew, so 500 calls show that the result is constant for
        // a new player and not a lucky draw.
        poData->ClearGameKeep();
        ASSERT_FLOAT_EQ(poData->_fRoleScale, 0.6f);
    }

    poData = Restart();
    EXPECT_FALSE(poData->_bNewPlayer);
    EXPECT_EQ(poData->_iDiamond, 20);
    int iFullSize = 0;
    for (int i = 0; i < 1000; ++i) {
        poData->ClearGameKeep();
        if (poData->_fRoleScale == 1.0f)
            ++iFullSize;
    }
    // After a restart the full size is rare but possible: it must turn up at least once, and in
    // less than 4 percent of 1000 draws.
    EXPECT_GT(iFullSize, 0);
    EXPECT_LT(iFullSize, 40);
}

TEST_F(MyPlayerDataMgrTest, SavedValuesSurviveARestartAndRunValuesDoNot) {
    MyPlayerDataMgr* poData = Start();
    poData->AddCoin(321);
    poData->AddDiamond(5);
    poData->CheckAndSetBestRecord(88);
    poData->_iLastSelRoleID = 3;
    // The texts fill their fields to the end: 16, 10, 10 and 20 characters plus the terminator
    // make 17, 11, 11 and 21 bytes.
    std::strcpy(poData->_szName, "Sixteen chars!!!");
    std::strcpy(poData->_szChartsID, "chart12345");
    std::strcpy(poData->_szCloudID, "cloud12345");
    std::strcpy(poData->_szFBID, "12345678901234567890");
    poData->_cDestiny = 1;
    poData->_bNoAd = true;
    poData->_uLastLoginGetTime = 1700000000;
    poData->_iFriendCount = 9;
    // The ad switch, the theme and the level belong to the run. They get unusual values here so
    // that their defaults after the restart prove they were not saved.
    poData->_bAdOn = false;
    poData->SetThemeType(ThemeType_2);
    poData->SetNowLevel(40);
    poData->SaveData();

    poData = Restart();
    EXPECT_EQ(poData->_iCoin, 321);
    EXPECT_EQ(poData->_iDiamond, 25);
    EXPECT_EQ(poData->_iBestRecord, 88);
    EXPECT_EQ(poData->_iLastSelRoleID, 3);
    EXPECT_STREQ(poData->_szName, "Sixteen chars!!!");
    EXPECT_STREQ(poData->_szChartsID, "chart12345");
    EXPECT_STREQ(poData->_szCloudID, "cloud12345");
    EXPECT_STREQ(poData->_szFBID, "12345678901234567890");
    EXPECT_EQ(poData->_cDestiny, 1);
    EXPECT_TRUE(poData->_bNoAd);
    EXPECT_EQ(poData->_uLastLoginGetTime, 1700000000);
    EXPECT_EQ(poData->_iFriendCount, 9);
    EXPECT_TRUE(poData->_bAdOn);
    EXPECT_EQ(poData->_eThemeType, ThemeType_None);
    EXPECT_EQ(poData->_iNowLevel, 1);
    EXPECT_EQ(poData->_iEnergy, MySetUp::_ENERGY_INIT);
}

// Every member under its own order number and size: a file written by one build of the game
// must read in any other.
TEST_F(MyPlayerDataMgrTest, PdfBinHoldsTheTwelveBlocksUnderTheirOrderNumbers) {
    MyPlayerDataMgr* poData = Start();
    poData->_iCoin = 321;
    poData->_iBestRecord = 88;
    poData->_iLastSelRoleID = 3;
    std::strcpy(poData->_szName, "Nick");
    std::strcpy(poData->_szChartsID, "chart");
    poData->_cDestiny = 0;
    poData->_bNoAd = true;
    poData->_iDiamond = 25;
    std::strcpy(poData->_szCloudID, "cloud");
    std::strcpy(poData->_szFBID, "facebook");
    poData->_uLastLoginGetTime = 1700000000;
    poData->_iFriendCount = 9;
    poData->SaveData();

    // The numbers 2 to 4 do not occur in the file. The pointers refer to the live members, which
    // stay unchanged after SaveData and so serve as the expected bytes.
    const struct {
        int iOrder;
        int iSize;
        const void* pvMember;
    } aBlocks[] = {
        {0, 4, &poData->_iCoin},
        {1, 4, &poData->_iBestRecord},
        {5, 4, &poData->_iLastSelRoleID},
        {6, 17, poData->_szName},
        {7, 11, poData->_szChartsID},
        {8, 1, &poData->_cDestiny},
        {9, 1, &poData->_bNoAd},
        {10, 4, &poData->_iDiamond},
        {11, 11, poData->_szCloudID},
        {12, 21, poData->_szFBID},
        {13, 4, &poData->_uLastLoginGetTime},
        {14, 4, &poData->_iFriendCount},
    };
    std::vector<SavedBlock> vecSaved = ReadSaveBlocks("Pdf.bin");
    ASSERT_EQ(vecSaved.size(), std::size(aBlocks));
    for (std::size_t i = 0; i < vecSaved.size(); ++i) {
        EXPECT_EQ(vecSaved[i].iOrder, aBlocks[i].iOrder) << i;
        // Must stop the test on a mismatch, because memcmp below reads iSize bytes from both
        // sides.
        ASSERT_EQ(vecSaved[i].iSize, aBlocks[i].iSize) << aBlocks[i].iOrder;
        EXPECT_EQ(std::memcmp(vecSaved[i].vecBytes.data(), aBlocks[i].pvMember, aBlocks[i].iSize),
                  0)
            << aBlocks[i].iOrder;
    }
}

// Only when no generation of the file reads is the player new again.
TEST_F(MyPlayerDataMgrTest, ADamagedFileGivesThePreviousSaveAndWithoutOneANewPlayer) {
    MyPlayerDataMgr* poData = Start();
    poData->AddCoin(50);
    poData->SaveData();
    poData->AddCoin(20);
    poData->SaveData();
    ReleaseManagers();
    Bytes oDamaged = ReadSave("Pdf.bin");
    // One flipped bit is enough for the file to be refused. Its length stays the same, so the
    // content itself must be checked on reading.
    oDamaged[40] ^= 0x01;
    WriteSave("Pdf.bin", oDamaged);
    WriteSave("Pdf.bin.prev", oDamaged);
    // The previous copy is damaged too: a new player, and a fresh file.
    poData = MyPlayerDataMgr::GetInstance();
    EXPECT_TRUE(poData->_bNewPlayer);
    EXPECT_EQ(poData->_iCoin, 0);
    EXPECT_EQ(poData->_iDiamond, 20);
    poData->AddCoin(50);
    poData->SaveData();
    poData->AddCoin(20);
    poData->SaveData();
    ReleaseManagers();

    // The last save held 70 coins and the one before it 50. With the current file damaged, the
    // manager falls back to Pdf.bin.prev, and the player is not new.
    Bytes oFile = ReadSave("Pdf.bin");
    oFile[40] ^= 0x01;
    WriteSave("Pdf.bin", oFile);
    poData = MyPlayerDataMgr::GetInstance();
    EXPECT_FALSE(poData->_bNewPlayer);
    EXPECT_EQ(poData->_iCoin, 50);
}

TEST_F(MyPlayerDataMgrTest, ASaveKilledAtAnyStepNeverCostsThePlayerTheirProgress) {
    for (const AtomicWriteStepCase& roStep : AllAtomicWriteSteps()) {
        MyPlayerDataMgr* poData = Restart();
        poData->_iCoin = 10;
        poData->SaveData();
        // The child works on its own copy of the memory, so the parent's manager still has 10
        // coins. The outcome is therefore read from disk after a restart: 15 once the rename has
        // happened, 10 before it.
        RunKilledAtStep(roStep.eStep, [poData] {
            poData->AddCoin(5);
            poData->SaveData();
        });
        poData = Restart();
        EXPECT_FALSE(poData->_bNewPlayer) << int(roStep.eStep);
        EXPECT_EQ(poData->_iCoin, roStep.bNewInPlace ? 15 : 10) << int(roStep.eStep);
    }
}

TEST_F(MyPlayerDataMgrTest, AVersionFiveFileLosesItsNewerFieldsAndIsRewritten) {
    MyPlayerDataMgr* poData = Start();
    poData->AddCoin(70);
    poData->AddDiamond(100);
    std::strcpy(poData->_szName, "old player");
    std::strcpy(poData->_szCloudID, "cloud");
    std::strcpy(poData->_szFBID, "fb");
    poData->_uLastLoginGetTime = 99;
    poData->_iFriendCount = 4;
    poData->SaveData();
    ReleaseManagers();
    Bytes oFile = ReadSave("Pdf.bin");
    // Byte 0 is the format version, and changing it does not count as damage. For version 5 the
    // blocks 10 to 14 are cleared: the 120 diamonds, both identifiers, the login time and the
    // friend count. Older members such as coins and name stay, and the file is written again as
    // version 6.
    oFile[0] = 5;
    WriteSave("Pdf.bin", oFile);

    poData = MyPlayerDataMgr::GetInstance();
    EXPECT_FALSE(poData->_bNewPlayer);
    EXPECT_EQ(poData->_iCoin, 70);
    EXPECT_STREQ(poData->_szName, "old player");
    EXPECT_EQ(poData->_iDiamond, 0);
    EXPECT_STREQ(poData->_szCloudID, "");
    EXPECT_STREQ(poData->_szFBID, "");
    EXPECT_EQ(poData->_uLastLoginGetTime, 0);
    EXPECT_EQ(poData->_iFriendCount, 0);
    EXPECT_EQ(ReadSave("Pdf.bin")[0], 6);
}

TEST_F(MyPlayerDataMgrTest, AFileOfAnotherOlderOrNewerVersionIsUsedAsRead) {
    // Just version 5 is converted. Versions on either side, here 4 and 7, keep their values, and
    // the file stays the same byte for byte.
    for (unsigned char ucVersion : {4, 7}) {
        MyPlayerDataMgr* poData = Restart();
        poData->_iDiamond = 100;
        std::strcpy(poData->_szCloudID, "cloud");
        poData->_iFriendCount = 4;
        poData->SaveData();
        ReleaseManagers();
        Bytes oFile = ReadSave("Pdf.bin");
        oFile[0] = ucVersion;
        WriteSave("Pdf.bin", oFile);

        poData = MyPlayerDataMgr::GetInstance();
        EXPECT_FALSE(poData->_bNewPlayer) << int(ucVersion);
        EXPECT_EQ(poData->_iDiamond, 100) << int(ucVersion);
        EXPECT_STREQ(poData->_szCloudID, "cloud");
        EXPECT_EQ(poData->_iFriendCount, 4);
        EXPECT_EQ(ReadSave("Pdf.bin"), oFile) << "rewritten at version " << int(ucVersion);
    }
}

TEST_F(MyPlayerDataMgrTest, TextsAndFlagsFromAFileAreMadeSafe) {
    MyPlayerDataMgr* poData = Start();
    // Fills the whole field and leaves no terminator. On loading the last byte becomes the
    // terminator, which cuts 17 bytes to 16 characters and 21 to 20.
    std::memset(poData->_szName, 'A', sizeof(poData->_szName));
    std::memset(poData->_szFBID, 'B', sizeof(poData->_szFBID));
    // Written as a raw byte because assigning 7 to a bool would store true. The loader has to turn
    // it into a proper bool.
    std::memset(&poData->_bNoAd, 7, 1);
    poData->_iCoin = -40;
    poData->SaveData();

    poData = Restart();
    EXPECT_EQ(std::strlen(poData->_szName), 16u);
    EXPECT_EQ(std::strlen(poData->_szFBID), 20u);
    EXPECT_TRUE(poData->_bNoAd);
    EXPECT_EQ(poData->_iCoin, 0);
}

TEST_F(MyPlayerDataMgrTest, CoinsAndDiamondsNeverGoBelowZeroAndAlwaysAnnounce) {
    MyPlayerDataMgr* poData = Start();
    Listen({"eCoinUpdate", "eDiamondUpdate"});
    // Results are held between 0 and the largest int: 2 + 2147483647 stays at 2147483647 instead
    // of wrapping round, and the lowest int gives 0. That lowest value is written as a subtraction
    // because 2147483648 does not fit an int. Adding 0 still sends the event.
    const struct {
        bool bCoin;
        int iStart, iDelta, iResult;
    } aCases[] = {
        {true, 3, -5, 0},
        {true, 3, 4, 7},
        {true, 0, 0, 0},
        {false, 20, -21, 0},
        {false, 20, -20, 0},
        {false, 2, 2147483647, 2147483647},
        {true, 5, -2147483647 - 1, 0},
    };
    for (const auto& roCase : aCases) {
        _vecEvents.clear();
        _vecPayloads.clear();
        // Setting the start value through the reference bypasses AddCoin and AddDiamond, so it
        // sends no event. The same reference gives the address expected as payload.
        int& riValue = roCase.bCoin ? poData->_iCoin : poData->_iDiamond;
        riValue = roCase.iStart;
        roCase.bCoin ? poData->AddCoin(roCase.iDelta) : poData->AddDiamond(roCase.iDelta);
        EXPECT_EQ(riValue, roCase.iResult) << roCase.iStart << " + " << roCase.iDelta;
        ASSERT_EQ(_vecEvents.size(), 1u);
        EXPECT_EQ(_vecEvents[0], roCase.bCoin ? "eCoinUpdate" : "eDiamondUpdate");
        EXPECT_EQ(_vecPayloads[0], &riValue);
    }
}

TEST_F(MyPlayerDataMgrTest, LevelBestRecordAndTeamSizeChangeOnlyForward) {
    MyPlayerDataMgr* poData = Start();
    Listen({"eLevelUpdate", "eRoleNumUpdate"});
    // Just the first of the three calls counts: 7 is lower than 9 and the second 9 changes
    // nothing. Setting the same team size again is silent too.
    poData->SetNowLevel(9);
    poData->SetNowLevel(7);
    poData->SetNowLevel(9);
    EXPECT_EQ(poData->_iNowLevel, 9);
    poData->SetRoleNumber(3);
    poData->SetRoleNumber(3);
    EXPECT_EQ(_vecEvents, (std::vector<std::string>{"eLevelUpdate", "eRoleNumUpdate"}));
    EXPECT_EQ(_vecPayloads[0], &poData->_iNowLevel);
    EXPECT_EQ(_vecPayloads[1], &poData->_ucRoleNumber);

    EXPECT_TRUE(poData->CheckAndSetBestRecord(12));
    EXPECT_FALSE(poData->CheckAndSetBestRecord(12));
    EXPECT_FALSE(poData->CheckAndSetBestRecord(3));
    EXPECT_EQ(poData->_iBestRecord, 12);

    // Energy has no lower limit, unlike coins: 4 - 6 gives -2.
    poData->SetEnergy(4);
    poData->AddEnergy(-6);
    EXPECT_EQ(poData->_iEnergy, -2);
}

TEST_F(MyPlayerDataMgrTest, ChoosingALeaderAnnouncesItThenItsTheme) {
    MyPlayerDataMgr* poData = Start();
    // Set before Listen, so this theme change is not among the recorded events.
    poData->SetThemeType(ThemeType_1);
    Listen({"eRoleSelect", "eThemeChange"});
    poData->SetLastSelRoleID(1);
    EXPECT_TRUE(_vecEvents.empty());

    // Role 2 shares the theme of role 1; role 3 has another.
    poData->SetLastSelRoleID(2);
    EXPECT_EQ(_vecEvents, (std::vector<std::string>{"eRoleSelect"}));
    _vecEvents.clear();
    _vecPayloads.clear();
    // The recorded payload is just an address, so a second listener reads the number while the
    // event is being sent. It captures iSelected by reference and must be unregistered before that
    // variable goes out of scope.
    int iSelected = -1;
    engine::EventListenerCustom* poPeek = nullptr;
    RegistCustomEvent(poPeek, "eRoleSelect", 100, [&](engine::EventCustom* poEvent) {
        iSelected = *static_cast<int*>(poEvent->getUserData());
    });
    poData->SetLastSelRoleID(3);
    UnregistCustomEvent(poPeek);
    EXPECT_EQ(_vecEvents, (std::vector<std::string>{"eRoleSelect", "eThemeChange"}));
    EXPECT_EQ(iSelected, 3);
    EXPECT_EQ(poData->_iLastSelRoleID, 3);
    EXPECT_EQ(poData->_eThemeType, ThemeType_2);
    EXPECT_EQ(_vecPayloads[1], &poData->_eThemeType);
}

TEST_F(MyPlayerDataMgrTest, CheckCopiesFollowTheRunAndCatchEdits) {
    MyPlayerDataMgr* poData = Start();
    EXPECT_TRUE(poData->IsRunDataIntact());
    poData->SetNowLevel(25);
    poData->AddRescued();
    poData->AddRescued();
    EXPECT_TRUE(poData->IsRunDataIntact());
    EXPECT_EQ(poData->GetCheckedNowLevel(), 25);
    EXPECT_EQ(poData->_usRescued, 2);

    // A direct write bypasses SetNowLevel, so the hidden copy still says 25 and the difference is
    // noticed.
    poData->_iNowLevel = 900;
    EXPECT_FALSE(poData->IsRunDataIntact());
    EXPECT_EQ(poData->GetCheckedNowLevel(), 25);
    // Put back so that the next failure can come from the rescued count alone.
    poData->_iNowLevel = 25;
    poData->_usRescued = 30;
    EXPECT_FALSE(poData->IsRunDataIntact());

    poData->ClearGameKeep();
    EXPECT_TRUE(poData->IsRunDataIntact());
    EXPECT_EQ(poData->GetCheckedNowLevel(), 1);
}

TEST_F(MyPlayerDataMgrTest, ANewRunResetsTheRunValuesOnTheWaitState) {
    MyPlayerDataMgr* poData = Start();
    MyGameStateMgr* poState = MyGameStateMgr::GetInstance();
    poData->SetNowLevel(30);
    poData->_usKeys = 4;
    poData->_usDeadCount = 2;
    poData->_bTreasure = false;
    poData->SetRoleNumber(5);
    poData->AddRescued();
    poData->SetEnergy(12);
    poData->_usGhostFireballKills = 3;
    poData->_usDeviceKills = 4;
    poData->_usThornMineKills = 5;
    // The end of a run keeps its values; the reset comes with the wait state.
    poState->ChangGameState(GameState_End);
    EXPECT_EQ(poData->_iNowLevel, 30);
    Listen({"eLevelUpdate", "eRoleNumUpdate", "eCoinUpdate", "eDiamondUpdate", "eThemeChange"});
    poState->ChangGameState(GameState_Wait);
    EXPECT_EQ(poData->_iNowLevel, 1);
    EXPECT_EQ(poData->_usKeys, 0);
    EXPECT_EQ(poData->_usDeadCount, 0);
    EXPECT_TRUE(poData->_bTreasure);
    EXPECT_EQ(poData->_iEnergy, MySetUp::_ENERGY_INIT);
    EXPECT_EQ(poData->_ucRoleNumber, 0);
    EXPECT_EQ(poData->_usRescued, 0);
    EXPECT_EQ(poData->_usGhostFireballKills, 0);
    EXPECT_EQ(poData->_usDeviceKills, 0);
    EXPECT_EQ(poData->_usThornMineKills, 0);
    EXPECT_TRUE(poData->IsRunDataIntact());
    // The resets are silent.
    EXPECT_TRUE(_vecEvents.empty());
    MyGameStateMgr::Release();
}

TEST_F(MyPlayerDataMgrTest, CloudRecordsMapBothWays) {
    MyPlayerDataMgr* poData = Start();
    std::strcpy(poData->_szName, "Nick");
    std::strcpy(poData->_szCloudID, "oid0000001");
    std::strcpy(poData->_szChartsID, "chart");
    poData->_iCoin = 11;
    poData->_iDiamond = 22;
    poData->_bNoAd = true;
    poData->_cDestiny = 1;
    poData->_iBestRecord = 33;
    poData->_iFriendCount = 44;
    ParsePlayerData oRecord;
    // Fills the record with a non-zero byte, so a field or terminator that is not written would
    // show up below.
    std::memset(&oRecord, 0x5A, sizeof(oRecord));
    poData->RetriveL2PParsePlayerData(&oRecord);
    EXPECT_STREQ(oRecord.OID, "oid0000001");
    EXPECT_STREQ(oRecord.PlayerName, "Nick");
    EXPECT_EQ(oRecord.PlayerName[16], '\0');
    EXPECT_EQ(oRecord.Coin, 11);
    EXPECT_EQ(oRecord.Diamond, 22);
    EXPECT_EQ(oRecord.AdsOff, 1);
    EXPECT_EQ(oRecord.TreasureGroup, 1);
    EXPECT_EQ(oRecord.BestRecord, 33);
    EXPECT_EQ(oRecord.FriendCount, 44);
    EXPECT_STREQ(oRecord.ChartID, "chart");

    // The player keeps the local data: only the cloud identifier is adopted, and saved.
    std::memset(&poData->_oCloudData, 0, sizeof(poData->_oCloudData));
    std::strcpy(poData->_oCloudData.OID, "newoid");
    // Differs from the local 11 coins, to show that ActiveLocalData leaves the local amount alone.
    poData->_oCloudData.Coin = 999;
    poData->ActiveLocalData();
    EXPECT_STREQ(poData->_szCloudID, "newoid");
    EXPECT_EQ(poData->_iCoin, 11);

    // The player takes the cloud data.
    ParsePlayerData& roCloud = poData->_oCloudData;
    std::strcpy(roCloud.OID, "cloudoid");
    std::strcpy(roCloud.PlayerName, "CloudNick");
    roCloud.Coin = 500;
    roCloud.Diamond = 60;
    roCloud.AdsOff = 0;
    roCloud.TreasureGroup = 0;
    roCloud.BestRecord = 120;
    roCloud.FriendCount = 7;
    std::strcpy(roCloud.ChartID, "cchart");
    poData->_bCloudData = true;
    poData->_iLastSelRoleID = 3;
    poData->_bNewPlayer = true;
    Listen({"eCoinUpdate", "eDiamondUpdate"});
    // Copies the cloud record over the local members, sets the leader back to role 1 and announces
    // both amounts. The restart below shows that it also saves, since no SaveData call stands
    // between.
    poData->ActiveParseData();
    EXPECT_EQ(_vecEvents, (std::vector<std::string>{"eCoinUpdate", "eDiamondUpdate"}));
    EXPECT_EQ(poData->_iLastSelRoleID, 1);
    EXPECT_FALSE(poData->_bNewPlayer);

    poData = Restart();
    EXPECT_STREQ(poData->_szCloudID, "cloudoid");
    EXPECT_STREQ(poData->_szName, "CloudNick");
    EXPECT_EQ(poData->_iCoin, 500);
    EXPECT_EQ(poData->_iDiamond, 60);
    EXPECT_FALSE(poData->_bNoAd);
    EXPECT_EQ(poData->_cDestiny, 0);
    EXPECT_EQ(poData->_iBestRecord, 120);
    EXPECT_EQ(poData->_iFriendCount, 7);
    EXPECT_STREQ(poData->_szChartsID, "cchart");
    EXPECT_EQ(poData->_iLastSelRoleID, 1);
}

TEST_F(MyPlayerDataMgrTest, CloudTextsAreCutToTheirFields) {
    MyPlayerDataMgr* poData = Start();
    ParsePlayerData& roCloud = poData->_oCloudData;
    // Texts of a record that arrived without terminators.
    std::memset(roCloud.OID, 'o', sizeof(roCloud.OID));
    std::memset(roCloud.PlayerName, 'n', sizeof(roCloud.PlayerName));
    std::memset(roCloud.ChartID, 'c', sizeof(roCloud.ChartID));
    // The copy must stop at the size of the target and add its own terminator: 10, 16 and 10
    // characters remain in fields of 11, 17 and 11 bytes.
    poData->ActiveParseData();
    EXPECT_EQ(std::string(poData->_szCloudID), std::string(10, 'o'));
    EXPECT_EQ(std::string(poData->_szName), std::string(16, 'n'));
    EXPECT_EQ(std::string(poData->_szChartsID), std::string(10, 'c'));
}

}  // namespace
