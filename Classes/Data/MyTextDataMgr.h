#pragma once

#include <map>

#include "Classes/Data/MyJsonTable.h"
#include "Classes/Data/TextData.h"

// The message texts of the panels' dialogs, by text identifier.
class MyTextDataMgr {
  public:
    static MyTextDataMgr* GetInstance();
    static void Release();

    void InitData();
    void ClearData();
    // The row, or the default row with an empty text (logged) on a miss; never null.
    TextData* GetData(int iIndex);

    const std::map<int, TextData*>& GetDataMap() const { return _oRows.GetMap(); }

  private:
    MyTextDataMgr();
    ~MyTextDataMgr();

    static MyTextDataMgr* _poInstance;
    MyTableRows<int, TextData> _oRows;
    TextData* _poDefault = nullptr;
};
