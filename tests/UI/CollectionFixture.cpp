/*
 * Sets up the collection tests on the real content and takes it down again, with panels that
 * record commands in place of the resident and reveal panels. SetUp prepares only the search paths
 * and the random seed. A test may then lay overlay files and must call Start before it uses the
 * scene, a panel or Tap, since Start creates the managers, the scene and the recording panels.
 * Taps are queued at the director and followed by one frame.
 */
#include "tests/UI/CollectionFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

RecordingUI* RecordingUI::create() {
    auto* poPanel = new RecordingUI();
    poPanel->autorelease();
    return poPanel;
}

bool RecordingUI::RunUI(UIRunType eType, void* pData, void*) {
    vecCommands.push_back(eType);
    // Only for this command is pData read as a list of new roles. Entries are appended, so several
    // reveals add up in vecNewRoles.
    if (eType == UIRun_ShowNewRole && pData) {
        const auto* poList = static_cast<const std::vector<ShowNewRoleData>*>(pData);
        vecNewRoles.insert(vecNewRoles.end(), poList->begin(), poList->end());
    }
    return true;
}

int RecordingUI::Count(UIRunType eType) const {
    int iCount = 0;
    for (UIRunType eGot : vecCommands)
        iCount += eGot == eType;
    return iCount;
}

void CollectionFixture::SetUp() {
    EngineFixture::SetUp();
    _strOverlay = dataDir() + "/overlay/";
    // Only the overlay's root and Data exist. An ofstream creates no folders, so OverlayFile
    // writes nothing into another subfolder.
    std::filesystem::create_directories(_strOverlay + "Data");
    std::vector<std::string> vecSearchPaths{_strOverlay};
    vecSearchPaths.insert(vecSearchPaths.end(), SEARCH_FOLDERS.begin(), SEARCH_FOLDERS.end());
    engine::FileUtils::getInstance().setSearchPaths(vecSearchPaths);
    // A fixed seed gives the drand48 family the same draws in every run.
    srand48(7);
}

void CollectionFixture::TearDown() {
    // Reverse order of Start, so that a manager goes before those created ahead of it, and the
    // engine goes last.
    MyChartsMgr::Release();
    MyUIMgr::Release();
    MyScreenMgr::Release();
    MyRoleAchDataMgr::Release();
    MyPlayerDataMgr::Release();
    ReleaseTableMgrs();
    MySetUp::Release();
    EngineFixture::TearDown();
}

void CollectionFixture::OverlayFile(const std::string& strPath, const std::string& strText) {
    std::ofstream(_strOverlay + strPath, std::ios::trunc) << strText;
    engine::FileUtils::getInstance().purgeCachedEntries();
}

void CollectionFixture::Start() {
    MySetUp::GetInstance();
    CreateTableMgrs();
    MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr::GetInstance();
    _poScene = runEmptyScene();
    MyScreenMgr::GetInstance();
    _poResident = RecordingUI::create();
    _poReveal = RecordingUI::create();
    AddPanel(UIIndex_StayResident, _poResident);
    AddPanel(UIIndex_NewRole, _poReveal);
    // Drops the lines logged during start-up, so a test sees only its own.
    log.clear();
}

void CollectionFixture::AddPanel(int iIndex, UIBase* poPanel) {
    ASSERT_NE(poPanel, nullptr);
    poPanel->SetUIIndex(iIndex);
    _poScene->addChild(poPanel);
    MyUIMgr::GetInstance()->RegisterUI(iIndex, poPanel);
}

void CollectionFixture::Tap(engine::Node* poNode) {
    ASSERT_NE(poNode, nullptr);
    const engine::Size& roSize = poNode->getContentSize();
    engine::Vec2 oAt =
        poNode->convertToWorldSpace(engine::Vec2(roSize.width / 2, roSize.height / 2));
    engine::Director& roDirector = engine::Director::getInstance();
    roDirector.queueTouchInDesignSpace(engine::TouchPhase::Began, 1, oAt);
    roDirector.queueTouchInDesignSpace(engine::TouchPhase::Ended, 1, oAt);
    Step();
}

void CollectionFixture::Step(int iFrames) {
    stepFrames(iFrames, 1.0f / 60.0f);
}

engine::Node* CollectionFixture::Named(engine::Node* poRoot, const std::string& strName) {
    return poRoot ? poRoot->findDescendantByName(strName) : nullptr;
}

std::vector<std::string> CollectionFixture::CallsOf(const std::string& strMethod) const {
    std::vector<std::string> vecCalls;
    for (const std::string& strCall : javaSide.calls)
        if (strCall.compare(0, strMethod.size() + 1, strMethod + " ") == 0)
            vecCalls.push_back(strCall);
    return vecCalls;
}
