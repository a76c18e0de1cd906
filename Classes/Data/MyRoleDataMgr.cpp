/*
 * Holds the role table and draws random roles from it. The rows are grouped by theme once at load,
 * and InitRandomMap groups the owned roles of the current theme again by origin bit for
 * GetDataByRandom. That second grouping is rebuilt whenever a theme event or a role list event
 * arrives, since it depends on both the theme and the bOwn flags. All groups borrow pointers to
 * the rows in _oRows.
 */
#include "Classes/Data/MyRoleDataMgr.h"

#include <cstdlib>

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "engine/events/EventCustom.h"

MyRoleDataMgr* MyRoleDataMgr::_poInstance = nullptr;

MyRoleDataMgr* MyRoleDataMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyRoleDataMgr();
    return _poInstance;
}

void MyRoleDataMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyRoleDataMgr::MyRoleDataMgr() {
    // The default row and the table come before the listeners, so that an event handler finds both
    // in place.
    _poDefault = new RoleData();
    InitData();
    RegistEventRoleListUpdate();
    RegistEventThemeChange();
}

MyRoleDataMgr::~MyRoleDataMgr() {
    // The listeners capture this object, so they are removed before anything they use is
    // destroyed.
    UnregistEventRoleListUpdate();
    UnregistEventThemeChange();
    delete _poDefault;
    ClearData();
}

void MyRoleDataMgr::InitData() {
    for (int i = 0; i < THEME_COUNT; ++i)
        _iThemeRoleCount[i] = 0;
    LoadJsonTable("Data/Role.json", [this](const rapidjson::Value& oValue) {
        MyJsonRow oRow(oValue, "RoleData");
        auto poRow = std::make_unique<RoleData>();
        poRow->usID = oRow.GetUShort("INDEX", "usID");
        poRow->strName = oRow.GetString("Role_Name");
        poRow->strNameCN = oRow.GetString("Role_Name_CN");
        poRow->eThemeType =
            static_cast<ThemeType>(oRow.GetEnum("Theme_Type", "ThemeType", ThemeType_KUSO));
        poRow->strPath = oRow.GetString("Role_path");
        poRow->strEx = oRow.GetString("Role_Ex");
        poRow->strExCN = oRow.GetString("Role_Ex_CN");
        poRow->oSize.width = oRow.GetFloat("Role_X");
        poRow->oSize.height = oRow.GetFloat("Role_Y");
        poRow->usOrigin = oRow.GetUShort("Partner_Mask", "usOrigin");
        poRow->strGet = oRow.GetString("Role_Get");
        poRow->strGetCN = oRow.GetString("Role_Get_CN");
        poRow->oOffset.x = oRow.GetFloat("Role_Offset_X");
        poRow->oOffset.y = oRow.GetFloat("Role_Offset_Y");
        poRow->iImmunity = oRow.GetInt("Role_Immunity");
        RoleData* poRaw = _oRows.Add(poRow->usID, std::move(poRow));
        int iTheme = ThemeIndex(poRaw->eThemeType);
        // The running count is the key, so the roles of a theme are numbered from 0 in table
        // order.
        _mapThemeRole[iTheme][_iThemeRoleCount[iTheme]++] = poRaw;
    });
}

// The lists of borrowed pointers are emptied before the rows they point to.
void MyRoleDataMgr::ClearData() {
    _mapRandom.clear();
    for (int i = 0; i < THEME_COUNT; ++i) {
        _mapThemeRole[i].clear();
        _iThemeRoleCount[i] = 0;
    }
    _oRows.Clear();
}

// An unknown identifier gives the shared default row instead of null. Callers must not write to
// it, as a change would show up in every later miss.
RoleData* MyRoleDataMgr::GetData(unsigned short usID) {
    RoleData* poRow = _oRows.Find(usID);
    if (poRow)
        return poRow;
    MyDebug::Log(LogType_Table, "MyRoleDataMgr::GetData can't find %d", usID);
    return _poDefault;
}

// usKind must be a single origin bit, such as 0x0004. A combined mask such as 0x0006 is not a key
// and gives the default row.
RoleData* MyRoleDataMgr::GetDataByRandom(unsigned short usKind) {
    auto it = _mapRandom.find(usKind);
    if (it == _mapRandom.end()) {
        MyDebug::Log(LogType_Table, "MyRoleDataMgr::GetDataByRandom can't find %d", usKind);
        return _poDefault;
    }
    // Guards the modulo below against a division by 0.
    if (it->second.empty()) {
        MyDebug::Log(LogType_Table, "MyRoleDataMgr::GetDataByRandom %d size = 0", usKind);
        return _poDefault;
    }
    return it->second[static_cast<unsigned long>(lrand48()) % it->second.size()];
}

unsigned short MyRoleDataMgr::GetRandomRoleID() {
    const std::map<unsigned short, RoleData*>& roMap = _oRows.GetMap();
    unsigned long ulCount = roMap.size();
    // Without an identifier in 1..count the draw below would never end (or divide by 0).
    auto itFirst = roMap.lower_bound(1);
    if (itFirst == roMap.end() || itFirst->first > ulCount) {
        MyDebug::Log(LogType_Table, "MyRoleDataMgr::GetRandomRoleID no role in 1 to %lu", ulCount);
        return 0;
    }
    // Draws again until the number belongs to a row. With identifiers 1, 2 and 5 the count is 3,
    // so 1 to 3 are drawn, 3 is rejected and 5 cannot come up. Theme and ownership play no part.
    for (;;) {
        unsigned short usID =
            static_cast<unsigned short>(static_cast<unsigned long>(lrand48()) % ulCount + 1);
        if (roMap.count(usID))
            return usID;
    }
}

void MyRoleDataMgr::InitRandomMap(int eThemeType) {
    _eThemeType = eThemeType;
    _mapRandom.clear();
    unsigned short usMask = 0;
    for (const auto& oEntry : _oRows.GetMap()) {
        RoleData* poRow = oEntry.second;
        // Themes are compared as bit masks: one shared bit is enough, and a theme of 0 matches no
        // role.
        if (!(poRow->eThemeType & eThemeType) || !poRow->bOwn)
            continue;
        usMask = static_cast<unsigned short>(usMask | poRow->usOrigin);
        // A role joins one list per origin bit: 0x0005 puts it under 0x0001 and 0x0004. The
        // counter must be wider than 16 bits, because 0x8000 shifted in an unsigned short would
        // become 0 and the loop would not end.
        for (unsigned int uiBit = 1; uiBit <= 0x8000u; uiBit <<= 1) {
            if (poRow->usOrigin & uiBit) {
                _mapRandom[static_cast<unsigned short>(uiBit)].push_back(poRow);
            }
        }
    }
    // The mask is a local variable, so listeners have to copy the value and not keep the pointer.
    SendCustomEvent(EVENT_ORIGIN_UPDATE, &usMask);
}

// Expects ROLE_SAVE_COUNT records indexed by role identifier. Ownership is only ever added here; a
// record without bOwn does not clear the row's flag.
void MyRoleDataMgr::UpdateOwn(const RoleSaveData* poSaveData) {
    if (!poSaveData)
        return;
    for (int i = 0; i < ROLE_SAVE_COUNT; ++i) {
        if (!poSaveData[i].bOwn)
            continue;
        // Uses Find and not GetData, which would return the default row for a missing role and
        // mark that as owned.
        RoleData* poRow = _oRows.Find(static_cast<unsigned short>(i));
        if (poRow)
            poRow->bOwn = true;
    }
    InitRandomMap(_eThemeType);
}

// Takes a theme index from 0 to THEME_COUNT - 1, not the bit value that InitRandomMap expects.
const std::map<int, RoleData*>& MyRoleDataMgr::GetThemeRoleMap(int iThemeIndex) const {
    static const std::map<int, RoleData*> s_mapEmpty;
    if (iThemeIndex < 0 || iThemeIndex >= THEME_COUNT)
        return s_mapEmpty;
    return _mapThemeRole[iThemeIndex];
}

int MyRoleDataMgr::GetThemeRoleCount(int iThemeIndex) const {
    if (iThemeIndex < 0 || iThemeIndex >= THEME_COUNT)
        return 0;
    return _iThemeRoleCount[iThemeIndex];
}

void MyRoleDataMgr::RegistEventRoleListUpdate() {
    RegistCustomEvent(_poRoleListListener, EVENT_ROLE_LIST_UPDATE, 1,
                      [this](engine::EventCustom* poEvent) { OnEventRoleListUpdate(poEvent); });
}

void MyRoleDataMgr::UnregistEventRoleListUpdate() {
    UnregistCustomEvent(_poRoleListListener);
}

void MyRoleDataMgr::OnEventThemeChange(engine::EventCustom* poEvent) {
    const int* piTheme = static_cast<const int*>(poEvent->getUserData());
    if (piTheme)
        InitRandomMap(*piTheme);
}

// A null payload is ignored by UpdateOwn, which then leaves the random lists as they were.
void MyRoleDataMgr::OnEventRoleListUpdate(engine::EventCustom* poEvent) {
    UpdateOwn(static_cast<const RoleSaveData*>(poEvent->getUserData()));
}
