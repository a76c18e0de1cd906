/*
 * Keeps the player's owned roles and achievement progress, and moves both between memory, the save
 * file and a cloud record. The table rows hold the live progress, while _aAchValue is its copy in
 * file layout; SaveDataToRealData and RealDataToSaveData copy between the two. The table has to be
 * loaded before the save, because saved progress is written into the rows. Progress reported to
 * UpdateAchievement can finish a row, which grants a role through AddOwnRole, and that in turn
 * saves and sends the role list event. Changes to saved data set _bDirty, and SaveData does
 * nothing while it is clear.
 */
#include "Classes/Data/MyRoleAchDataMgr.h"

#include <cstring>
#include <memory>

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"

MyRoleAchDataMgr* MyRoleAchDataMgr::_poInstance = nullptr;
const char* const MyRoleAchDataMgr::_FILE_NAME = "Roach.bin";

namespace {

const char* const TABLE_PATH = "Data/Achievement.json";
const int DEFAULT_ROLE_1 = 1;
const int DEFAULT_ROLE_2 = 2;

bool IsRoleInRange(int iRoleID) {
    return iRoleID >= 0 && iRoleID < ROLE_SAVE_COUNT;
}

bool IsIndexInRange(int iIndex) {
    return iIndex >= 0 && iIndex < ACH_INDEX_COUNT;
}

bool IsTabInRange(int iTab) {
    return iTab >= 0 && iTab < ACH_DISPLAY_COUNT;
}

}  // namespace

MyRoleAchDataMgr* MyRoleAchDataMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyRoleAchDataMgr();
    return _poInstance;
}

void MyRoleAchDataMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

// InitData runs while _poInstance is still null, so nothing reached from it may call
// GetInstance(), which would build a second object.
MyRoleAchDataMgr::MyRoleAchDataMgr() {
    InitData();
}

MyRoleAchDataMgr::~MyRoleAchDataMgr() {
    ClearData();
}

// Drops the table, the marks and the received cloud record, but leaves _aRoleSave, _aAchValue and
// the queue of new roles as they are. The display maps only borrow the rows of _mapAchievement, so
// they have to be emptied along with it.
void MyRoleAchDataMgr::ClearData() {
    _mapAchievement.Clear();
    for (int i = 0; i < ACH_DISPLAY_COUNT; ++i) {
        _mapDisplay[i].clear();
        _iDisplayCount[i] = 0;
        _bNewAch[i] = false;
    }
    std::memset(_bNewAchDetail, 0, sizeof(_bNewAchDetail));
    std::memset(&_oCloudData, 0, sizeof(_oCloudData));
    _bCloudData = false;
}

void MyRoleAchDataMgr::LoadTable() {
    LoadJsonTable(TABLE_PATH, [this](const rapidjson::Value& oValue) {
        MyJsonRow oRow(oValue, "AchievementData");
        auto poData = std::make_unique<AchievementData>();
        poData->iIndex = oRow.GetInt("ACH_INDEX");
        poData->eAchType = static_cast<AchievementType>(oRow.GetInt("ACH_TYPE"));
        poData->iDisplayType = oRow.GetInt("ACH_DISPLAY_TYPE");
        poData->strDesc = oRow.GetString("ACH_DESC");
        poData->strDescCN = oRow.GetString("ACH_DESC_CN");
        poData->iReward = oRow.GetInt("ACH_REWARD");
        poData->iTimes = oRow.GetInt("ACH_TIMES");
        poData->iCondType = oRow.GetInt("ACH_COND_TYPE");
        int iIndex = poData->iIndex;
        AchievementData* poRow = _mapAchievement.Add(iIndex, std::move(poData));
        // The tab indexes fixed arrays: a row of an unknown tab is kept but shown nowhere.
        if (!IsTabInRange(poRow->iDisplayType)) {
            MyDebug::Log(LogType_Table, "AchievementData unspport iDisplayType %d",
                         poRow->iDisplayType);
            return;
        }
        // The count doubles as the next key, so a tab's keys run from 0 without gaps: its third
        // row gets key 2 and leaves the count at 3.
        int& riCount = _iDisplayCount[poRow->iDisplayType];
        _mapDisplay[poRow->iDisplayType][riCount] = poRow;
        ++riCount;
    });
}

void MyRoleAchDataMgr::InitData() {
    ClearData();
    LoadTable();

    _bDirty = false;
    _oSaveData.Init(_FILE_NAME);
    // InitData can run again on the same object, and the two arrays must be registered once only.
    if (_oSaveData._mapSaveData.empty()) {
        _oSaveData.ResgisterSaveData(2, _aRoleSave, sizeof(_aRoleSave));
        _oSaveData.ResgisterSaveData(3, _aAchValue, sizeof(_aAchValue));
    }
    int iVersionFlag = 0;
    if (_oSaveData.ReadFromFile(iVersionFlag)) {
        // A flag byte from the file may hold any non-zero value, but SetNewOwnRole compares bNew
        // with exactly 0 or 1. A stored 5 would look like a change when the mark is set to true.
        for (RoleSaveData& roRole : _aRoleSave) {
            roRole.bOwn = roRole.bOwn ? 1 : 0;
            roRole.bNew = roRole.bNew ? 1 : 0;
        }
        SaveDataToRealData();
    } else {
        AssignDefaultData();
        // Defaults that could not be written are still to be saved.
        _bDirty = !_oSaveData.WriteToFile();
    }
    SendRoleListUpdate();
}

// The arrays may still hold values from an earlier load, so both are zeroed first. bNew stays 0
// for the two starting roles, so they are not shown as new.
void MyRoleAchDataMgr::AssignDefaultData() {
    std::memset(_aRoleSave, 0, sizeof(_aRoleSave));
    std::memset(_aAchValue, 0, sizeof(_aAchValue));
    _aRoleSave[DEFAULT_ROLE_1].bOwn = 1;
    _aRoleSave[DEFAULT_ROLE_2].bOwn = 1;
    SaveDataToRealData();
}

// The payload is the live array and not a copy, so receivers see later changes through a pointer
// they keep.
void MyRoleAchDataMgr::SendRoleListUpdate() {
    SendCustomEvent(EVENT_ROLE_LIST_UPDATE, _aRoleSave);
}

bool MyRoleAchDataMgr::IsOwnRole(int iRoleID) {
    if (!IsRoleInRange(iRoleID)) {
        MyDebug::Log(LogType_Table, "[Error] Get own role error!Out of array Index = %d", iRoleID);
        return false;
    }
    return _aRoleSave[iRoleID].bOwn != 0;
}

bool MyRoleAchDataMgr::IsNewOwnRole(int iRoleID) {
    if (!IsRoleInRange(iRoleID)) {
        MyDebug::Log(LogType_Table, "[Error] Get is new own role error!Out of array Index = %d",
                     iRoleID);
        return false;
    }
    return _aRoleSave[iRoleID].bNew != 0;
}

bool MyRoleAchDataMgr::HaveNewOwnRole() const {
    for (const RoleSaveData& roRole : _aRoleSave) {
        if (roRole.bNew)
            return true;
    }
    return false;
}

// False means either a bad identifier or a mark that already had this value. A change is only
// flagged as unsaved; the caller has to call SaveData().
bool MyRoleAchDataMgr::SetNewOwnRole(int iRoleID, bool bFlag) {
    if (!IsRoleInRange(iRoleID)) {
        MyDebug::Log(LogType_Table, "[Error] Set new own role error!Out of array Index = %d",
                     iRoleID);
        return false;
    }
    unsigned char ucFlag = bFlag ? 1 : 0;
    if (_aRoleSave[iRoleID].bNew == ucFlag)
        return false;
    _aRoleSave[iRoleID].bNew = ucFlag;
    _bDirty = true;
    return true;
}

void MyRoleAchDataMgr::AddOwnRole(int iRoleID, NewRoleType eType) {
    // Identifier 0 is refused here although the queries accept it, so an achievement with reward 0
    // is logged and grants nothing.
    if (iRoleID < 1 || iRoleID >= ROLE_SAVE_COUNT) {
        MyDebug::Log(LogType_Table, "[Error] Add own role error!Out of array Index = %d", iRoleID);
        return;
    }
    RoleSaveData& roRole = _aRoleSave[iRoleID];
    // A role already owned is not queued, marked or saved again.
    if (roRole.bOwn)
        return;
    roRole.bOwn = 1;
    roRole.bNew = 1;
    if (eType != NewRole_Summon)
        _vecNewRole.push_back(ShowNewRoleData{iRoleID, eType});
    _bDirty = true;
    SaveData();
    SendRoleListUpdate();
}

// The caller's vector is overwritten, not appended to, and stays untouched when the queue is
// empty.
bool MyRoleAchDataMgr::GetNewOwnRole(std::vector<ShowNewRoleData>& rvecNewRole) {
    if (_vecNewRole.empty())
        return false;
    rvecNewRole = _vecNewRole;
    _vecNewRole.clear();
    return true;
}

// A sum row adds iNumber and a max row keeps the larger value; other condition types leave the
// progress alone. With progress 8 and target 10, a report of 5 makes a sum row reach 13, which is
// stored as 10 and completes it, while a max row stays at 8. Finished rows are skipped, so a
// reward is granted once.
void MyRoleAchDataMgr::UpdateAchievement(AchievementType eType, int iNumber) {
    for (const auto& oEntry : _mapAchievement.GetMap()) {
        AchievementData* poRow = oEntry.second;
        if (poRow->eAchType != eType || poRow->iProgress >= poRow->iTimes)
            continue;
        // Wide arithmetic: the sum may pass the int range before it is capped at the target.
        long long llProgress = poRow->iProgress;
        if (poRow->iCondType == AchCond_Sum) {
            llProgress += iNumber;
        } else if (poRow->iCondType == AchCond_Max && iNumber > llProgress) {
            llProgress = iNumber;
        }
        if (llProgress < poRow->iTimes) {
            poRow->iProgress = static_cast<int>(llProgress);
            continue;
        }
        // The capped progress must be stored before AddOwnRole, which saves at once: otherwise the
        // file could hold the new role beside an unfinished achievement.
        poRow->iProgress = poRow->iTimes;
        AddOwnRole(poRow->iReward, NewRole_Achievement);
        if (IsTabInRange(poRow->iDisplayType))
            _bNewAch[poRow->iDisplayType] = true;
        if (IsIndexInRange(poRow->iIndex))
            _bNewAchDetail[poRow->iIndex] = true;
    }
    // Set after the loop because AddOwnRole can save midway and clear the flag, while rows handled
    // later still change.
    _bDirty = true;
}

// Reads the file copy, so progress from UpdateAchievement shows here only once RealDataToSaveData
// has run. The live value is iProgress of the row from GetData().
int MyRoleAchDataMgr::GetAchievement(int iIndex) {
    if (!IsIndexInRange(iIndex)) {
        MyDebug::Log(LogType_Table, "[Error] Get Achievement error!Out of array Index = %d",
                     iIndex);
        return 0;
    }
    return _aAchValue[iIndex];
}

AchievementData* MyRoleAchDataMgr::GetData(int iIndex) const {
    return _mapAchievement.Find(iIndex);
}

bool MyRoleAchDataMgr::HaveNewAchievement() const {
    for (bool bNew : _bNewAch) {
        if (bNew)
            return true;
    }
    return false;
}

bool MyRoleAchDataMgr::GetNewAchievement(int iTab) const {
    return IsTabInRange(iTab) && _bNewAch[iTab];
}

// The achievement marks are kept in memory only: they are not registered with the save data, so
// setting one does not set _bDirty, and ClearData resets them.
void MyRoleAchDataMgr::SetNewAchievement(int iTab, bool bFlag) {
    if (IsTabInRange(iTab))
        _bNewAch[iTab] = bFlag;
}

bool MyRoleAchDataMgr::GetNewAchDetail(int iIndex) const {
    return IsIndexInRange(iIndex) && _bNewAchDetail[iIndex];
}

void MyRoleAchDataMgr::SetNewAchDetail(int iIndex, bool bFlag) {
    if (IsIndexInRange(iIndex))
        _bNewAchDetail[iIndex] = bFlag;
}

const std::map<int, AchievementData*>& MyRoleAchDataMgr::GetDisplayMap(int iTab) const {
    // A static empty map gives the returned reference something that outlives the call when the
    // tab is unknown.
    static const std::map<int, AchievementData*> s_mapEmpty;
    return IsTabInRange(iTab) ? _mapDisplay[iTab] : s_mapEmpty;
}

int MyRoleAchDataMgr::GetDisplayCount(int iTab) const {
    return IsTabInRange(iTab) ? _iDisplayCount[iTab] : 0;
}

void MyRoleAchDataMgr::SaveData() {
    if (!_bDirty)
        return;
    // The rows hold the newest progress, so it has to be copied into the registered array before
    // the write.
    RealDataToSaveData();
    // A failed write leaves the data changed, so that the next save tries again.
    if (_oSaveData.WriteToFile())
        _bDirty = false;
}

void MyRoleAchDataMgr::RealDataToSaveData() {
    // Zeroing first means that an index without a row in the table is saved as 0.
    std::memset(_aAchValue, 0, sizeof(_aAchValue));
    for (const auto& oEntry : _mapAchievement.GetMap()) {
        int iIndex = oEntry.first;
        // The map is sorted by index, so once one is too large all later ones are too, and a
        // single log line is enough.
        if (iIndex >= ACH_INDEX_COUNT) {
            MyDebug::Log(LogType_Table, "[Error] RealDataToSaveData error!Out of array Index = %d",
                         iIndex);
            break;
        }
        // Rows come in increasing index, so negative ones come first and are only skipped.
        if (iIndex < 0) {
            MyDebug::Log(LogType_Table, "[Error] RealDataToSaveData error!Out of array Index = %d",
                         iIndex);
            continue;
        }
        _aAchValue[iIndex] = oEntry.second->iProgress;
    }
}

// Saved values are not capped at the target. If a table now asks for 5 and the file holds 10, the
// row counts as finished and UpdateAchievement skips it without granting its role.
void MyRoleAchDataMgr::SaveDataToRealData() {
    for (const auto& oEntry : _mapAchievement.GetMap()) {
        int iIndex = oEntry.first;
        if (iIndex >= ACH_INDEX_COUNT) {
            MyDebug::Log(LogType_Table, "[Error] SaveDataToRealData error!Out of array Index = %d",
                         iIndex);
            break;
        }
        if (iIndex < 0) {
            MyDebug::Log(LogType_Table, "[Error] SaveDataToRealData error!Out of array Index = %d",
                         iIndex);
            continue;
        }
        oEntry.second->iProgress = _aAchValue[iIndex];
    }
}

int MyRoleAchDataMgr::RetriveLocalRoleCount() const {
    int iCount = 0;
    for (const RoleSaveData& roRole : _aRoleSave) {
        if (roRole.bOwn)
            ++iCount;
    }
    return iCount;
}

int MyRoleAchDataMgr::RetriveCloudRoleCount() const {
    int iCount = 0;
    for (int i = 0; i < ROLE_SAVE_COUNT; ++i) {
        // Ownership is packed 32 roles to a word: role 37 is bit 5 of word 1. The unsigned 1u
        // keeps the shift into bit 31 well defined.
        if (_oCloudData.OwnRoleBits[i / 32] & (1u << (i % 32)))
            ++iCount;
    }
    return iCount;
}

void MyRoleAchDataMgr::RetriveL2PParsePlayerRoleAchData(ParsePlayerRoleAchData* poData) {
    if (!poData)
        return;
    std::memset(poData, 0, sizeof(*poData));
    for (int i = 0; i < ROLE_SAVE_COUNT; ++i) {
        if (_aRoleSave[i].bOwn)
            poData->OwnRoleBits[i / 32] |= 1u << (i % 32);
    }
    // In increasing index, so the highest index of a type wins.
    for (const auto& oEntry : _mapAchievement.GetMap()) {
        int iType = oEntry.second->eAchType;
        if (iType >= 0 && iType < ACH_TYPE_COUNT) {
            poData->AchProgress[iType] = static_cast<std::uint32_t>(oEntry.second->iProgress);
        }
    }
}

// Roles are merged but progress is replaced, so it can also drop: local 8 with cloud 3 and target
// 10 becomes 3. bNew is left alone, so restored roles are not marked as new.
void MyRoleAchDataMgr::ActiveParseData() {
    for (int i = 0; i < ROLE_SAVE_COUNT; ++i) {
        if (_oCloudData.OwnRoleBits[i / 32] & (1u << (i % 32)))
            _aRoleSave[i].bOwn = 1;
    }
    for (const auto& oEntry : _mapAchievement.GetMap()) {
        AchievementData* poRow = oEntry.second;
        int iType = poRow->eAchType;
        if (iType < 0 || iType >= ACH_TYPE_COUNT)
            continue;
        // The cloud value is an unsigned 32-bit number shared by all rows of a type. Widening it
        // keeps values beyond the int range from turning negative before the cap; a cloud value of
        // 50 gives 10 to a row with target 10 and 50 to one with target 100.
        long long llCloud = _oCloudData.AchProgress[iType];
        poRow->iProgress = static_cast<int>(llCloud < poRow->iTimes ? llCloud : poRow->iTimes);
        if (IsIndexInRange(poRow->iIndex))
            _aAchValue[poRow->iIndex] = poRow->iProgress;
    }
    // Without the flag SaveData would return before writing.
    _bDirty = true;
    SaveData();
}
