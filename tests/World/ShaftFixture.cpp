/*
 * Builds the world that shaft tests run in and replaces the item manager's four creation hooks
 * with fakes that count what they build. SetUp prepares only the folders, so a test may still
 * change the content root or write overrides before BuildWorld creates the stage. BuildWorld then
 * borrows the scene, scroll layer and controller pointers from that stage, which stays their
 * source until TearDown resets it. Install is left to the test, while TearDown clears the hooks in
 * any case.
 */
#include "tests/World/ShaftFixture.h"

#include <filesystem>
#include <fstream>
#include <new>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "engine/io/FileUtils.h"
#include "tools/common/GameStage.h"

#ifndef CRYPTRAIL_SOURCE_DIR
#define CRYPTRAIL_SOURCE_DIR "."
#endif

int FakeSurprise::_iBuilt = 0;

FakeSurprise* FakeSurprise::create(Kind eKind, unsigned short usRowID) {
    FakeSurprise* poItem = new (std::nothrow) FakeSurprise();
    if (!poItem)
        return nullptr;
    poItem->_eKind = eKind;
    poItem->_usRowID = usRowID;
    // The item has not joined the autorelease pool yet, so a failed Init has to be cleaned up
    // here, and _iBuilt does not count it.
    if (!poItem->Init()) {
        Destroy(poItem);
        return nullptr;
    }
    poItem->UpdateAnim();
    // From here the pool owns the creating reference, so a caller that wants the item past the
    // next drain has to retain it.
    poItem->autorelease();
    ++_iBuilt;
    return poItem;
}

MyItem* FakeSurprise::CreateTrap(TrapData* poData) {
    return create(Trap, poData->usID);
}

MyItem* FakeSurprise::CreateOrigin(OriginData* poData) {
    return create(Origin, poData->usID);
}

MyItem* FakeSurprise::CreateTreasure(OriginData* poData) {
    return create(Treasure, poData->usID);
}

MyItem* FakeSurprise::CreateMoney() {
    // Money comes without a table row, so its row ID is simply 0.
    return create(Money, 0);
}

void FakeSurprise::Install() {
    // The count is static and outlives a test, so it restarts here.
    _iBuilt = 0;
    MyItemMgr::_pfnCreateTrap = &CreateTrap;
    MyItemMgr::_pfnCreateOrigin = &CreateOrigin;
    MyItemMgr::_pfnCreateTreasure = &CreateTreasure;
    MyItemMgr::_pfnCreateMoney = &CreateMoney;
}

void FakeSurprise::Uninstall() {
    MyItemMgr::_pfnCreateTrap = nullptr;
    MyItemMgr::_pfnCreateOrigin = nullptr;
    MyItemMgr::_pfnCreateTreasure = nullptr;
    MyItemMgr::_pfnCreateMoney = nullptr;
}

void ShaftFixture::SetUp() {
    EngineFixture::SetUp();
    _szResourceRoot = std::string(CRYPTRAIL_SOURCE_DIR) + "/tests/World/fixtures";
    _szOverrideDir = dataDir() + "/override";
    std::filesystem::create_directories(_szOverrideDir);
}

void ShaftFixture::TearDown() {
    // The stage goes while the engine is still up. The borrowed scene, layer and controller
    // pointers are not to be used after this.
    _poStage.reset();
    FakeSurprise::Uninstall();
    EngineFixture::TearDown();
}

void ShaftFixture::WriteOverride(const std::string& szRelativePath, const std::string& szText) {
    std::filesystem::path oPath(_szOverrideDir + "/" + szRelativePath);
    std::filesystem::create_directories(oPath.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // cached lookups are purged.
    std::ofstream(oPath, std::ios::binary) << szText;
    engine::FileUtils::getInstance().purgeCachedEntries();
}

void ShaftFixture::BuildWorld(int eTheme, bool bControler) {
    GameStageOptions oOptions;
    oOptions.strName = "shaft-test";
    oOptions.strResourceRoot = _szResourceRoot;
    // Placed first so that an override is found before a file of the same name in the other search
    // paths.
    oOptions.vecSearchPaths.insert(oOptions.vecSearchPaths.begin(), _szOverrideDir);
    oOptions.strWritableDir = dataDir();
    _poStage = std::make_unique<GameStage>(oOptions);
    PlayAreaOptions oArea;
    oArea.oGravity = engine::Vec2(0.0f, -980.0f);
    oArea.bSegmentControler = bControler;
    _poStage->BuildPlayArea(oArea);
    _poScene = _poStage->GetScene();
    _poScrollLayer = _poStage->GetScrollLayer();
    _poControler = _poStage->GetSegmentControler();
    // Theme and state are set through the managers' shared instances, so this follows the building
    // of the stage.
    ChangeTheme(eTheme);
    ChangeState(GameState_Wait);
}

void ShaftFixture::ChangeState(GameState eState) {
    MyGameStateMgr::GetInstance()->ChangGameState(eState);
}

void ShaftFixture::ChangeTheme(int eTheme) {
    MyPlayerDataMgr::GetInstance()->SetThemeType(static_cast<ThemeType>(eTheme));
}

void ShaftFixture::Step(int iCount) {
    stepFrames(iCount, MySetUp::_TIME_SPEED);
}

std::vector<Segment*> ShaftFixture::Stack(const MyQueue<Segment*>& roQueue) {
    std::vector<Segment*> vecStack;
    for (unsigned short i = 0; i < roQueue.GetCount(); ++i)
        vecStack.push_back(roQueue.GetData(i));
    return vecStack;
}

std::size_t ShaftFixture::PooledSegments() {
    std::size_t uCount = 0;
    MyItemMgr* poItems = MyItemMgr::GetInstance();
    // Each map entry holds a container of segments, so the sizes are summed; counting entries
    // would give the number of keys.
    for (const auto& roEntry : poItems->GetWallSegmentMap())
        uCount += roEntry.second.size();
    for (const auto& roEntry : poItems->GetRoadSegmentMap())
        uCount += roEntry.second.size();
    return uCount;
}
