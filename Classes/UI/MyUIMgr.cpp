/*
 * Keeps a map from UI index to panel and passes commands on through it. The map holds plain
 * pointers, so Release deletes the registry and leaves the panels alone.
 */
#include "Classes/UI/MyUIMgr.h"

#include "Classes/Frame/MyDebug.h"

MyUIMgr* MyUIMgr::_poInstance = nullptr;

MyUIMgr* MyUIMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyUIMgr();
    return _poInstance;
}

void MyUIMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

void MyUIMgr::RegisterUI(int iIndex, UIBase* poUI) {
    if (!poUI) {
        MyDebug::Log(LogType_UI, "[Error] UI pointer = NULL! UIIndex = %d", iIndex);
        return;
    }
    _mapUI[iIndex] = poUI;
}

bool MyUIMgr::RunUI(int iIndex, UIRunType eType, void* pData, void* pData2) {
    auto oFound = _mapUI.find(iIndex);
    if (oFound == _mapUI.end()) {
        MyDebug::Log(LogType_UI, "[Error] UI not found! UIIndex = %d", iIndex);
        return false;
    }
    // The result is the panel's own, so false can also come from a panel that was found.
    return oFound->second->RunUI(eType, pData, pData2);
}

UIBase* MyUIMgr::GetUI(int iIndex) const {
    auto oFound = _mapUI.find(iIndex);
    return oFound == _mapUI.end() ? nullptr : oFound->second;
}

void MyUIMgr::ForgetUI(const UIBase* poUI) {
    // The walk covers the whole map because one panel may stand under several indices.
    for (auto oEntry = _mapUI.begin(); oEntry != _mapUI.end();) {
        if (oEntry->second == poUI) {
            oEntry = _mapUI.erase(oEntry);
        } else {
            ++oEntry;
        }
    }
}
