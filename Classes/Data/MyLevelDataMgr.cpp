/*
 * Level bands are read from a JSON table, sorted by start level, and served through a cursor that
 * stays on the current band. GetData moves the cursor forward until a band contains the level, and
 * the GameState_Wait event puts it back to the start. Because the cursor is shared by all callers,
 * levels must be asked for in rising order between two resets.
 */
#include "Classes/Data/MyLevelDataMgr.h"

#include <algorithm>
#include <climits>

#include "Classes/Data/MyJsonTable.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "engine/events/EventCustom.h"

MyLevelDataMgr* MyLevelDataMgr::_poInstance = nullptr;

MyLevelDataMgr* MyLevelDataMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyLevelDataMgr();
    return _poInstance;
}

void MyLevelDataMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyLevelDataMgr::MyLevelDataMgr() {
    _poDefault = new LevelData();
    // The default row's chances and energy are 0, so a level without a band offers nothing.
    _poDefault->iStartLevel = INT_MAX;
    _poDefault->iEndLevel = INT_MAX;
    InitData();
    InitCache();
    RegistEventGameStateChange();
}

MyLevelDataMgr::~MyLevelDataMgr() {
    UnregistEventGameStateChange();
    delete _poDefault;
    ClearData();
}

void MyLevelDataMgr::InitData() {
    // Rows are appended to the lists, so a reload needs ClearData first.
    LoadJsonTable("Data/Trap_Level.json", [this](const rapidjson::Value& oValue) {
        MyJsonRow oRow(oValue, "LevelData");
        auto poRow = std::make_unique<LevelData>();
        poRow->iStartLevel = oRow.GetInt("TL_S");
        poRow->iEndLevel = oRow.GetInt("TL_E");
        if (poRow->iEndLevel == -1)
            poRow->iEndLevel = INT_MAX;
        poRow->ucEnergy = oRow.GetUChar("TL_Cost", "ucEnergy");
        poRow->ucOriginProb = oRow.GetUChar("Partner_Increase_Pc", "ucOriginProb");
        poRow->ucMoneyProb = oRow.GetUChar("Money_Pc", "ucMoneyProb");
        _vecList.push_back(poRow.get());
        _vecOwned.push_back(std::move(poRow));
    });
    // Bands with equal start levels keep their table order, so the one listed first is met first.
    std::stable_sort(_vecList.begin(), _vecList.end(), [](const LevelData* a, const LevelData* b) {
        return a->iStartLevel < b->iStartLevel;
    });
    _uiCursor = 0;
}

void MyLevelDataMgr::ClearData() {
    _vecList.clear();
    _vecOwned.clear();
    _uiCursor = 0;
}

LevelData* MyLevelDataMgr::GetData(int iLevel) {
    // With bands 1 to 10 and 11 to 20, asking for 12 moves the cursor to the second band. Asking
    // for 5 afterwards finds no match there and runs off the end.
    while (_uiCursor < _vecList.size()) {
        LevelData* poRow = _vecList[_uiCursor];
        if (poRow->iStartLevel <= iLevel && iLevel <= poRow->iEndLevel)
            return poRow;
        ++_uiCursor;
    }
    MyDebug::Log(LogType_Table, "MyLevelDataMgr::GetData can't find level %d", iLevel);
    return _poDefault;
}

void MyLevelDataMgr::InitCache() {
    _uiCursor = 0;
}

void MyLevelDataMgr::OnEventGameStateChange(engine::EventCustom* poEvent) {
    if (MyGameStateMgr::GetEventGameState(poEvent) == GameState_Wait)
        InitCache();
}
