#pragma once

#include <map>
#include <vector>

#include "Classes/Data/AchievementData.h"
#include "Classes/Data/MyJsonTable.h"
#include "Classes/Data/RoleSaveData.h"
#include "Classes/Data/SaveDataMgr.h"
#include "Classes/Data/ShowNewRoleData.h"
#include "Classes/Platform/ParsePlayerRoleAchData.h"

// Which roles the player owns (and which are new), and the progress of every achievement of
// "Data/Achievement.json"; both kept in "Roach.bin". Every ownership change is announced with
// "eRoleListUpdate" (payload: the first of ROLE_SAVE_COUNT records).
class MyRoleAchDataMgr {
  public:
    static MyRoleAchDataMgr* GetInstance();
    static void Release();

    // Loads the table and "Roach.bin"; a missing or damaged file gives roles 1 and 2 and no
    // progress, written at once.
    void InitData();
    void ClearData();

    // Role identifiers 0 to 99; others are logged and answered false.
    bool IsOwnRole(int iRoleID);
    bool IsNewOwnRole(int iRoleID);
    bool HaveNewOwnRole() const;
    // True when the mark changed.
    bool SetNewOwnRole(int iRoleID, bool bFlag);
    // Grants a role not owned yet (1 to 99), queues it for the reveal panel unless summoned,
    // saves and announces the change.
    void AddOwnRole(int iRoleID, NewRoleType eType);
    // Hands the queued roles over in the order obtained and empties the queue; false if none.
    bool GetNewOwnRole(std::vector<ShowNewRoleData>& rvecNewRole);

    // Advances every unfinished row of the type; completed rows grant their role and set their
    // marks. The caller saves.
    void UpdateAchievement(AchievementType eType, int iNumber);
    // Saved progress by achievement index (0 to 99); others are logged and answered 0.
    int GetAchievement(int iIndex);
    // The row, or null.
    AchievementData* GetData(int iIndex) const;
    bool HaveNewAchievement() const;
    bool GetNewAchievement(int iTab) const;
    void SetNewAchievement(int iTab, bool bFlag);
    bool GetNewAchDetail(int iIndex) const;
    void SetNewAchDetail(int iIndex, bool bFlag);
    // Rows of a tab (0 to 3) by running number, in table order; empty for other tabs.
    const std::map<int, AchievementData*>& GetDisplayMap(int iTab) const;
    int GetDisplayCount(int iTab) const;

    // Writes "Roach.bin" when something changed since the last write.
    void SaveData();
    void RealDataToSaveData();
    void SaveDataToRealData();

    int RetriveLocalRoleCount() const;
    int RetriveCloudRoleCount() const;
    // Fills a cloud record from the local data (the record is zeroed first).
    void RetriveL2PParsePlayerRoleAchData(ParsePlayerRoleAchData* poData);
    // Merges the received cloud record into the local data and saves: roles only added,
    // progress restored up to each row's target, no rewards or marks.
    void ActiveParseData();

    static const char* const _FILE_NAME;

    MyTableRows<int, AchievementData> _mapAchievement;
    std::map<int, AchievementData*> _mapDisplay[ACH_DISPLAY_COUNT];
    int _iDisplayCount[ACH_DISPLAY_COUNT] = {};
    bool _bDirty = false;
    SaveDataMgr _oSaveData;
    RoleSaveData _aRoleSave[ROLE_SAVE_COUNT] = {};
    int _aAchValue[ACH_INDEX_COUNT] = {};
    std::vector<ShowNewRoleData> _vecNewRole;
    bool _bNewAch[ACH_DISPLAY_COUNT] = {};
    bool _bNewAchDetail[ACH_INDEX_COUNT] = {};
    ParsePlayerRoleAchData _oCloudData = {};
    bool _bCloudData = false;

  private:
    MyRoleAchDataMgr();
    ~MyRoleAchDataMgr();
    void LoadTable();
    void AssignDefaultData();
    void SendRoleListUpdate();

    static MyRoleAchDataMgr* _poInstance;
};
