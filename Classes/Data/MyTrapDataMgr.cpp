/*
 * Loads the trap rows of "Data/Trap.json" and draws one by placement and level. The draw lists are
 * not built at load but on each theme change, from the rows whose theme bits match, so before the
 * first change every draw returns the default row. Entering the wait state locks the existing
 * lists again without rebuilding them. The table owns the rows, and the lists only point at them.
 */
#include "Classes/Data/MyTrapDataMgr.h"

#include <climits>

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "engine/events/EventCustom.h"

MyTrapDataMgr* MyTrapDataMgr::_poInstance = nullptr;

MyTrapDataMgr* MyTrapDataMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyTrapDataMgr();
    return _poInstance;
}

void MyTrapDataMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyTrapDataMgr::MyTrapDataMgr() {
    _poDefault = new TrapData();
    // Keeps the default row beyond the levels of a run wherever its appearance level is compared.
    _poDefault->iAppearLevel = INT_MAX;
    InitData();
    RegistEventGameStateChange();
    RegistEventThemeChange();
}

MyTrapDataMgr::~MyTrapDataMgr() {
    UnregistEventGameStateChange();
    UnregistEventThemeChange();
    delete _poDefault;
    ClearData();
}

void MyTrapDataMgr::InitData() {
    LoadJsonTable("Data/Trap.json", [this](const rapidjson::Value& oValue) {
        MyJsonRow oRow(oValue, "TrapData");
        auto poRow = std::make_unique<TrapData>();
        poRow->usID = oRow.GetUShort("INDEX", "usID");
        poRow->eThemeType = oRow.GetUChar("Theme_Type", "eThemeType");
        poRow->ucImageShift = oRow.GetUChar("Trap_Combine", "ucImageShift");
        poRow->eType = oRow.GetEnum("Trap_Type", "eType", TRAP_TYPE_LIMIT - 1);
        // A rejected kind has no placement, so no segment ever asks for it.
        bool bRejected = poRow->eType == 0 && oRow.GetInt("Trap_Type") != 0;
        // The hundreds of the kind select the placement: 205 gives 205 / 100 + 1 = 3, and 0 to 99
        // give 1. Kind 0 is therefore a real kind with a placement, and only the raw number tells
        // it from a rejected one.
        poRow->ePosition =
            bRejected ? TrapPosition_None : static_cast<TrapPosition>(poRow->eType / 100 + 1);
        poRow->ucEnergy = oRow.GetUChar("Trap_Cost", "ucEnergy");
        poRow->strPath = oRow.GetString("Trap_path");
        poRow->strPath2 = oRow.GetString("Trap_path_2");
        poRow->oSize.width = oRow.GetFloat("Trap_X");
        poRow->oSize.height = oRow.GetFloat("Trap_Y");
        poRow->iAppearLevel = oRow.GetInt("Trap_Ap");
        poRow->Prob = oRow.GetUChar("Trap_Pc", "Prob");
        poRow->iParam1 = oRow.GetInt("Trap_P1");
        poRow->iParam2 = oRow.GetInt("Trap_P2");
        poRow->eDeadAnimType =
            static_cast<DeadAnimType>(oRow.GetEnum("Dead_Anim", "DeadAnimType", DeadAnimType_Max));
        _oRows.Add(poRow->usID, std::move(poRow));
    });
}

void MyTrapDataMgr::ClearData() {
    // Cleared before the table, because the lists point at its rows.
    _mapRandom.clear();
    _oRows.Clear();
}

TrapData* MyTrapDataMgr::GetData(unsigned short usID) {
    TrapData* poRow = _oRows.Find(usID);
    if (poRow)
        return poRow;
    MyDebug::Log(LogType_Table, "MyTrapDataMgr::GetData can't find %d", usID);
    return _poDefault;
}

TrapData* MyTrapDataMgr::GetDataByRandom(TrapPosition ePosition, int iLevel) {
    auto it = _mapRandom.find(ePosition);
    // A placement without any row in the current theme has no list at all, so it ends here and not
    // in the draw.
    if (it == _mapRandom.end()) {
        MyDebug::Log(LogType_Table, "MyTrapDataMgr::GetDataByRandom can't find %d", ePosition);
        return _poDefault;
    }
    TrapData* poRow = nullptr;
    int iRandom = 0;
    // Only a failed weight draw is logged. Having nothing to draw is an ordinary outcome, and the
    // caller sees it as the default row.
    switch (it->second.Draw(iLevel, poRow, iRandom)) {
        case RandomTrap::DrawResult_Drawn:
            return poRow;
        case RandomTrap::DrawResult_ProbError:
            MyDebug::Log(LogType_Table, "MyTrapDataMgr::GetDataByRandom Prob error %d", iRandom);
            break;
        case RandomTrap::DrawResult_NothingUnlocked:  // no trap yet at this level
        case RandomTrap::DrawResult_ZeroWeight:
            break;
    }
    return _poDefault;
}

// The old lists are dropped first, so no row of the previous theme stays drawable.
void MyTrapDataMgr::InitRandomMap(int eThemeType) {
    _mapRandom.clear();
    for (const auto& oEntry : _oRows.GetMap()) {
        TrapData* poRow = oEntry.second;
        // Both sides are bit masks: a row with theme bits 3 is listed for theme 1 and for theme 2,
        // but not for theme 4, as 3 & 4 is 0. A row with no bits set is never listed.
        if (poRow->eThemeType & eThemeType)
            _mapRandom[poRow->ePosition].Append(poRow);
    }
    // Each list is sealed only after all its rows are in.
    for (auto& oEntry : _mapRandom)
        oEntry.second.Seal();
}

// Keeps the rows of the current theme and only resets the lists; before the first theme change
// there are none and the loop does nothing.
void MyTrapDataMgr::InitRandomMap() {
    for (auto& oEntry : _mapRandom)
        oEntry.second.Lock();
}

void MyTrapDataMgr::OnEventGameStateChange(engine::EventCustom* poEvent) {
    if (MyGameStateMgr::GetEventGameState(poEvent) == GameState_Wait)
        InitRandomMap();
}

void MyTrapDataMgr::OnEventThemeChange(engine::EventCustom* poEvent) {
    const int* piTheme = static_cast<const int*>(poEvent->getUserData());
    // Without a theme in the event the previous lists stay in use.
    if (piTheme)
        InitRandomMap(*piTheme);
}
