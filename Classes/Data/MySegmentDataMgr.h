#pragma once

#include <map>

#include "Classes/Data/MyGameStateListener.h"
#include "Classes/Data/MyJsonTable.h"
#include "Classes/Data/MyRandomList.h"
#include "Classes/Data/MyThemeListener.h"
#include "Classes/Data/SegmentData.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The segment table: hand-made layouts of the shaft, drawn by kind and level.
class MySegmentDataMgr : public MyGameStateListener<MySegmentDataMgr>,
                         public MyThemeListener<MySegmentDataMgr> {
  public:
    typedef MyRandomList<SegmentData> RandomSegment;

    static MySegmentDataMgr* GetInstance();
    static void Release();

    void InitData();
    void ClearData();
    // The row, or the default row (logged) on a miss.
    SegmentData* GetData(unsigned short usID);
    // The row failed lookups return (type 0, never drawn).
    SegmentData* GetDefaultData() const { return _poDefault; }
    // A row of the kind for the level, weighted; the default row (logged) when none can be.
    SegmentData* GetDataByRandom(SegmentType eType, int iLevel);
    // Locks every draw list again: each run unlocks from the front.
    void InitRandomMap();

    const std::map<unsigned short, SegmentData*>& GetDataMap() const { return _oRows.GetMap(); }
    const std::map<int, RandomSegment>& GetRandomMap() const { return _mapRandom; }

    void OnEventGameStateChange(engine::EventCustom* poEvent);
    void OnEventThemeChange(engine::EventCustom* poEvent);

  private:
    MySegmentDataMgr();
    ~MySegmentDataMgr();

    static MySegmentDataMgr* _poInstance;
    MyTableRows<unsigned short, SegmentData> _oRows;
    SegmentData* _poDefault = nullptr;
    std::map<int, RandomSegment> _mapRandom;
};
