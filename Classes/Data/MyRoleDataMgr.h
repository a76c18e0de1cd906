#pragma once

#include <map>
#include <vector>

#include "Classes/Data/MyJsonTable.h"
#include "Classes/Data/MyThemeListener.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Data/RoleSaveData.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The role table: rows by identifier, per theme in table order, and the owned roles of the
// current theme by the partner kind they can stand for.
class MyRoleDataMgr : public MyThemeListener<MyRoleDataMgr> {
  public:
    static MyRoleDataMgr* GetInstance();
    static void Release();

    void InitData();
    void ClearData();
    // The row, or the default row (logged) on a miss.
    RoleData* GetData(unsigned short usID);
    // A random owned role of the current theme covering the partner-kind bit, or the default
    // row (logged) when there is none.
    RoleData* GetDataByRandom(unsigned short usKind);
    // A random identifier between 1 and the row count that the table has; 0 (logged) when it
    // has none there.
    unsigned short GetRandomRoleID();
    // Rebuilds the draw lists for the theme and sends "eOriginUpdate" with the partner kinds
    // that its owned roles cover.
    void InitRandomMap(int eThemeType);
    // Marks the roles owned in the ROLE_SAVE_COUNT records, then rebuilds the draw lists.
    void UpdateOwn(const RoleSaveData* poSaveData);

    // Rows of one theme (index 0 to 3) by running number, in table order.
    const std::map<int, RoleData*>& GetThemeRoleMap(int iThemeIndex) const;
    int GetThemeRoleCount(int iThemeIndex) const;
    const std::map<unsigned short, RoleData*>& GetDataMap() const { return _oRows.GetMap(); }
    const std::map<unsigned short, std::vector<RoleData*>>& GetRandomMap() const {
        return _mapRandom;
    }
    int GetThemeType() const { return _eThemeType; }

    void RegistEventRoleListUpdate();
    void UnregistEventRoleListUpdate();
    void OnEventThemeChange(engine::EventCustom* poEvent);
    void OnEventRoleListUpdate(engine::EventCustom* poEvent);

  private:
    MyRoleDataMgr();
    ~MyRoleDataMgr();

    static MyRoleDataMgr* _poInstance;
    int _eThemeType = ThemeType_None;
    MyTableRows<unsigned short, RoleData> _oRows;
    RoleData* _poDefault = nullptr;
    std::map<int, RoleData*> _mapThemeRole[THEME_COUNT];
    int _iThemeRoleCount[THEME_COUNT] = {0, 0, 0, 0};
    std::map<unsigned short, std::vector<RoleData*>> _mapRandom;
    engine::EventListenerCustom* _poRoleListListener = nullptr;
};
