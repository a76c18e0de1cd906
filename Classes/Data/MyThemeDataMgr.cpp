/*
 * Keeps the theme rows of "Data/Theme.json" and a pointer to the current one, which a theme change
 * event moves. A change takes out the old theme's sprite frames and search path, then puts in the
 * new folder and loads its sheet. Treasure roles are drawn from whichever row is current, so they
 * follow the last successful change.
 */
#include "Classes/Data/MyThemeDataMgr.h"

#include <cstdlib>

#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "engine/events/EventCustom.h"
#include "engine/io/FileUtils.h"
#include "engine/sprite/SpriteFrameCache.h"

MyThemeDataMgr* MyThemeDataMgr::_poInstance = nullptr;

MyThemeDataMgr* MyThemeDataMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyThemeDataMgr();
    return _poInstance;
}

void MyThemeDataMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyThemeDataMgr::MyThemeDataMgr() {
    _poDefault = new ThemeData();
    // Pointing at the default row from the start keeps GetCurrentData() from returning null before
    // the first theme change.
    _poCurrent = _poDefault;
    InitData();
    RegistEventThemeChange();
}

MyThemeDataMgr::~MyThemeDataMgr() {
    // Unregistered first, so that no theme event can reach rows that are being freed.
    UnregistEventThemeChange();
    delete _poDefault;
    ClearData();
}

void MyThemeDataMgr::InitData() {
    LoadJsonTable("Data/Theme.json", [this](const rapidjson::Value& oValue) {
        MyJsonRow oRow(oValue, "ThemeData");
        auto poRow = std::make_unique<ThemeData>();
        poRow->eType = static_cast<ThemeType>(oRow.GetEnum("Theme_ID", "eType", ThemeType_KUSO));
        poRow->strLayer = oRow.GetString("Theme_Layer");
        poRow->strSound = oRow.GetString("Theme_Sound");
        poRow->strResources1 = oRow.GetString("Resources_1");
        poRow->strResources2 = oRow.GetString("Resources_2");
        poRow->usTreasureOriginID = oRow.GetUShort("Theme_PartnerID", "usTreasureOriginID");
        poRow->usTreasureRoleID1 = oRow.GetUShort("Theme_Role_1", "usTreasureRoleID1");
        poRow->usTreasureRoleID2 = oRow.GetUShort("Theme_Role_2", "usTreasureRoleID2");
        _oRows.Add(poRow->eType, std::move(poRow));
    });
}

void MyThemeDataMgr::ClearData() {
    // The current row is owned by the table; fall back so nothing dangles.
    _poCurrent = _poDefault;
    _oRows.Clear();
}

ThemeData* MyThemeDataMgr::GetData(int eType) {
    ThemeData* poRow = _oRows.Find(eType);
    if (poRow)
        return poRow;
    MyDebug::Log(LogType_Table, "MyThemeDataMgr::GetData can't find %d", eType);
    return _poDefault;
}

// The destiny decides which of the two treasure roles is the rare one. With the limit at 5, a draw
// of 3 gives destiny 0 the first role and destiny 1 the second; a draw of 5 is already common and
// gives them the other way round.
unsigned short MyThemeDataMgr::GetTreasureRole(char cDestiny) {
    int iRandom = static_cast<int>(lrand48() % 100);
    bool bRare = iRandom < MySetUp::_TREASURE_SSR_PROB;
    switch (cDestiny) {
        case 0:
            return bRare ? _poCurrent->usTreasureRoleID1 : _poCurrent->usTreasureRoleID2;
        case 1:
            return bRare ? _poCurrent->usTreasureRoleID2 : _poCurrent->usTreasureRoleID1;
        default:
            MyDebug::Log(LogType_Table, "MyThemeDataMgr::GetTreasureRole can't cDestiny_ %d",
                         cDestiny);
            return 0;
    }
}

// The new row is looked up before anything is removed, so an unknown theme leaves the current one
// fully in place. Choosing the current theme again is not skipped: its sheet and folder are taken
// out and put back.
void MyThemeDataMgr::ChangeTheme(int eType) {
    ThemeData* poRow = _oRows.Find(eType);
    if (!poRow) {
        MyDebug::Log(LogType_Table, "MyThemeDataMgr::OnEventThemeChange can't find %d", eType);
        return;
    }
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    // While the current row has no theme type, there is no sheet or folder to take out.
    if (_poCurrent->eType != ThemeType_None) {
        // The frames go while the old folder is still a search path, so that the sheet's name
        // still leads to the old theme's file.
        engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(SCENE_PLIST);
        // Removing the path also forgets where "Scene.plist" and "Scene.pvr.ccz" were found,
        // so the next load finds the new theme's sheet.
        roFiles.removeSearchPath(_poCurrent->strLayer);
    }
    _poCurrent = poRow;
    // The folder has to be added before the check below, which looks for the sheet by a name that
    // may exist only there.
    roFiles.addSearchPath(_poCurrent->strLayer);
    // The theme's segments are built by later listeners of the same change; their pictures must
    // find the theme's sheet already loaded.
    if (!_poCurrent->strResources1.empty() && roFiles.isFileExist(_poCurrent->strResources1)) {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(_poCurrent->strResources1,
                                                                        _poCurrent->strResources2);
    }
}

void MyThemeDataMgr::OnEventThemeChange(engine::EventCustom* poEvent) {
    // The event carries a pointer to the theme as an int; an event without one changes nothing.
    const int* piTheme = static_cast<const int*>(poEvent->getUserData());
    if (piTheme)
        ChangeTheme(*piTheme);
}
