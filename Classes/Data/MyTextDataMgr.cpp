/*
 * Loads the texts of "Data/Text.json" on first use and hands them out by their TEXT_INDEX, with a
 * shared default row for an unknown index.
 */
#include "Classes/Data/MyTextDataMgr.h"

#include "Classes/Frame/MyDebug.h"

MyTextDataMgr* MyTextDataMgr::_poInstance = nullptr;

MyTextDataMgr* MyTextDataMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyTextDataMgr();
    return _poInstance;
}

void MyTextDataMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyTextDataMgr::MyTextDataMgr() {
    _poDefault = new TextData();
    InitData();
}

MyTextDataMgr::~MyTextDataMgr() {
    // The default row is not part of the table, so clearing the table would not free it.
    delete _poDefault;
    ClearData();
}

void MyTextDataMgr::InitData() {
    LoadJsonTable("Data/Text.json", [this](const rapidjson::Value& oValue) {
        MyJsonRow oRow(oValue, "TextData");
        auto poRow = std::make_unique<TextData>();
        poRow->iIndex = oRow.GetInt("TEXT_INDEX");
        poRow->strText = oRow.GetString("TEXT_CONTEXT_CN");
        _oRows.Add(poRow->iIndex, std::move(poRow));
    });
}

void MyTextDataMgr::ClearData() {
    _oRows.Clear();
}

TextData* MyTextDataMgr::GetData(int iIndex) {
    // The row stays owned by the table; callers must not keep the pointer past ClearData() or
    // Release().
    TextData* poRow = _oRows.Find(iIndex);
    if (poRow)
        return poRow;
    MyDebug::Log(LogType_Table, "MyTextDataMgr::GetData can't find %d", iIndex);
    return _poDefault;
}
