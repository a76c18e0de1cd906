#include "tests/World/ShaftFixture.h"

#include <filesystem>
#include <fstream>
#include <new>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Frame/MyTimeMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/World/Segment.h"
#include "Classes/World/SegmentControler.h"
#include "engine/io/FileUtils.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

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
    if (!poItem->Init()) {
        Destroy(poItem);
        return nullptr;
    }
    poItem->UpdateAnim();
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
    return create(Money, 0);
}

void FakeSurprise::Install() {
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
    // The order of the application's exit: the pools first, then the frame and the tables.
    MyItemMgr::Release();
    MySpeedMgr::Release();
    MyTimeMgr::Release();
    MyScreenMgr::Release();
    MySceneMgr::Release();
    MyGameStateMgr::Release();
    MyPlayerDataMgr::Release();
    ReleaseTableMgrs();
    MySetUp::Release();
    FakeSurprise::Uninstall();
    EngineFixture::TearDown();
}

void ShaftFixture::WriteOverride(const std::string& szRelativePath, const std::string& szText) {
    std::filesystem::path oPath(_szOverrideDir + "/" + szRelativePath);
    std::filesystem::create_directories(oPath.parent_path());
    std::ofstream(oPath, std::ios::binary) << szText;
    engine::FileUtils::getInstance().purgeCachedEntries();
}

void ShaftFixture::BuildWorld(int eTheme, bool bControler) {
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    roFiles.setResourceRoot(_szResourceRoot);
    std::vector<std::string> vecSearchPaths{_szOverrideDir};
    vecSearchPaths.insert(vecSearchPaths.end(), SEARCH_FOLDERS.begin(), SEARCH_FOLDERS.end());
    roFiles.setSearchPaths(vecSearchPaths);
    MySetUp::GetInstance();
    CreateTableMgrs();
    MyPlayerDataMgr::GetInstance();
    MyGameStateMgr::GetInstance();
    MyItemMgr::GetInstance();
    MySceneMgr::GetInstance();
    MyScreenMgr::GetInstance();
    MyTimeMgr::GetInstance();
    MySpeedMgr::GetInstance();

    _poScene = engine::Scene::createWithPhysics();
    _poScene->getPhysicsWorld()->setAutoStep(false);
    _poScene->getPhysicsWorld()->setGravity(engine::Vec2(0.0f, -980.0f));
    engine::Node* poLayer = engine::Node::create();
    _poScene->addChild(poLayer);
    MySceneMgr::GetInstance()->ChangScene(SceneType_Main, poLayer);
    MyScreenMgr::GetInstance()->InitCheck();
    MySpeedMgr::GetInstance()->InitCheck();
    _poScrollLayer = MySpeedMgr::GetInstance()->_poScrollLayer;
    // The world simulates in the scroll layer's space, as the main scene sets it up.
    _poScene->getPhysicsWorld()->setFrameNode(_poScrollLayer);
    if (bControler) {
        _poControler = SegmentControler::create();
        _poScrollLayer->addChild(_poControler);
    }
    engine::Director::getInstance().runWithScene(_poScene);
    engine::Director::getInstance().mainLoop(0.0f);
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
    for (const auto& roEntry : poItems->GetWallSegmentMap())
        uCount += roEntry.second.size();
    for (const auto& roEntry : poItems->GetRoadSegmentMap())
        uCount += roEntry.second.size();
    return uCount;
}
