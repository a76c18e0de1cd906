/*
 * Creates the single instance on first use; a GetInstance after Release makes a new one.
 */
#include "Classes/UI/MyNewbieFlowMgr.h"

MyNewbieFlowMgr* MyNewbieFlowMgr::_poInstance = nullptr;

MyNewbieFlowMgr* MyNewbieFlowMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyNewbieFlowMgr();
    return _poInstance;
}

void MyNewbieFlowMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}
