#pragma once

#include <map>

#include "Classes/Data/MyJsonTable.h"
#include "Classes/Data/MyThemeListener.h"
#include "Classes/Data/ThemeData.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The theme table and the current theme, whose folder is a search path while it is current.
class MyThemeDataMgr : public MyThemeListener<MyThemeDataMgr> {
  public:
    static MyThemeDataMgr* GetInstance();
    static void Release();

    void InitData();
    void ClearData();
    // The row, or the default row (logged) on a miss.
    ThemeData* GetData(int eType);
    // The current theme's row; the default row before the first theme change.
    ThemeData* GetCurrentData() const { return _poCurrent; }
    // The role a treasure of the current theme grants to a player of this destiny (0 or 1):
    // one treasure role at 95 %, the other at 5 %. 0 (logged) for another destiny.
    unsigned short GetTreasureRole(char cDestiny);

    const std::map<int, ThemeData*>& GetDataMap() const { return _oRows.GetMap(); }

    // Swaps the theme's folder in the search paths and its sheet out of the frame cache.
    void OnEventThemeChange(engine::EventCustom* poEvent);
    void ChangeTheme(int eType);

  private:
    MyThemeDataMgr();
    ~MyThemeDataMgr();

    static MyThemeDataMgr* _poInstance;
    MyTableRows<int, ThemeData> _oRows;
    ThemeData* _poDefault = nullptr;
    ThemeData* _poCurrent = nullptr;
};
