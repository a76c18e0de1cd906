/*
 * Loads the segment rows from "Data/Scene.json" and serves them by identifier or by a weighted
 * draw for a kind and level. The table owns the rows, while one draw list per kind points at the
 * same objects. The lists are sealed once after loading and locked again when the game enters the
 * wait state or the theme changes. A lookup that finds nothing logs and returns a shared default
 * row, so callers get a row to read instead of null.
 */
#include "Classes/Data/MySegmentDataMgr.h"

#include <climits>

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "engine/events/EventCustom.h"

MySegmentDataMgr* MySegmentDataMgr::_poInstance = nullptr;

MySegmentDataMgr* MySegmentDataMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MySegmentDataMgr();
    return _poInstance;
}

void MySegmentDataMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MySegmentDataMgr::MySegmentDataMgr() {
    _poDefault = new SegmentData();
    // INT_MAX puts the default row beyond the levels of a run wherever its appearance level is
    // compared.
    _poDefault->iAppearLevel = INT_MAX;
    // The table is filled before the listeners are registered, so the first event already finds
    // complete lists to lock.
    InitData();
    RegistEventGameStateChange();
    RegistEventThemeChange();
}

MySegmentDataMgr::~MySegmentDataMgr() {
    UnregistEventGameStateChange();
    UnregistEventThemeChange();
    delete _poDefault;
    ClearData();
}

void MySegmentDataMgr::InitData() {
    LoadJsonTable("Data/Scene.json", [this](const rapidjson::Value& oValue) {
        MyJsonRow oRow(oValue, "SegmentData");
        auto poRow = std::make_unique<SegmentData>();
        poRow->usID = oRow.GetUShort("INDEX", "usID");
        poRow->eSegmentType =
            static_cast<SegmentType>(oRow.GetEnum("Scene_Type", "eSegmentType", SegmentType_Max));
        poRow->strPath = oRow.GetString("Scene_path");
        poRow->iAppearLevel = oRow.GetInt("Scene_Ap");
        poRow->Prob = oRow.GetUChar("Scene_Pc", "Prob");
        poRow->UseLevel = oRow.GetUChar("Scene_Fl", "UseLevel");
        // The draw list gets the pointer that Add returns, so both views share one row and
        // ownership stays with the table.
        SegmentData* poRaw = _oRows.Add(poRow->usID, std::move(poRow));
        _mapRandom[poRaw->eSegmentType].Append(poRaw);
    });
    // Sealing waits for the end of the file, because rows of one kind may stand anywhere in it.
    for (auto& oEntry : _mapRandom)
        oEntry.second.Seal();
}

void MySegmentDataMgr::ClearData() {
    // The lists go first, since they hold pointers to rows that the table is about to free.
    _mapRandom.clear();
    _oRows.Clear();
}

SegmentData* MySegmentDataMgr::GetData(unsigned short usID) {
    SegmentData* poRow = _oRows.Find(usID);
    if (poRow)
        return poRow;
    MyDebug::Log(LogType_Table, "MySegmentDataMgr::GetData can't find %d", usID);
    return _poDefault;
}

SegmentData* MySegmentDataMgr::GetDataByRandom(SegmentType eType, int iLevel) {
    // A find, not operator[], so that asking for an unknown kind does not leave an empty list in
    // the map.
    auto it = _mapRandom.find(eType);
    if (it == _mapRandom.end()) {
        MyDebug::Log(LogType_Table, "MySegmentDataMgr::GetDataByRandom can't find %d", eType);
        return _poDefault;
    }
    SegmentData* poRow = nullptr;
    int iRandom = 0;
    switch (it->second.Draw(iLevel, poRow, iRandom)) {
        case RandomSegment::DrawResult_Drawn:
            return poRow;
        case RandomSegment::DrawResult_NothingUnlocked:
            MyDebug::Log(LogType_Table, "MySegmentDataMgr::GetDataByRandom %d size = 0", eType);
            break;
        case RandomSegment::DrawResult_ZeroWeight:
            // Unlocked rows that all weigh 0 leave nothing to cut the draw into.
            MyDebug::Log(LogType_Table, "MySegmentDataMgr::GetDataByRandom %d weight sum = 0",
                         eType);
            break;
        case RandomSegment::DrawResult_ProbError:
            MyDebug::Log(LogType_Table, "MySegmentDataMgr::GetDataByRandom Prob error %d", iRandom);
            break;
    }
    return _poDefault;
}

void MySegmentDataMgr::InitRandomMap() {
    for (auto& oEntry : _mapRandom)
        oEntry.second.Lock();
}

void MySegmentDataMgr::OnEventGameStateChange(engine::EventCustom* poEvent) {
    if (MyGameStateMgr::GetEventGameState(poEvent) == GameState_Wait)
        InitRandomMap();
}

// The event's theme is not needed: the lists hold the segments of the whole table, so they are
// locked again and not rebuilt.
void MySegmentDataMgr::OnEventThemeChange(engine::EventCustom*) {
    InitRandomMap();
}
