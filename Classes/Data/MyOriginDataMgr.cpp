/*
 * Partner rows are loaded from a JSON table, and a candidate list is kept of those that fit the
 * current theme and partner mask. Theme and mask arrive by separate events; either one rebuilds
 * the list from both values. GetDataByRandom draws from that list, while GetData looks up the
 * whole table by identifier. Until a theme and a mask have both been set, the list is empty and
 * draws give the default row.
 */
#include "Classes/Data/MyOriginDataMgr.h"

#include <cstdlib>

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"
#include "engine/events/EventCustom.h"

MyOriginDataMgr* MyOriginDataMgr::_poInstance = nullptr;

MyOriginDataMgr* MyOriginDataMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyOriginDataMgr();
    return _poInstance;
}

void MyOriginDataMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyOriginDataMgr::MyOriginDataMgr() {
    _poDefault = new OriginData();
    InitData();
    RegistEventThemeChange();
    RegistEventOriginUpdate();
}

MyOriginDataMgr::~MyOriginDataMgr() {
    UnregistEventThemeChange();
    UnregistEventOriginUpdate();
    delete _poDefault;
    ClearData();
}

void MyOriginDataMgr::InitData() {
    LoadJsonTable("Data/Partner.json", [this](const rapidjson::Value& oValue) {
        MyJsonRow oRow(oValue, "OriginData");
        auto poRow = std::make_unique<OriginData>();
        poRow->usID = oRow.GetUShort("INDEX", "usID");
        poRow->usOrigin = oRow.GetUShort("Partner_Mask", "usOrigin");
        poRow->eThemeType = oRow.GetUChar("Theme_Type", "eThemeType");
        poRow->ucImageShift = oRow.GetUChar("Partner_Combine", "ucImageShift");
        poRow->ucEnergy = oRow.GetUChar("Partner_Cost", "ucEnergy");
        poRow->strPath = oRow.GetString("Trap_path");
        poRow->ucAddSize = oRow.GetUChar("Partner_NB", "ucAddSize");
        poRow->oSize.width = oRow.GetFloat("Partner_X");
        poRow->oSize.height = oRow.GetFloat("Partner_Y");
        _oRows.Add(poRow->usID, std::move(poRow));
    });
}

void MyOriginDataMgr::ClearData() {
    // The candidates are raw pointers to rows owned by _oRows, so the list is emptied before the
    // rows are freed.
    _vecRandom.clear();
    _oRows.Clear();
}

OriginData* MyOriginDataMgr::GetData(unsigned short usID) {
    OriginData* poRow = _oRows.Find(usID);
    if (poRow)
        return poRow;
    MyDebug::Log(LogType_Table, "MyOriginDataMgr::GetData can't find %d", usID);
    return _poDefault;
}

OriginData* MyOriginDataMgr::GetDataByRandom() {
    if (_vecRandom.empty()) {
        MyDebug::Log(LogType_Table, "MyOriginDataMgr::GetDataByRandom size = 0");
        return _poDefault;
    }
    // lrand48 gives no negative numbers, so the remainder is a valid position. With 5 candidates,
    // a draw of 13 picks position 3. Each call advances the random sequence shared with the rest
    // of the program.
    return _vecRandom[static_cast<unsigned long>(lrand48()) % _vecRandom.size()];
}

void MyOriginDataMgr::InitRandomList(int eThemeType, unsigned short usOriginMask) {
    // Both values are remembered because an event brings just one of them and the rebuild needs
    // the other.
    _eThemeType = eThemeType;
    _usOriginMask = usOriginMask;
    _vecRandom.clear();
    // The map is walked in identifier order, so the same theme and mask give the same list order,
    // and a seeded draw picks the same row.
    for (const auto& oEntry : _oRows.GetMap()) {
        OriginData* poRow = oEntry.second;
        // Both fields are bit sets. A row with theme bits 6 fits theme 2 or 4 but not 1, and a
        // mask of 0 leaves no candidates.
        if ((poRow->eThemeType & eThemeType) && (poRow->usOrigin & usOriginMask)) {
            _vecRandom.push_back(poRow);
        }
    }
}

void MyOriginDataMgr::RegistEventOriginUpdate() {
    RegistCustomEvent(_poOriginListener, EVENT_ORIGIN_UPDATE, 2,
                      [this](engine::EventCustom* poEvent) { OnEventOriginUpdate(poEvent); });
}

void MyOriginDataMgr::UnregistEventOriginUpdate() {
    UnregistCustomEvent(_poOriginListener);
}

void MyOriginDataMgr::OnEventThemeChange(engine::EventCustom* poEvent) {
    const int* piTheme = static_cast<const int*>(poEvent->getUserData());
    if (piTheme)
        InitRandomList(*piTheme, _usOriginMask);
}

void MyOriginDataMgr::OnEventOriginUpdate(engine::EventCustom* poEvent) {
    // The sender must pass a pointer to an unsigned short here, unlike the theme event, whose
    // payload is an int.
    const unsigned short* pusMask = static_cast<const unsigned short*>(poEvent->getUserData());
    if (pusMask)
        InitRandomList(_eThemeType, *pusMask);
}
