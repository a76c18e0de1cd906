#pragma once

#include <map>

#include "Classes/Data/MyGameStateListener.h"
#include "Classes/Data/MyJsonTable.h"
#include "Classes/Data/MyRandomList.h"
#include "Classes/Data/MyThemeListener.h"
#include "Classes/Data/TrapData.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The trap table, with one weighted draw list per placement for the current theme.
class MyTrapDataMgr : public MyGameStateListener<MyTrapDataMgr>,
                      public MyThemeListener<MyTrapDataMgr> {
  public:
    typedef MyRandomList<TrapData> RandomTrap;

    static MyTrapDataMgr* GetInstance();
    static void Release();

    void InitData();
    void ClearData();
    // The row, or the default row (logged) on a miss.
    TrapData* GetData(unsigned short usID);
    // A row for the placement at the level; the default row (identifier 0: no trap) when none
    // is unlocked yet.
    TrapData* GetDataByRandom(TrapPosition ePosition, int iLevel);
    // Rebuilds the draw lists from the theme's rows.
    void InitRandomMap(int eThemeType);
    // Locks the current lists again for a new run.
    void InitRandomMap();

    const std::map<unsigned short, TrapData*>& GetDataMap() const { return _oRows.GetMap(); }
    const std::map<int, RandomTrap>& GetRandomMap() const { return _mapRandom; }

    void OnEventGameStateChange(engine::EventCustom* poEvent);
    void OnEventThemeChange(engine::EventCustom* poEvent);

  private:
    MyTrapDataMgr();
    ~MyTrapDataMgr();

    static MyTrapDataMgr* _poInstance;
    MyTableRows<unsigned short, TrapData> _oRows;
    TrapData* _poDefault = nullptr;
    std::map<int, RandomTrap> _mapRandom;
};
