/*
 * Sets up and tears down the surroundings for tests of the platform bridges. Recording panels
 * stand in the UI manager under four indexes, so whatever is sent to those indexes ends up as a
 * list of commands the test can read. Tear-down drops the fixture's panel references first, then
 * the managers, then the engine.
 */
#include "tests/Platform/PlatformFixture.h"

#include <cstdlib>
#include <string>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Platform/LeaderBoardData.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "Classes/UI/MyUIMgr.h"
#include "engine/io/FileUtils.h"

RecordingPanel* RecordingPanel::create() {
    auto* poPanel = new RecordingPanel();
    poPanel->autorelease();
    return poPanel;
}

bool RecordingPanel::RunUI(UIRunType eType, void* pData, void*) {
    Command oCommand{eType, false, ""};
    // The payload is an untyped pointer, so the command type alone decides the cast. Its contents
    // are copied because the sender's object may not outlive the call; a null payload leaves the
    // defaults.
    if (pData && (eType == UIRun_NewbieFBLinkResult || eType == UIRun_FBItfLinkResult))
        oCommand.bFlag = *static_cast<bool*>(pData);
    if (pData && (eType == UIRun_AddRankRow || eType == UIRun_AddListRow)) {
        const auto* poRow = static_cast<const LeaderBoardData*>(pData);
        oCommand.strRow = std::to_string(poRow->Place) + " " + std::to_string(poRow->RoleID) + " " +
                          poRow->Name + " " + std::to_string(poRow->Record);
    }
    vecCommands.push_back(oCommand);
    return true;
}

void PlatformFixture::SetUp() {
    EngineFixture::SetUp();
    engine::FileUtils::getInstance().setSearchPaths({"Data"});
    // A fixed seed makes the drand48 family repeat the same sequence in each test.
    srand48(7);
    for (int iIndex : {UIIndex_LeaderBoard, UIIndex_Newbie, UIIndex_FBItf, UIIndex_Friend}) {
        _apoPanels[iIndex] = RecordingPanel::create();
        // create() hands out an autoreleased panel, so this reference keeps it alive until
        // TearDown releases it.
        _apoPanels[iIndex]->retain();
        MyUIMgr::GetInstance()->RegisterUI(iIndex, _apoPanels[iIndex]);
    }
    MyRoleDataMgr::GetInstance();
    MyRoleAchDataMgr::GetInstance();
    MyPlayerDataMgr::GetInstance();
    log.clear();
}

void PlatformFixture::TearDown() {
    for (RecordingPanel*& rpoPanel : _apoPanels) {
        if (rpoPanel)
            rpoPanel->release();
        rpoPanel = nullptr;
    }
    ReleaseManagers();
    EngineFixture::TearDown();
}

void PlatformFixture::ReleaseManagers() {
    MyChartsMgr::Release();
    MyPlatformInterface::Release();
    MyFBMgr::Release();
    MyUIMgr::Release();
    MyPlayerDataMgr::Release();
    MyRoleAchDataMgr::Release();
    MyRoleDataMgr::Release();
}
