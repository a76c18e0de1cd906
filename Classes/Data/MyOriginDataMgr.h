#pragma once

#include <map>
#include <vector>

#include "Classes/Data/MyJsonTable.h"
#include "Classes/Data/MyThemeListener.h"
#include "Classes/Data/OriginData.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The partner table, and the partners the current theme and its owned roles allow.
class MyOriginDataMgr : public MyThemeListener<MyOriginDataMgr> {
  public:
    static MyOriginDataMgr* GetInstance();
    static void Release();

    void InitData();
    void ClearData();
    // The row, or the default row (logged) on a miss.
    OriginData* GetData(unsigned short usID);
    // A uniformly drawn candidate, or the default row (logged) when there is none.
    OriginData* GetDataByRandom();
    // Candidates: rows sharing a bit with the theme and one with the partner mask.
    void InitRandomList(int eThemeType, unsigned short usOriginMask);

    const std::map<unsigned short, OriginData*>& GetDataMap() const { return _oRows.GetMap(); }
    const std::vector<OriginData*>& GetRandomList() const { return _vecRandom; }

    void RegistEventOriginUpdate();
    void UnregistEventOriginUpdate();
    void OnEventThemeChange(engine::EventCustom* poEvent);
    void OnEventOriginUpdate(engine::EventCustom* poEvent);

  private:
    MyOriginDataMgr();
    ~MyOriginDataMgr();

    static MyOriginDataMgr* _poInstance;
    engine::EventListenerCustom* _poOriginListener = nullptr;
    MyTableRows<unsigned short, OriginData> _oRows;
    OriginData* _poDefault = nullptr;
    int _eThemeType = 0;
    unsigned short _usOriginMask = 0;
    std::vector<OriginData*> _vecRandom;
};
