#pragma once

#include <memory>
#include <vector>

#include "Classes/Data/LevelData.h"
#include "Classes/Data/MyGameStateListener.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The level bands: what the floors of each range of levels offer. Lookups walk a cursor that
// only moves forward, so one run asks with rising levels and each new run restarts it.
class MyLevelDataMgr : public MyGameStateListener<MyLevelDataMgr> {
  public:
    static MyLevelDataMgr* GetInstance();
    static void Release();

    void InitData();
    void ClearData();
    // The band containing the level, or the default row (logged) when the cursor passes the
    // last band; later lookups of the run then fail the same way.
    LevelData* GetData(int iLevel);
    // Puts the cursor back on the first band.
    void InitCache();

    // Bands sorted by start level.
    const std::vector<LevelData*>& GetList() const { return _vecList; }

    void OnEventGameStateChange(engine::EventCustom* poEvent);

  private:
    MyLevelDataMgr();
    ~MyLevelDataMgr();

    static MyLevelDataMgr* _poInstance;
    std::vector<std::unique_ptr<LevelData>> _vecOwned;
    std::vector<LevelData*> _vecList;
    std::size_t _uiCursor = 0;
    LevelData* _poDefault = nullptr;
};
