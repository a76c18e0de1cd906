// The progress owners on a disk that misbehaves: unreadable or odd files in place of a save,
// damaged generations, and a fault at every call of every save of a session.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "tests/Data/ProgressFixture.h"
#include "tests/support/FaultyFileOps.h"
#include "tests/support/LogCapture.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

const char* const UNREADABLE_LINE = "cannot be read";

// A start as the application makes it: the role table before the progress owners.
void StartManagers() {
    MyRoleDataMgr::GetInstance();
    MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr::GetInstance();
}

void StopManagers() {
    MyPlayerDataMgr::Release();
    MyRoleAchDataMgr::Release();
    MyRoleDataMgr::Release();
}

void RestartManagers() {
    StopManagers();
    StartManagers();
}

class SaveRecoveryTest : public ProgressFixture {
  protected:
    // The files beside the saves whose names start with szPrefix.
    std::vector<std::string> FilesStartingWith(const std::string& szPrefix) const {
        std::vector<std::string> vecNames;
        for (const auto& oEntry : fs::directory_iterator(dataDir())) {
            std::string szName = oEntry.path().filename().string();
            if (szName.rfind(szPrefix, 0) == 0)
                vecNames.push_back(szName);
        }
        std::sort(vecNames.begin(), vecNames.end());
        return vecNames;
    }
    void RemoveSaves() const {
        for (const char* szPrefix : {"Pdf.bin", "Roach.bin"}) {
            for (const std::string& szName : FilesStartingWith(szPrefix))
                fs::remove(dataDir() + "/" + szName);
        }
    }
};

// Something in a save's place that cannot be opened: the game runs from defaults, says so
// once, never writes over it, and reads it again at the next start.
TEST_F(SaveRecoveryTest, AnUnreadableSaveIsNeverWrittenOver) {
    StartManagers();
    MyPlayerDataMgr::GetInstance()->AddCoin(70);
    MyPlayerDataMgr::GetInstance()->SaveData();
    MyRoleAchDataMgr::GetInstance()->AddOwnRole(3, NewRole_Unlock);
    ReleaseManagers();
    const Bytes oPdf = ReadSave("Pdf.bin");
    const Bytes oRoach = ReadSave("Roach.bin");
    fs::rename(SavePath("Pdf.bin"), dataDir() + "/Pdf.keep");
    fs::rename(SavePath("Roach.bin"), dataDir() + "/Roach.keep");
    RemoveSaves();

    // A link to itself cannot be opened by anyone, root included; without root, a file with
    // no read permission as well.
    struct Blocker {
        const char* szName;
        std::function<void(const std::string&, const std::string&)> fnPlace;
    };
    std::vector<Blocker> vecBlockers = {
        {"a link loop",
         [](const std::string& szPath, const std::string&) {
             fs::create_symlink(fs::path(szPath).filename(), szPath);
         }},
    };
    if (::geteuid() != 0) {
        vecBlockers.push_back(
            {"no read permission", [](const std::string& szPath, const std::string& szKeep) {
                 fs::copy_file(szKeep, szPath);
                 ::chmod(szPath.c_str(), 0200);
             }});
    }
    for (const Blocker& roBlocker : vecBlockers) {
        for (const char* szName : {"Pdf.bin", "Roach.bin"}) {
            std::string szKeep =
                dataDir() + "/" + std::string(szName, 3) + (szName[0] == 'P' ? ".keep" : "ch.keep");
            roBlocker.fnPlace(SavePath(szName), szKeep);
        }
        LogCapture oLog;
        StartManagers();
        MyPlayerDataMgr* poData = MyPlayerDataMgr::GetInstance();
        MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
        EXPECT_EQ(poData->_iCoin, 0) << roBlocker.szName;
        EXPECT_FALSE(poAch->IsOwnRole(3)) << roBlocker.szName;
        poData->AddCoin(5);
        poData->SaveData();
        poData->SaveData();
        poAch->AddOwnRole(4, NewRole_Unlock);
        poAch->SaveData();
        ReleaseManagers();
        EXPECT_EQ(oLog.count(UNREADABLE_LINE), 2u) << roBlocker.szName;
        EXPECT_TRUE(oLog.contains("Pdf.bin")) << roBlocker.szName;
        EXPECT_TRUE(oLog.contains("Roach.bin")) << roBlocker.szName;
        // Nothing was put in the way of the blocked files either.
        EXPECT_EQ(FilesStartingWith("Pdf.bin"), std::vector<std::string>{"Pdf.bin"});
        EXPECT_EQ(FilesStartingWith("Roach.bin"), std::vector<std::string>{"Roach.bin"});
        for (const char* szName : {"Pdf.bin", "Roach.bin"})
            fs::remove(SavePath(szName));
    }

    // Once the files can be read again, the next start has the player's progress.
    fs::copy_file(dataDir() + "/Pdf.keep", SavePath("Pdf.bin"));
    fs::copy_file(dataDir() + "/Roach.keep", SavePath("Roach.bin"));
    StartManagers();
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iCoin, 70);
    EXPECT_FALSE(MyPlayerDataMgr::GetInstance()->_bNewPlayer);
    EXPECT_TRUE(MyRoleAchDataMgr::GetInstance()->IsOwnRole(3));
    EXPECT_EQ(ReadSave("Pdf.bin"), oPdf);
    EXPECT_EQ(ReadSave("Roach.bin"), oRoach);
}

// A FIFO or a directory in a save's place is refused with a line and the start goes on; a
// child process stands in for the start so that a start that blocks fails instead of hanging.
TEST_F(SaveRecoveryTest, ANonRegularFileInASavesPlaceDoesNotStopTheStart) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    struct Case {
        const char* szName;
        std::function<void(const std::string&)> fnPlace;
    };
    const std::vector<Case> vecCases = {
        {"fifo", [](const std::string& szPath) { ASSERT_EQ(::mkfifo(szPath.c_str(), 0600), 0); }},
        {"directory", [](const std::string& szPath) { fs::create_directory(szPath); }},
    };
    for (const Case& roCase : vecCases) {
        RemoveSaves();
        roCase.fnPlace(SavePath("Pdf.bin"));
        roCase.fnPlace(SavePath("Roach.bin"));
        EXPECT_EXIT(
            {
                ::alarm(20);
                LogCapture oLog;
                StartManagers();
                MyPlayerDataMgr::GetInstance()->SaveData();
                bool bRefused = oLog.count("not a regular file") == 2;
                bool bDefaults = MyRoleAchDataMgr::GetInstance()->RetriveLocalRoleCount() == 2;
                std::_Exit(bRefused && bDefaults ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << roCase.szName;
        struct stat oInfo;
        ASSERT_EQ(::lstat(SavePath("Pdf.bin").c_str(), &oInfo), 0);
        EXPECT_FALSE(S_ISREG(oInfo.st_mode)) << roCase.szName;
        fs::remove_all(SavePath("Pdf.bin"));
        fs::remove_all(SavePath("Roach.bin"));
    }
}

// A damaged save costs the player one save at most: the previous generation loads.
TEST_F(SaveRecoveryTest, ADamagedSaveLoadsThePreviousGeneration) {
    StartManagers();
    MyPlayerDataMgr* poData = MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    poData->AddCoin(50);
    poData->SaveData();
    poAch->AddOwnRole(3, NewRole_Unlock);
    poData->AddCoin(30);
    poData->SaveData();
    poAch->AddOwnRole(10, NewRole_Unlock);
    ReleaseManagers();

    Bytes oPdf = ReadSave("Pdf.bin");
    oPdf[40] ^= 0x01;
    WriteSave("Pdf.bin", oPdf);
    Bytes oRoach = ReadSave("Roach.bin");
    oRoach.resize(300);
    WriteSave("Roach.bin", oRoach);

    LogCapture oLog;
    StartManagers();
    poData = MyPlayerDataMgr::GetInstance();
    poAch = MyRoleAchDataMgr::GetInstance();
    EXPECT_FALSE(poData->_bNewPlayer);
    EXPECT_EQ(poData->_iCoin, 50);
    EXPECT_TRUE(poAch->IsOwnRole(3));
    EXPECT_FALSE(poAch->IsOwnRole(10));
    EXPECT_EQ(oLog.count("loaded its previous copy"), 2u);
    // The damaged files are kept, byte for byte, under dated names.
    std::vector<std::string> vecKept = FilesStartingWith("Pdf.bin.damaged-");
    ASSERT_EQ(vecKept.size(), 1u);
    EXPECT_EQ(ReadSave(vecKept[0].c_str()), oPdf);
    vecKept = FilesStartingWith("Roach.bin.damaged-");
    ASSERT_EQ(vecKept.size(), 1u);
    EXPECT_EQ(ReadSave(vecKept[0].c_str()), oRoach);

    // Play goes on from there and is saved as usual.
    poData->AddCoin(1);
    poData->SaveData();
    RestartManagers();
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iCoin, 51);
}

TEST_F(SaveRecoveryTest, WhenBothGenerationsAreDamagedTheyAreKeptAsideAndDefaultsWritten) {
    StartManagers();
    MyPlayerDataMgr::GetInstance()->AddCoin(50);
    MyPlayerDataMgr::GetInstance()->SaveData();
    ReleaseManagers();
    Bytes oCurrent = ReadSave("Pdf.bin");
    oCurrent.resize(100);
    Bytes oPrevious = ReadSave("Pdf.bin.prev");
    oPrevious[8] ^= 0x40;
    WriteSave("Pdf.bin", oCurrent);
    WriteSave("Pdf.bin.prev", oPrevious);

    LogCapture oLog;
    StartManagers();
    MyPlayerDataMgr* poData = MyPlayerDataMgr::GetInstance();
    EXPECT_TRUE(poData->_bNewPlayer);
    EXPECT_EQ(poData->_iCoin, 0);
    EXPECT_TRUE(oLog.contains("no readable generation left"));
    EXPECT_EQ(ReadSave("Pdf.bin").size(), 194u);
    std::vector<std::string> vecKept = FilesStartingWith("Pdf.bin.damaged-");
    ASSERT_EQ(vecKept.size(), 1u);
    vecKept.push_back(FilesStartingWith("Pdf.bin.prev.damaged-").at(0));
    std::vector<Bytes> vecBytes = {ReadSave(vecKept[0].c_str()), ReadSave(vecKept[1].c_str())};
    EXPECT_TRUE(std::find(vecBytes.begin(), vecBytes.end(), oCurrent) != vecBytes.end());
    EXPECT_TRUE(std::find(vecBytes.begin(), vecBytes.end(), oPrevious) != vecBytes.end());
}

TEST_F(SaveRecoveryTest, AFailedAchievementSaveIsRetriedByTheNextSave) {
    StartManagers();
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    {
        FaultyFileOps oDisk;
        // The new temporary file cannot be created: every save fails.
        for (int i = 0; i < 2; ++i) {
            oDisk.Arm(1, FaultyFileOps::Mode::Fail);
            if (i == 0)
                poAch->AddOwnRole(12, NewRole_Unlock);
            else
                poAch->SaveData();
            EXPECT_TRUE(oDisk.Injected());
        }
    }
    poAch->SaveData();
    RestartManagers();
    EXPECT_TRUE(MyRoleAchDataMgr::GetInstance()->IsOwnRole(12));
}

// What a start can see of the two files, in memory.
struct Progress {
    Bytes oPlayer;
    Bytes oRoles;
    bool operator==(const Progress& roOther) const {
        return oPlayer == roOther.oPlayer && oRoles == roOther.oRoles;
    }
};

Progress TakeProgress() {
    Progress oProgress;
    const MyPlayerDataMgr* poData = MyPlayerDataMgr::GetInstance();
    const int aiValues[] = {poData->_iCoin, poData->_iDiamond, poData->_iBestRecord,
                            poData->_iLastSelRoleID};
    const unsigned char* pucValues = reinterpret_cast<const unsigned char*>(aiValues);
    oProgress.oPlayer.assign(pucValues, pucValues + sizeof(aiValues));
    oProgress.oPlayer.insert(oProgress.oPlayer.end(), poData->_szName,
                             poData->_szName + sizeof(poData->_szName));
    const MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    const unsigned char* pucRoles = reinterpret_cast<const unsigned char*>(poAch->_aRoleSave);
    oProgress.oRoles.assign(pucRoles, pucRoles + sizeof(poAch->_aRoleSave));
    const unsigned char* pucAch = reinterpret_cast<const unsigned char*>(poAch->_aAchValue);
    oProgress.oRoles.insert(oProgress.oRoles.end(), pucAch, pucAch + sizeof(poAch->_aAchValue));
    return oProgress;
}

// A session of play: every step ends with the saves its changes call for, the last one with
// the saves a player leaving the game would make.
const std::vector<std::function<void()>>& SessionSteps() {
    static const std::vector<std::function<void()>> s_vecSteps = {
        [] { StartManagers(); },
        [] {
            MyPlayerDataMgr::GetInstance()->AddCoin(120);
            MyPlayerDataMgr::GetInstance()->SaveData();
        },
        [] { MyRoleAchDataMgr::GetInstance()->AddOwnRole(3, NewRole_Unlock); },
        [] {
            MyRoleAchDataMgr::GetInstance()->UpdateAchievement(AchType_RescueA, 30);
            MyRoleAchDataMgr::GetInstance()->SaveData();
        },
        [] {
            MyPlayerDataMgr* poData = MyPlayerDataMgr::GetInstance();
            poData->SetLastSelRoleID(3);
            poData->AddDiamond(-5);
            std::strcpy(poData->_szName, "Nick");
            poData->SaveData();
        },
        [] {
            MyRoleAchDataMgr::GetInstance()->UpdateAchievement(AchType_FloorA, 40);
            MyRoleAchDataMgr::GetInstance()->SaveData();
        },
        [] {
            MyPlayerDataMgr::GetInstance()->CheckAndSetBestRecord(40);
            MyPlayerDataMgr::GetInstance()->SaveData();
        },
        [] {
            MyPlayerDataMgr::GetInstance()->SaveData();
            MyRoleAchDataMgr::GetInstance()->SaveData();
        },
    };
    return s_vecSteps;
}

// Runs the session with the armed fault; after each step, what the owners hold and whether the
// fault struck during it. A cut ends the session there, as the process would end.
struct SavePoint {
    Progress oProgress;
    bool bFaulted;
};
std::vector<SavePoint> RunSession(const FaultyFileOps& roDisk) {
    std::vector<SavePoint> vecPoints;
    for (const std::function<void()>& fnStep : SessionSteps()) {
        bool bBefore = roDisk.Injected();
        fnStep();
        vecPoints.push_back({TakeProgress(), roDisk.Injected() != bBefore});
        if (roDisk.IsCut())
            break;
    }
    return vecPoints;
}

// Every call of every save of the session fails once, or is the last one before the power
// goes; the next start must find the last save that went through, or the one under way.
TEST_F(SaveRecoveryTest, EverySaveOfASessionSurvivesAFaultAtEveryCall) {
    FaultyFileOps oDisk;
    for (FaultyFileOps::Mode eMode : {FaultyFileOps::Mode::Fail, FaultyFileOps::Mode::Cut}) {
        int iRuns = 0;
        for (int iCall = 0;; ++iCall) {
            StopManagers();
            RemoveSaves();
            oDisk.Arm(iCall, eMode);
            std::vector<SavePoint> vecPoints = RunSession(oDisk);
            if (!oDisk.Injected())
                break;
            ++iRuns;
            oDisk.Arm(-1, eMode);
            std::size_t uLast = vecPoints.size() - 1;
            // The last point that no fault touched, and every point after it, may be on disk.
            std::size_t uClean = uLast;
            while (uClean > 0 && vecPoints[uClean].bFaulted)
                --uClean;

            RestartManagers();
            Progress oLoaded = TakeProgress();
            bool bPlayer = false;
            bool bRoles = false;
            for (std::size_t i = uClean; i <= uLast; ++i) {
                bPlayer = bPlayer || oLoaded.oPlayer == vecPoints[i].oProgress.oPlayer;
                bRoles = bRoles || oLoaded.oRoles == vecPoints[i].oProgress.oRoles;
            }
            const char* szMode = eMode == FaultyFileOps::Mode::Fail ? "fail" : "cut";
            EXPECT_TRUE(bPlayer) << szMode << " at call " << iCall;
            EXPECT_TRUE(bRoles) << szMode << " at call " << iCall;
            EXPECT_TRUE(FilesStartingWith("Pdf.bin.damaged").empty()) << szMode << " " << iCall;
            EXPECT_TRUE(FilesStartingWith("Roach.bin.damaged").empty()) << szMode << " " << iCall;
        }
        // Every save of the session makes several calls.
        EXPECT_GT(iRuns, 8 * 6);
    }
}

}  // namespace
